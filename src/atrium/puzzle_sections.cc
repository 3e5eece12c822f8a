// Puzzle sections and puzzle items, in both layers.
//
// The number of sections, their keys and the puzzle behind each item come
// from the cached lists; everything a record shows is read when the host
// asks: the item's catalog row and progress (one query per item), zen mode,
// the perspective, the language of the texts. A difficulty is an integer in
// the quotation app and a level-and-size text ("145": level 1, 4
// categories of 5 items) in the grid app.

#include <algorithm>
#include <string>
#include <utility>

#include "atrium/detail.h"
#include "qz/assets.h"
#include "qz/db_sql_catalog.h"
#include "qz/error.h"

namespace qz::atrium {
namespace {

namespace item_at = db_sql::item;

// Indexed by the first digit of a level-and-size key, so the order matters: '0' is Casual and '2'
// is Extreme. is_level_and_size() keeps that digit within the three entries.
constexpr std::string_view kLevelNames[] = {"Casual", "Challenging", "Extreme"};

// Accepts a text of exactly three digits whose first is 0 to 2: "145" passes, while "345", "45"
// and the integer 145 fail. difficulty_text() needs this check before it indexes kLevelNames.
bool is_level_and_size(const Value& key) {
  if (!key.is_text() || key.as_text().size() != 3) return false;
  const std::string& k = key.as_text();
  // std::isdigit is undefined for negative values, which a plain char of non-ASCII text can have;
  // hence the casts.
  return k[0] >= '0' && k[0] <= '2' && std::isdigit(static_cast<unsigned char>(k[1])) &&
         std::isdigit(static_cast<unsigned char>(k[2]));
}

// False when either value is not a text, so a missing volume title does not suppress the
// publisher. The match is a case-sensitive substring search: "Penguin Classics" contains
// "Penguin".
bool contains(const Value& haystack, const Value& needle) {
  return haystack.is_text() && needle.is_text() && haystack.as_text().find(needle.as_text()) != std::string::npos;
}

// The number is passed to the text lookup too, which uses it to choose between "1 Puzzle" and "2
// Puzzles".
std::string count_of_puzzles(int64_t n) {
  return std::to_string(n) + " " + assets::text("Puzzle", Value(n));
}

// Award 0 is a value, not the lack of one: it ends the started state, though award_term() has no
// word for it.
std::optional<int64_t> award_of(const db::Row& row) {
  const Value& a = row[item_at::award];
  return a.is_int() ? std::optional<int64_t>(a.as_int()) : std::nullopt;
}

// A recorded time of 0 does not count as started, and neither does a puzzle that already has an
// award.
bool started(const db::Row& row) {
  const Value& t = row[item_at::time_taken];
  return t.is_number() && t.as_real() > 0 && !award_of(row);
}

std::string puzzle_title(const db::Row& row) {
  if (row[item_at::title].is_text()) return row[item_at::title].as_text();
  return assets::text("Puzzle") + " #" + row[item_at::position].to_display();
}

// "No Hints" or "Expert" for awards 1 and 2.
std::optional<std::string> award_term(std::optional<int64_t> award) {
  if (award == db_sql::award::no_hints) return "No Hints";
  if (award == db_sql::award::expert) return "Expert";
  return std::nullopt;
}

// Covers the same two awards as award_term(), so a new award needs a case in both.
std::optional<std::string> secondary_asset(std::optional<int64_t> award) {
  if (award == db_sql::award::no_hints) return assets::artwork_shorthand("light-bulb");
  if (award == db_sql::award::expert) return assets::artwork_shorthand("pennant-star");
  return std::nullopt;
}

// Takes no account of zen mode: the award term stays in this text even when puzzle_item() leaves
// out the result and the secondary asset.
std::string describe(const db::Row& row) {
  std::string text = puzzle_title(row);
  auto add = [&text](const std::string& part) { text += ", " + part; };
  const Value& volume = row[item_at::volume_title];
  const Value& publisher = row[item_at::publisher];
  if (volume.is_text()) add(volume.as_text());
  if (publisher.is_text() && !contains(volume, publisher)) add(publisher.as_text());
  if (started(row)) add(assets::text("Started"));
  if (auto term = award_term(award_of(row))) add(assets::text(*term));
  return text;
}

// The result holds a value for every input; for a difficulty that is not an integer only its text
// is filled in.
std::optional<protocol::item::Difficulty> difficulty_of(const Value& d) {
  return protocol::item::Difficulty{difficulty_text(d), difficulty_description(d), difficulty_color(d)};
}

}  // namespace

std::string difficulty_text(const Value& difficulty) {
  if (difficulty.is_int()) {
    std::string squares;
    // The cap keeps a huge stored number from building a huge string; zero or a negative number
    // gives an empty one.
    for (int64_t i = 0; i < std::min<int64_t>(difficulty.as_int(), 100); ++i) squares += "\u25A0";
    return squares;
  }
  // A value of any other shape is shown as stored rather than refused.
  if (!is_level_and_size(difficulty)) return difficulty.to_display();
  const std::string& k = difficulty.as_text();
  // For "145", '1' - '0' picks entry 1, giving "Challenging 4×5".
  return std::string(kLevelNames[k[0] - '0']) + " " + k[1] + "\u00D7" + k[2];
}

std::optional<std::string> difficulty_description(const Value& difficulty) {
  if (!difficulty.is_int()) return std::nullopt;
  return assets::text("Difficulty") + " " + difficulty.to_display();
}

Value difficulty_color(const Value& difficulty) {
  if (!difficulty.is_int()) return Value();
  switch (difficulty.as_int()) {
    case 1:
    case 2: return Value(assets::color("green"));
    case 3:
    case 4: return Value(assets::color("orange"));
    case 5: return Value(assets::color("red"));
    // An integer outside 1 to 5 still gets its squares and description, but no colour.
    default: return Value();
  }
}

// The tab is tested before the app because the more tab has the same "solved" and "hidden" keys in
// both apps. After that the key's meaning depends on the app and then on the perspective.
std::string describe_puzzle_section_key(const Model& m, int64_t tab, const Value& key) {
  if (tab_to_string(tab) == "more") {
    if (key == Value("solved")) return assets::text("Solved");
    if (key == Value("hidden")) return assets::text("Hidden");
    return key.to_display();
  }
  if (detail::is_dorv()) return difficulty_text(key);
  if (perspective(m) == "by-publisher") {
    // Here the key is a publisher id; if no name is found for it, the id itself becomes the title.
    Value name = key.is_int() ? db_sql::publisher_name(m.db_sql, key.as_int()) : Value();
    return name.is_text() ? name.as_text() : key.to_display();
  }
  return assets::text("Difficulty") + " " + key.to_display();
}

namespace detail {

Record puzzle_section_header(const Model& m, int64_t tab, int64_t offset) {
  const Value* key = section_key(m, tab, offset);
  if (key == nullptr) throw Error("section offset out of bounds: " + std::to_string(offset));
  protocol::section::Header h;
  h.title = describe_puzzle_section_key(m, tab, *key);
  // The key is an integer difficulty in this combination alone. By publisher it is an id, and
  // publisher 2 would be drawn as two squares.
  if (tab == kPuzzlesTab && is_quib() && perspective(m) == "by-difficulty")
    h.trailer = protocol::section::trailer(difficulty_text(*key), difficulty_color(*key));
  h.subtitle = count_of_puzzles(section_size(m, tab, offset));
  // The offset counts from 0 in the tab's cached list; it is not the section's index in the layer.
  h.effects = {protocol::effect::callback("push-layer", {Value(tab), Value("puzzles"), Value(offset)})};
  // Must follow the two assignments it dereferences.
  h.description = *h.title + ", " + *h.subtitle;
  return protocol::section::header(std::move(h));
}

// The lambdas run when a field is read and hold the model by reference, so the model must outlive
// the record. An offset past the list gives 0 items and rows, but reading the header throws.
protocol::LazyRecord puzzles_section(const Model& m, int64_t tab, int64_t offset) {
  protocol::LazyRecord r;
  r.add("kind", [] { return Value("puzzles"); });
  r.add("header", [&m, tab, offset] { return Value(puzzle_section_header(m, tab, offset)); });
  r.add("items", [&m, tab, offset] { return Value(section_size(m, tab, offset)); });
  r.add("rows", [&m, tab, offset] { return Value(std::min<int64_t>(3, section_size(m, tab, offset))); });
  r.add("item-width", [&m] { return puzzle_item_width(m); });
  r.add("paging", [] { return Value(true); });
  return r;
}

// The tab must have a pushed layer, or at() throws. The layer's kind and offset are copied here,
// so reading the record later does not touch the layer again.
protocol::LazyRecord pushed_section(const Model& m, int64_t tab) {
  const PushedLayer& layer = m.pushed_layers.at(tab);
  int64_t offset = layer.section_offset;
  protocol::LazyRecord r;
  r.add("kind", [kind = layer.kind] { return Value(kind); });
  r.add("items", [&m, tab, offset] { return Value(section_size(m, tab, offset)); });
  r.add("header", [&m, tab, offset] {
    return Value(Record{{"subtitle", count_of_puzzles(section_size(m, tab, offset))}});
  });
  r.add("item-width", [&m] { return is_width_large(m) ? half_width(m) : Value(); });
  r.add("rows", [&m] { return Value(is_width_large(m) ? 2 : 1); });
  r.add("paging", [] { return Value(false); });
  return r;
}

Value puzzle_item(const Model& m, int64_t tab, int64_t offset, int64_t index) {
  const Value* key = section_key(m, tab, offset);
  // section_id() does not check its arguments, so both must be checked here first.
  if (key == nullptr || index < 0 || index >= section_size(m, tab, offset)) throw Error("invalid index");
  int64_t id = section_id(m, tab, offset, index);
  // The id comes from the cached list but the row is read now, so the row may be absent.
  std::optional<db::Row> row = db_sql::puzzle_item(m.db_sql, is_quib() ? "quib" : "dorv", id);
  if (!row) throw Error(ErrorCode::kNotFound, "puzzle not in catalog: " + std::to_string(id));

  bool more = tab == kMoreTab;
  bool selecting = is_selecting(m, tab);
  bool zen_on = zen(m);
  // Left empty on the more tab, so neither perspective comparison below can match there.
  std::string p = more ? std::string() : perspective(m);
  std::optional<int64_t> award = award_of(*row);
  const Value& volume = (*row)[item_at::volume_title];
  const Value& publisher = (*row)[item_at::publisher];

  protocol::item::Puzzle item;
  item.puzzle_id = id;
  item.title = puzzle_title(*row);
  item.description = describe(*row);
  item.opacity = 1;
  item.artwork.asset = assets::artwork((*row)[item_at::artwork].is_text() ? (*row)[item_at::artwork].as_text() : "");
  if (!zen_on) item.artwork.secondary_asset = secondary_asset(award);
  item.artwork.opacity = selecting ? 0.25 : 1;
  // In the remaining cases the section title already tells the difficulty.
  if (more || (is_quib() && p == "by-publisher")) item.difficulty = difficulty_of((*row)[item_at::difficulty]);
  if (!more && (*row)[item_at::story].is_text()) item.story = (*row)[item_at::story].as_text();
  if (volume.is_text()) item.volume = volume.as_text();
  if (!more && p == "by-difficulty" && publisher.is_text() && !contains(volume, publisher))
    item.publisher = publisher.as_text();
  if (started(*row)) item.status = assets::text("Started", Value(), "upper");
  if (selecting) item.selected = m.pushed_layers.at(tab).selected_ids.contains(id);
  if (!zen_on)
    if (auto term = award_term(award)) item.result = assets::text(*term);
  // An item has no effects while selecting, and a hidden puzzle on the more tab has none at all.
  if (!selecting) {
    if (!more) item.effects = {protocol::effect::show_gameplay(id)};
    else if (*key == Value("solved")) item.effects = {protocol::effect::show_congrats(id)};
  }
  return protocol::item::puzzle(std::move(item));
}

}  // namespace detail
}  // namespace qz::atrium
