// atrium: the screen model of the library, the home screen of both apps.
//
//   auto m = qz::atrium::make(db);
//   qz::atrium::on_show(*m);  // each time the screen comes into view
//   for (qz::Value e; !(e = qz::atrium::dequeue_pending_effect(*m)).is_absent();)
//     carry_out(e);  // "show-tab", "recreate-sections", ...
//   int64_t n = qz::atrium::count_sections(*m, 0, 1);  // tab 0, layer 1
//   for (int64_t s = 0; s < n; ++s) draw(qz::atrium::section(*m, 0, 1, s), qz::atrium::item(*m, 0, 1, s, 0));
//
// Two tabs, each a vertical list of sections of items: tab 0 "puzzles"
// (badges, the perspective switch, one section per difficulty, publisher or
// level and size) and tab 1 "more" (about, the solved and hidden puzzles,
// the language toggles of the quotation app, the other games). From a
// puzzle section the host may push that one section as a list of its own
// over the tab (layer 2). Which sections a tab lists is one table of section
// kinds (src/atrium/kinds.cc); every section index is computed from it.
//
// The model keeps small state only: the list width, the pushed layer of each
// tab with its selection, the puzzle list of each tab as last read, the
// queue of pending effects and whether the screen was shown once. The
// puzzle lists are read by make(), by reload(), by every on_show() after the
// first and by the operations that say so; everything else a record shows
// (titles, progress, badges, settings) is what the databases hold when the
// host asks. The environment (app kind, edition, platform, locale, version)
// is read at every use, once per host request (db::RequestScope).
//
// A list is never read whole (src/atrium/lists.h): the puzzles tab's is the
// catalog's list index with the progress rows laid over it, and a read of
// the lists finds them unchanged, and keeps them, when nothing they depend
// on changed since the last; every answer is still what the whole-list
// statements of the query layer give at that moment. Models over one
// database share the lists they read at the same moment.
//
// The host owns the model and drains its queue after each operation that can
// queue (on_show, select_tab, push_layer, pop_layer and every callback).
// The callbacks that effects name (select-tab, push-layer,
// toggle-perspective, toggle-language) are the operations of those names.
// Positions count from 0; layers are 1 and 2. Tabs arrive as values so that
// the tab checks can name what they got ("tab not number: text"). Failures
// raise qz::Error with the system's own messages; effects queued before a
// failure stay queued.

#ifndef QZ_ATRIUM_H_
#define QZ_ATRIUM_H_

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "qz/db.h"
#include "qz/db_sql.h"
#include "qz/protocol.h"
#include "qz/value.h"

