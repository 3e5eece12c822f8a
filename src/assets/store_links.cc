// Store link patterns, one row per store.

#include "assets/store_links.h"

#include <initializer_list>
#include <utility>

#include "common/percent_encode.h"
#include "qz/build_settings.h"
#include "qz/error.h"

namespace qz::assets::detail {
namespace {

using Query = std::initializer_list<std::pair<std::string_view, std::string>>;

// Pairs keep the order given. The first one gets "?" because the output is still empty, later ones
// "&". Keys are written unencoded, so they must be plain text.
std::string query(Query pairs) {
  std::string out;
  for (const auto& [key, value] : pairs) {
    out += out.empty() ? "?" : "&";
    out += std::string(key) + "=" + qz::detail::percent_encode(value);
  }
  return out;
}

// The source is encoded here and again when query() encodes the whole referrer, so a space in it
// would end up as %2520.
std::string referrer(const std::string& source) {
  return "utm_source=" + qz::detail::percent_encode(source) + "&utm_medium=cross-promo&utm_campaign=more-tab";
}

// The id goes into the path unencoded, directly after "id"; only the query values pass through
// percent_encode.
std::string apple_link(const std::string& id, const std::string& source) {
  return "itms-apps://" + std::string(build_settings::store_apple_host) + "/app/id" + id +
         query({{"pt", std::string(build_settings::store_provider_token)},
                {"ct", source + "-more-tab"},
                {"mt", "8"}});
}

std::string google_link(const std::string& id, const std::string& source) {
  return "market://details" + query({{"id", id}, {"referrer", referrer(source)}});
}

std::string google_fallback(const std::string& id, const std::string& source) {
  return "https://" + std::string(build_settings::store_google_host) + "/store/apps/details" +
         query({{"id", id}, {"referrer", referrer(source)}});
}

// The unnamed source parameter is there to match Pattern; this link carries no referrer.
std::string amazon_link(const std::string& id, const std::string&) {
  return "amzn://apps/android" + query({{"p", id}});
}

std::string amazon_fallback(const std::string& id, const std::string&) {
  return "https://" + std::string(build_settings::store_amazon_host) + "/gp/mas/dl/android" +
         query({{"p", id}});
}

using Pattern = std::string (*)(const std::string& id, const std::string& source);

// store_link() calls link without a null test, so every row must supply one.
struct Store {
  std::string_view name;
  Pattern link;
  Pattern fallback;  // nullptr: the store has no fallback link
};

constexpr Store kStores[] = {
    {"apple", apple_link, nullptr},
    {"google", google_link, google_fallback},
    {"amazon", amazon_link, amazon_fallback},
};

const Store* find_store(std::string_view name) {
  for (const Store& s : kStores)
    if (s.name == name) return &s;
  return nullptr;
}

}  // namespace

std::optional<std::string> store_link(std::string_view store, const LinkParts& parts) {
  const Store* s = find_store(store);
  // The store is checked before the id, so an unknown store raises even when there is no id to
  // link to.
  if (!s) throw Error(ErrorCode::kBadState, "unknown store: " + std::string(store));
  if (!parts.store_id) return std::nullopt;
  return s->link(*parts.store_id, parts.source);
}

bool is_known_store(std::string_view store) { return find_store(store) != nullptr; }

std::optional<std::string> fallback_store_link(std::string_view store, const LinkParts& parts) {
  const Store* s = find_store(store);
  // The null test on s must come first, since the next one reads through it. "apple" stops at the
  // second test.
  if (!s || !s->fallback || !parts.store_id) return std::nullopt;
  return s->fallback(*parts.store_id, parts.source);
}

}  // namespace qz::assets::detail
