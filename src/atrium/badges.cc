// The badges section: how many puzzles the player solved, and which share
// of them without hints and within the expert time.
//
// The counts are those of the moment the section or an item is read:
// counted once for each change of the database and kept until the next. Shares are
// 100 x count / total, multiplied first so that an exact half stays exact,
// and printed as "%.0f%%", whose rounding sends a half to the even
// neighbour (12.5 gives 12%).

#include <cstdio>
#include <string>

#include "atrium/detail.h"
#include "atrium/lists.h"
#include "qz/assets.h"
#include "qz/db_sql_states.h"

namespace qz::atrium::detail {
namespace {

// The counts are award_counts(): those of this moment, counted once per
// change of the database (atrium/lists.h).
using Counts = db_sql::AwardCounts;

std::string percent(int64_t count, int64_t total) {
  double share = total == 0 ? 0 : 100.0 * static_cast<double>(count) / static_cast<double>(total);
  char out[32];
  std::snprintf(out, sizeof out, "%.0f%%", share);
  return out;
}

struct Badge {
  std::string_view term;
  std::string_view artwork;
  std::string (*value)(const Counts&);
};

constexpr Badge kBadges[] = {
    {"Solved", "rubiks-cube", [](const Counts& c) { return std::to_string(c.total()); }},
    {"No Hints", "light-bulb", [](const Counts& c) { return percent(c.no_hints + c.expert, c.total()); }},
    {"Expert", "pennant-star", [](const Counts& c) { return percent(c.expert, c.total()); }},
};

int64_t count_for(const Model& m, const Counts& c) {
  if (zen(m) || c.total() == 0) return 0;
  if (c.expert > 0) return 3;
  if (c.no_hints > 0) return 2;
  return 1;
}

}  // namespace

int64_t badge_count(const Model& m) { return count_for(m, award_counts(m)); }

protocol::LazyRecord badges_section(const Model& m, int64_t, int64_t) {
  protocol::LazyRecord r;
  r.add("kind", [] { return Value("badges"); });
  r.add("items", [&m] { return Value(badge_count(m)); });
  r.add("rows", [] { return Value(1); });
  return r;
}

Value badge_item(const Model& m, int64_t, int64_t, int64_t index) {
  Counts c = award_counts(m);
  if (index < 0 || index >= count_for(m, c)) return Value();
  const Badge& b = kBadges[pos(index)];
  std::string value = b.value(c);
  std::string term = assets::text(b.term);
  std::string description = value + " " + term + ", " + assets::text("Badge");
  return protocol::item::badge(assets::artwork_shorthand(b.artwork), value,
                               assets::text(b.term, Value(), "upper"), 1, is_width_large(m),
                               std::move(description));
}

}  // namespace qz::atrium::detail
