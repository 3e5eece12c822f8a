// protocol: every record that crosses between a screen model and its host.
//
//   using namespace qz::protocol;
//   Record header = section::header({.title = "Difficulty 1",
//                                    .effects = {effect::callback("push-layer", {0, "puzzles", 0})}});
//   Record s = section::make({.kind = "puzzles", .items = 12, .header = header});
//   m.pending_effects.enqueue(effect::show_tab(0));  // the host then drains the queue:
//   for (Value e = m.pending_effects.dequeue(); !e.is_absent(); e = m.pending_effects.dequeue()) ...
//
// Screen models answer the host with plain records and ask it to act through
// effects: records whose "kind" names an action. This header is the one
// definition of each record kind: every builder below makes exactly the
// fields of its kind, under the field names that hosts read, and leaves a
// field out when it has no value (an optional argument not given, an
// optional list that is empty). Screen models build their records only
// through these builders.
//
// Also here: the pending-effects queue of the models that queue effects and
// the lazily computed record behind the library's sections. A "callback"
// effect names an operation of the producing model's module: the host calls
// MODULE.FUNCTION with the model's handle and then the effect's arguments,
// exactly as it calls any other operation.
//
// Positions (tabs, layers, sections, items) are integers counted from 0,
// layers 1 and 2. Colours are palette values and icon names platform names
// (qz/assets.h); both are taken as Value, so that a lookup that found
// nothing leaves its field out.

#ifndef QZ_PROTOCOL_H_
#define QZ_PROTOCOL_H_

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "qz/value.h"