namespace qz::atrium {

inline constexpr int64_t kPuzzlesTab = 0;
inline constexpr int64_t kMoreTab = 1;

// One section of a tab's puzzle list: its key (an integer difficulty or
// publisher id, a level-and-size text, "solved" or "hidden") and its puzzle
// ids in display order, never empty. Neighbouring sections of one list
// never have equal keys.
struct PuzzleSection {
  Value key;
  std::vector<int64_t> ids;
};
using PuzzleList = std::vector<PuzzleSection>;

// A section as hosts read it: {key, ids}.
Record to_record(const PuzzleSection& section);

// The list pushed over a tab (layer 2): always a "puzzles" section, named by
// its position among the tab's puzzle sections and the key it had when it
// was pushed.
struct PushedLayer {
  std::string kind;
  int64_t section_offset = 0;
  Value section_key;
  bool selecting = false;
  std::set<int64_t> selected_ids;
};

namespace detail {
struct Lists;  // src/atrium/lists.h
}  // namespace detail

struct Model {
  db_sql::DbSql db_sql;  // over the host's database object (db_sql.db)
  double width = 300;    // of the host's list, in its layout units
  protocol::EffectQueue pending_effects;
  std::map<int64_t, PushedLayer> pushed_layers;  // at most one per tab
  // Every tab's puzzle list as last read, shared with the other models over
  // the same database that read the same lists; read them with cached_list().
  std::shared_ptr<const detail::Lists> lists;
  bool did_show = false;  // true after the first on_show
};

// Makes a model over the host's database (setting the query layer up on the
// database's first use) and reads the puzzle list of every tab. Queues
// nothing.
std::shared_ptr<Model> make(std::shared_ptr<db::Database> db);

// ---- Tabs ----

// 2. Raises "expected table result: absent" in an app other than quib and
// dorv, as does every operation that needs the tabs.
int64_t count_tabs(const Model& m);
// The tab's `title`, `icon` and its "select-tab" callback.
Record tab(const Model& m, const Value& index);
// "puzzles" or "more". Raises "expected number TAB: KIND",
// "expected integer TAB: KIND" or "expected string result: absent".
std::string tab_to_string(const Value& tab);
// The index of the tab with that name, or nothing.
std::optional<int64_t> string_to_tab(std::string_view name);
// The tab as an index. Raises "tab not number: KIND", "tab not integer:
// KIND", "tab too small: N" or "tab too large: N".
int64_t assert_valid_tab(const Value& tab);
// The stored "atrium-tab"; 0 when it is absent or not a valid tab.
int64_t selected_tab(const Model& m);
// Makes the tab the visible one: stores it and queues "show-tab"; the tab
// already selected queues "scroll-to-section" to its top on Android and
// nothing on Apple hosts.
void select_tab(Model& m, const Value& tab);
// The tab has a pushed layer in multiple selection.
bool is_selecting(const Model& m, int64_t tab);
// True while any tab's pushed layer is selecting.
bool tab_bar_hidden(const Model& m);

// ---- Widths ----

// Stores the width. Raises "width must be a finite number: VALUE" for
// anything else.
void set_width(Model& m, const Value& width);
bool is_width_large(const Model& m);  // width >= 640
// The smaller of the width and 600, at least 1.
Value full_item_width(const Model& m);

// ---- Sections and items ----

// Layer 1: every section of the tab; layer 2: 1 with a pushed layer, else
// 0. Any other layer raises "invalid layer".
int64_t count_sections(const Model& m, const Value& tab, const Value& layer);
// The section record at `index`, or the value that `keys` select in it (only
// the first key's field is worked out). An index outside the layer raises
// "index out of bounds".
Value section(const Model& m, const Value& tab, const Value& layer, int64_t index,
              std::span<const Value> keys = {});
// The item at `item_index` of the section at `section_index`, or the value
// that `keys` select in it. A section index outside the layer raises "index
// out of bounds"; an item index outside a puzzle, about, language or
// promotion section raises "invalid index"; badges past the earned ones are
// nothing.
Value item(const Model& m, const Value& tab, const Value& layer, int64_t section_index, int64_t item_index,
           std::span<const Value> keys = {});
// The index of the tab's first section of `kind` in layer 1, or nothing
// when the tab has none of that kind.
std::optional<int64_t> first_section_index(const Model& m, int64_t tab, std::string_view kind);

// ---- Title bar ----

// The items of `side` ("left", "right", or absent for right then left) for
// layer 1 or 2 (absent counts as 1). Raises "invalid side: VALUE".
List title_bar_items(const Model& m, const Value& tab, const Value& side, const Value& layer);
// The title that goes with the layer-2 "reload-title-bar" effects: the
// selection's "N Selected" / "Select Items" while selecting, else the title
// of the puzzle section now at the pushed offset; nothing without one.
std::optional<std::string> layer2_title(const Model& m, int64_t tab);

// ---- Layers ----

// Pushes the tab's puzzle section at `section_offset` as layer 2 and queues
// "push-layer" with its title. A kind that is not a section kind raises
// "invalid section kind: KIND"; another kind than "puzzles" raises
// "cannot push section kind: KIND"; an offset outside the tab's puzzle list
// raises "section offset out of bounds: N".
void push_layer(Model& m, const Value& tab, const Value& kind, int64_t section_offset);
// Removes the tab's pushed layer (ending its selection first) and queues
// "pop-layer"; nothing without one.
void pop_layer(Model& m, const Value& tab);

// ---- Showing the screen ----

// Every call but the first reads all lists again and has the host recreate
// them; then checks the pushed layers, queues "show-tab" for the selected
// tab, and "request-app-review" when the review rule holds (which stores the
// review marks).
void on_show(Model& m);
// Reads every tab's list again; queues nothing.
void reload(Model& m);
// The oldest queued effect, removed; absent when the queue is empty.
Value dequeue_pending_effect(Model& m);

// ---- Puzzle lists ----

// The tab's list read anew from the databases, by app kind, tab and
// perspective; rows with equal neighbouring keys form one section. Raises
// "invalid app: KIND" in an app other than quib and dorv.
PuzzleList fetch_puzzles(const Model& m, int64_t tab);
// Replaces the cached list of the tab, or of every tab. A list that nothing
// it depends on has changed for since it was read is kept as it is.
void reload_puzzles(Model& m, std::optional<int64_t> tab = std::nullopt);
// The tab's cached list, every section with all its ids.
PuzzleList cached_list(const Model& m, int64_t tab);
// The puzzle after `puzzle_id` in the puzzles tab's cached list (crossing
// into the next section), or nothing. Reads no database.
std::optional<int64_t> next_puzzle_id(const Model& m, int64_t puzzle_id);

// Texts and colour of a difficulty: an integer (quib) or a level-and-size
// key such as "145" (dorv).
std::string difficulty_text(const Value& difficulty);
std::optional<std::string> difficulty_description(const Value& difficulty);
Value difficulty_color(const Value& difficulty);
// The title of a puzzle section of the tab with key `key`.
std::string describe_puzzle_section_key(const Model& m, int64_t tab, const Value& key);

// ---- Language (quib only) ----

// The language the puzzles tab lists ("en", "es"), or nothing for all;
// raises "languages not supported" in dorv.
std::optional<std::string> language(const Model& m);
// Callback of an enabled language toggle (0 English, 1 Spanish): stores the
// new choice and reads the lists again.
void toggle_language(Model& m, int64_t index);

// ---- Perspectives ----

// "by-difficulty" or "by-publisher" (quib), "library" or "unlimited" (dorv),
// after migrating the legacy setting and repairing a stored value of the
// other app kind.
std::string perspective(const Model& m);
// Raises "invalid perspective: P" for a perspective of another app kind.
void set_perspective(Model& m, std::string_view perspective);
// Callback of the perspective switch: switches to the other perspective and
// queues the batch that replaces the puzzles tab's sections. Raises
// "no perspective switch in this edition" where the tab has none.
void toggle_perspective(Model& m);

}  // namespace qz::atrium

#endif  // QZ_ATRIUM_H_
