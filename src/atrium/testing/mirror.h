// Mirror: a simulated host that keeps what it shows of the library and
// checks it against the model.
//
// For each tab and layer the mirror holds the list as a host would keep it
// on screen: the sections, each with its header and one entry per row (the
// puzzle id of a puzzle row, the value and title of a badge, the kind of
// any other row). It carries out every effect as a real host does and reads
// the model only where a real host would: a "recreate-sections" or a pushed
// layer reads the whole list; a "perform-updates" batch applies its updates
// in order, each position referring to the list as the updates before it
// left it, and afterwards reads only the sections and rows that the batch
// inserted or reloaded and the headers it rebound. Before reading, the batch
// is checked as a strict list view checks it: every section that the batch
// neither inserted nor reloaded must hold as many rows as the model says,
// and the list as many sections. A position outside the list, a batch for a
// list that is not shown, a pop of a list still selecting: each raises
// qz::Error("mirror: ...").
//
// check() compares everything the mirror shows, pushed layers included, with
// a fresh read of the whole model, and the selection state, the tab bar and
// the visible tab (once one was shown) with the model's. A difference raises qz::Error naming the list and the place.
//
// The model is reached through a LibraryPort, either the operations of a
// host session (session_library) or any stand-in a test provides.

#ifndef QZ_ATRIUM_TESTING_MIRROR_H_
#define QZ_ATRIUM_TESTING_MIRROR_H_

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/session.h"
#include "qz/value.h"

namespace qz::testing {

struct LibraryPort {
  std::function<int64_t(int64_t tab, int64_t layer)> count_sections;
  // The whole section record.
  std::function<Value(int64_t tab, int64_t layer, int64_t index)> section;
  std::function<Value(int64_t tab, int64_t layer, int64_t section, int64_t item)> item;
  // Whether the tab's pushed layer is selecting; empty to skip that check.
  std::function<bool(int64_t tab)> selecting;
  // tab-bar-hidden?; empty to skip that check.
  std::function<bool()> tab_bar_hidden;
  // selected-tab, the tab the last "show-tab" must have shown; empty to
  // skip that check.
  std::function<int64_t()> selected_tab;
  // Calls a callback operation with its arguments.
  std::function<void(std::string_view name, std::span<const Value> arguments)> call;
  // dequeue-pending-effect.
  std::function<Value()> dequeue;
};

// The port over an atrium model behind a session handle: "atrium.NAME"
// with the handle first. Selecting is read from the left title-bar item of
// layer 2 ("select-all" or "deselect-all" while selecting).
LibraryPort session_library(host::Session& session, Value handle);

class Mirror {
 public:
  static constexpr int64_t kTabs = 2;

  explicit Mirror(LibraryPort port);

  // Reads layer 1 of every tab, as a host does when it first shows them.
  void show();
  // Carries out one effect; a "callback" calls the model and drains.
  void carry_out(const Value& effect);
  // Dequeues and carries out effects until the model has none.
  void drain();
  // Calls an operation of the model, then drains.
  void call(std::string_view name, const List& arguments = {});

  // Raises qz::Error at the first difference from a fresh read.
  void check() const;

  // What the mirror shows, for tests that pick their next action from it.
  bool has_layer2(int64_t tab) const { return tab_state(tab).layer2.has_value(); }
  bool is_selecting(int64_t tab) const { return tab_state(tab).selecting; }
  int64_t visible_tab() const { return visible_tab_; }
  // Puzzle ids shown in a list, in order.
  std::vector<int64_t> puzzle_ids(int64_t tab, int64_t layer) const;
  // The header shown for a section of layer 1 (absent when it has none).
  Value header(int64_t tab, int64_t index) const;
  // The section indexes of puzzle sections in layer 1 of a tab.
  std::vector<int64_t> puzzle_sections(int64_t tab) const;

  // Effects carried out, in order, and the number of batches applied.
  const List& log() const { return log_; }
  int64_t batches() const { return batches_; }

 private:
  struct Section {
    bool to_read = false;        // inserted or reloaded whole
    std::optional<Value> kind;   // nullopt while to_read
    std::optional<Value> header; // nullopt: to read
    std::vector<std::optional<Value>> rows;  // nullopt: to read
  };
  using List_ = std::vector<Section>;
  static Section to_read_whole();
  struct Tab {
    List_ layer1;
    std::optional<List_> layer2;
    bool selecting = false;
  };

  Tab& tab_state(int64_t tab);
  const Tab& tab_state(int64_t tab) const;
  List_ read_list(int64_t tab, int64_t layer) const;
  Section read_section(int64_t tab, int64_t layer, int64_t index) const;
  Value read_row(int64_t tab, int64_t layer, int64_t section, int64_t item) const;
  List_& shown(int64_t tab, int64_t layer, std::string_view what);
  void perform_updates(const Record& effect);
  void apply(List_& list, const Record& update) const;
  void verify_counts(const List_& list, int64_t tab, int64_t layer) const;
  void fill(List_& list, int64_t tab, int64_t layer) const;
  void compare(const List_& shown, const List_& fresh, const std::string& where) const;

  LibraryPort port_;
  std::vector<Tab> tabs_;
  bool tab_bar_hidden_ = false;
  int64_t visible_tab_ = -1;
  List log_;
  int64_t batches_ = 0;
  bool draining_ = false;
};

}  // namespace qz::testing

#endif  // QZ_ATRIUM_TESTING_MIRROR_H_