namespace qz::protocol {

// ---- Effects ----
namespace effect {

// Calls the operation MODULE.`function` of the producing model's module, with
// the model's handle and then `arguments`; no arguments leaves the field out.
Record callback(std::string function, List arguments = {});
Record dismiss();
Record check_progress();
Record erase_mistakes();
Record suggest_move();
Record show_gameplay(int64_t puzzle_id);
Record show_congrats(int64_t puzzle_id);
Record play_next_puzzle();

// The switch of a "show-dialog" effect.
struct DialogSwitch {
  std::string title{};
  bool on = false;
  List effects{};  // carried out when the user flips the switch
};
// A modal dialog with one closing button titled `button_title`.
Record show_dialog(std::string title, std::string artwork, std::string text,
                   std::string button_title, DialogSwitch dialog_switch);

Record show_web_view(std::string file);
Record show_tab(int64_t tab);
Record scroll_to_section(int64_t tab, int64_t layer, int64_t index);
Record recreate_sections(int64_t tab, int64_t layer);
// A batch of update records for one list of the library.
Record perform_updates(int64_t tab, int64_t layer, List updates,
                       std::optional<bool> animated = std::nullopt);
// A batch for the one list of the congratulations screen: `updates` alone.
Record perform_updates(List updates);
Record reload_title_bar(int64_t tab, int64_t layer,
                        std::optional<std::string> title = std::nullopt);
// Pushes layer 2 over the tab's own list.
Record push_layer(int64_t tab, std::string title);
Record pop_layer(int64_t tab);
Record begin_selecting(int64_t tab, int64_t layer);
Record end_selecting(int64_t tab, int64_t layer);
Record select_all(int64_t tab, int64_t layer);
Record deselect_all(int64_t tab, int64_t layer);
Record set_tab_bar_hidden(bool hidden);
Record request_app_review();
Record browse(std::string url, std::optional<std::string> fallback_url = std::nullopt);
Record sync_updated_puzzle(int64_t id);
Record sync_cleared_puzzle(int64_t id);
// `variant` is "system", "light" or "dark".
Record use_theme(std::string variant);
Record set_theme(std::string variant);
Record reload_item_views();

}  // namespace effect

// ---- Update records of a "perform-updates" batch ----
namespace update {

Record reload_items(int64_t section, int64_t index, int64_t count);
Record reload_sections(int64_t index, int64_t count);
Record remove_sections(int64_t index, int64_t count);
Record insert_sections(int64_t index, int64_t count);
Record remove_items(int64_t section, int64_t index, int64_t count);
Record insert_items(int64_t section, int64_t index, int64_t count);
Record rebind_section_header(int64_t index);
Record toggle_item_hidden(int64_t section, int64_t item);

}  // namespace update

// ---- Shared parts of records ----

// A text record: `head` (the figure), `tail` (the words after it) and
// `description`, head, one blank and tail.
Record text_record(std::string head, std::string tail);

// A tint: `color` and `opacity` (a banner's or a section's background).
Record tint(Value color, double opacity);

// ---- Items: the rows that `item` returns ----
namespace item {

struct PuzzleArtwork {
  std::string asset{};
  std::optional<std::string> secondary_asset{};
  double opacity = 1;
};
struct Difficulty {
  std::string text{};
  std::optional<std::string> description{};
  Value color{};
};
struct Puzzle {
  int64_t puzzle_id = 0;
  std::string title{};
  std::string description{};
  double opacity = 1;
  PuzzleArtwork artwork{};
  std::optional<Difficulty> difficulty{};
  std::optional<std::string> story{};
  std::optional<std::string> volume{};
  std::optional<std::string> publisher{};
  std::optional<std::string> status{};
  std::optional<bool> selected{};  // given only while the list is selecting
  std::optional<std::string> result{};
  List effects{};
};
Record puzzle(Puzzle p);

Record badge(std::string artwork, std::string value, std::string title, double opacity,
             bool horizontal, std::string description);

// One option of a "radio" item.
Record radio_option(std::string title, bool enabled, bool selected, List effects);
Record radio(List options);

struct Toggle {
  std::string title{};
  bool on = false;
  List effects{};
  std::optional<bool> enabled{};    // library only
  std::optional<double> opacity{};  // library only
  std::optional<bool> separator{};  // congratulations screen only
};
Record toggle(Toggle t);

Record promotion(std::string title, std::string subtitle, std::string artwork, double opacity,
                 List effects);

struct Banner {
  std::string title{};
  std::string subtitle{};
  double opacity = 1;
  Record background{};  // tint()
  std::string action_title{};
  Value action_color{};
  double action_opacity = 1;
  List effects{};
};
Record banner(Banner b);

Record label(std::string text);

// The hint menu's button: `text`, `icon` (`name`, `color`) and `effects`.
Record menu_button(std::string text, Value icon_name, Value icon_color, List effects);
// The congratulations screen's button: `title`, `color` (`foreground`,
// `background`) and `effects`.
Record button(std::string title, Value foreground, Value background, List effects);

struct FlexibleQuote {
  Value fill{};
  Value shadow{};
  Value gradient_from{};
  Value gradient_to{};
  std::string text{};
  std::string source{};
};
Record flexible_quote(FlexibleQuote q);

Record flexible_artwork(std::string asset, std::optional<std::string> title = std::nullopt);

struct ResultArtwork {
  std::string name{};
  std::optional<std::string> description{};
  bool gray_scale = false;
};
Record result(ResultArtwork artwork, Record text, bool separator, bool hidden);

// One badge picture of a "compound-result" item.
struct BadgeArtwork {
  std::string name{};
  bool gray_scale = false;
};
struct CompoundResult {
  Record top{};     // text_record()
  Record bottom{};  // text_record()
  BadgeArtwork back{};
  BadgeArtwork front{};
  std::optional<std::string> description{};
  bool separator = false;
  bool hidden = false;
};
Record compound_result(CompoundResult c);

Record zero_space();
Record flexible_space();

// A row of the theme menu, which has no kind.
Record theme_row(std::string title, bool selected, List effects = {});

}  // namespace item

// ---- Sections of the library, and the congratulations screen's ----
namespace section {

struct Header {
  std::optional<std::string> title{};
  std::optional<std::string> subtitle{};
  std::optional<double> opacity{};
  std::optional<Record> trailer{};  // trailer()
  List effects{};
  std::optional<std::string> description{};
};
Record header(Header h);
// The mark at a header's end.
Record trailer(std::string text, Value color);

struct Section {
  std::string kind{};  // "badges", "perspectives", "about", "puzzles", ...
  std::optional<int64_t> items{};
  std::optional<int64_t> rows{};
  Value item_width{};  // a number in the host's width units
  std::optional<bool> paging{};
  std::optional<Record> header{};      // header()
  std::optional<Record> background{};  // tint()
};
Record make(Section s);

// The congratulations screen's section: the row count alone.
Record items_only(int64_t items);

}  // namespace section

// A tab of the library: its `title`, `icon` and one "callback" effect that
// selects tab `number`.
Record tab(std::string title, Value icon, int64_t number);

// ---- Title-bar items ----
namespace title_bar {

struct Item {
  std::string title{};
  bool show_title = false;
  bool enabled = false;
  std::optional<bool> prominent{};
  std::optional<std::string> description{};
  Value color{};
  List effects{};
};
Record item(Item i);
// The gameplay screen's button: `title` and `effects` alone.
Record button(std::string title, List effects);

}  // namespace title_bar

// A confirmation dialog that the host shows when the need arises.
Record confirmation_dialog(std::string title, std::string message,
                           std::string confirm_button_title, std::string cancel_button_title);

// ---- The pending-effects queue ----

// First in, first out. The host takes effects with dequeue() until it
// answers absent; an empty queue keeps answering absent.
class EffectQueue {
 public:
  void enqueue(Value effect) { effects_.push_back(std::move(effect)); }
  // The oldest effect, removed; absent when the queue is empty.
  Value dequeue();
  bool empty() const { return effects_.empty(); }
  size_t size() const { return effects_.size(); }
  // The queued effects, oldest first, as the model's state shows them.
  List snapshot() const { return List(effects_.begin(), effects_.end()); }

 private:
  std::deque<Value> effects_;
};

// ---- Lazily computed records ----

// A record of named field computations, each run only when its field is
// read. read() with no keys runs every computation, in the order the fields
// were added, and keeps the fields that computed to a value; with keys it
// runs only the first key's computation and walks the rest of the path into
// its value (key_path). A first key that is not a text or names no field
// gives absent. The computations are run afresh at every read.
class LazyRecord {
 public:
  using Compute = std::function<Value()>;

  // Adds a field; a name added again replaces the earlier computation.
  LazyRecord& add(std::string name, Compute compute);
  Value read(std::span<const Value> keys = {}) const;

 private:
  std::vector<std::pair<std::string, Compute>> fields_;
};

}  // namespace qz::protocol

#endif  // QZ_PROTOCOL_H_
