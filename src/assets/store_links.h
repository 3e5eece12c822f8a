// store_links: the links into the three app stores.
//
// Each store has a pattern for its link and, except "apple", for a fallback
// web link. The hosts and the Apple provider token are build settings. Every
// query value is percent-encoded (letters, digits and "-._~" stay), so the
// referrer, itself a query text, carries its "=" and "&" as %3D and %26.

#ifndef QZ_ASSETS_STORE_LINKS_H_
#define QZ_ASSETS_STORE_LINKS_H_

#include <optional>
#include <string>
#include <string_view>

namespace qz::assets::detail {

struct LinkParts {
  std::optional<std::string> store_id;  // of the app linked to
  std::string source;                   // the running app's source code
};

// The store link, or nullopt when there is no store id. A store other than
// "apple", "google" and "amazon" raises "unknown store: <store>".
std::optional<std::string> store_link(std::string_view store, const LinkParts& parts);
// The fallback link, or nullopt when there is no store id or the store has
// none (an unknown store has none either).
std::optional<std::string> fallback_store_link(std::string_view store, const LinkParts& parts);
// Whether links into the store can be made.
bool is_known_store(std::string_view store);

}  // namespace qz::assets::detail

#endif  // QZ_ASSETS_STORE_LINKS_H_
