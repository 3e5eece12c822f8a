// The mirror host: lists as shown, batches applied in order, strict counts.

#include "atrium/testing/mirror.h"

#include <utility>

#include "qz/error.h"

namespace qz::testing {
namespace {

// Never returns, so functions such as shown() can end in a call to it without a return statement.
[[noreturn]] void fail(const std::string& what) { throw Error("mirror: " + what); }

// Reads a required integer of an effect or update. A missing field and one of another kind fail
// alike, and the message shows the whole record so that the faulty update can be found.
int64_t field(const Record& r, std::string_view name) {
  const Value* v = r.find(name);
  if (v == nullptr || !v->is_int()) fail("update without integer " + std::string(name) + ": " + Value(r).to_display());
  return v->as_int();
}

// What a host keeps of a row: the puzzle id, a badge's value and title, or
// the kind of anything else.
Value brief_row(const Value& item) {
  // Of a puzzle only the id is kept, so compare() notices a puzzle that moved, came or went, but
  // not a change in the puzzle's other fields.
  const Value kind = key_path(item, List{"kind"});
  if (kind == Value("puzzle")) return key_path(item, List{"puzzle-id"});
  if (kind == Value("badge")) {
    return Record{{"value", key_path(item, List{"value"})}, {"title", key_path(item, List{"title"})}};
  }
  return kind;
}

// A section whose "items" is not an integer counts as having no rows. read_section() and
// verify_counts() both count through here, so they agree on such sections.
int64_t items_of(const Value& section) {
  const Value items = key_path(section, List{"items"});
  return items.is_int() ? items.as_int() : 0;
}

std::string where(int64_t tab, int64_t layer) {
  return "tab " + std::to_string(tab) + " layer " + std::to_string(layer);
}

}  // namespace

// A placeholder for a section whose content is still unknown. Its kind, header and rows stay unset
// until fill() replaces it with a section read from the model.
Mirror::Section Mirror::to_read_whole() {
  Section s;
  s.to_read = true;
  return s;
}

// Each callback holds its own copy of op, which keeps the handle by value but the session by
// reference, so the session must outlive the returned port.
LibraryPort session_library(host::Session& session, Value handle) {
  auto op = [&session, handle](const std::string& name, List args) {
    // The handle goes before the caller's arguments, since every operation called here takes the
    // model first. args is a by-value copy, so the caller's list is not changed.
    args.insert(args.begin(), handle);
    return session.call_value("atrium." + name, args);
  };
  LibraryPort p;
  p.count_sections = [op](int64_t tab, int64_t layer) { return op("count-sections", {tab, layer}).as_int(); };
  p.section = [op](int64_t tab, int64_t layer, int64_t index) { return op("section", {tab, layer, index}); };
  p.item = [op](int64_t tab, int64_t layer, int64_t s, int64_t i) { return op("item", {tab, layer, s, i}); };
  p.selecting = [op](int64_t tab) {
    // The selecting state is inferred from the title bar: the list counts as selecting when the
    // function found at this path is one of the two select-all actions. Moving that button or its
    // effect in the model's title bar changes the answer here.
    const Value f = key_path(op("title-bar-items", {tab, "left", 2}), List{1, "effects", 1, "function"});
    return f == Value("select-all") || f == Value("deselect-all");
  };
  p.tab_bar_hidden = [op] { return op("tab-bar-hidden?", {}).truthy(); };
  p.selected_tab = [op] { return op("selected-tab", {}).as_int(); };
  p.call = [op](std::string_view name, std::span<const Value> args) {
    op(std::string(name), List(args.begin(), args.end()));
  };
  p.dequeue = [op] { return op("dequeue-pending-effect", {}); };
  return p;
}

Mirror::Tab& Mirror::tab_state(int64_t tab) {
  if (tab < 0 || tab >= kTabs) fail("no tab " + std::to_string(tab));
  return tabs_[static_cast<size_t>(tab)];
}

const Mirror::Tab& Mirror::tab_state(int64_t tab) const {
  if (tab < 0 || tab >= kTabs) fail("no tab " + std::to_string(tab));
  return tabs_[static_cast<size_t>(tab)];
}

// tabs_ gets its full size here, and tab_state() relies on that when it checks a tab against kTabs
// alone.
Mirror::Mirror(LibraryPort port) : port_(std::move(port)), tabs_(static_cast<size_t>(kTabs)) {}

// Reads only layer 1 of each tab. A pushed list enters the mirror through a push-layer effect, so
// check() fails if the model already had one pushed before the mirror started.
void Mirror::show() {
  for (int64_t t = 0; t < kTabs; ++t) tab_state(t).layer1 = read_list(t, 1);
}

// ---- Reading the model ----

Value Mirror::read_row(int64_t tab, int64_t layer, int64_t section, int64_t item) const {
  return brief_row(port_.item(tab, layer, section, item));
}

// Reads everything at once, so the result has kind, header and every row set, which compare()
// needs when it dereferences them.
Mirror::Section Mirror::read_section(int64_t tab, int64_t layer, int64_t index) const {
  const Value record = port_.section(tab, layer, index);
  Section s;
  s.kind = key_path(record, List{"kind"});
  s.header = key_path(record, List{"header"});
  const int64_t n = items_of(record);
  for (int64_t i = 0; i < n; ++i) s.rows.emplace_back(read_row(tab, layer, index, i));
  return s;
}

Mirror::List_ Mirror::read_list(int64_t tab, int64_t layer) const {
  List_ list;
  const int64_t n = port_.count_sections(tab, layer);
  for (int64_t i = 0; i < n; ++i) list.push_back(read_section(tab, layer, i));
  return list;
}

// ---- Effects ----

Mirror::List_& Mirror::shown(int64_t tab, int64_t layer, std::string_view what) {
  // Layer 1 is present for every valid tab, layer 2 only between push-layer and pop-layer. An
  // effect aimed at any other list fails here instead of being ignored.
  if (tab < 0 || tab >= kTabs) fail(std::string(what) + " for no tab: " + std::to_string(tab));
  if (layer == 1) return tab_state(tab).layer1;
  if (layer == 2 && tab_state(tab).layer2) return *tab_state(tab).layer2;
  fail(std::string(what) + " for a list not shown: " + where(tab, layer));
}

void Mirror::carry_out(const Value& effect) {
  if (!effect.is_record()) fail("not an effect: " + effect.to_display());
  // Logged before it is carried out, so an effect that fails below is still the last entry in the
  // log.
  log_.push_back(effect);
  const Record& e = effect.as_record();
  const Value kind_value = e.get("kind");
  if (!kind_value.is_text()) fail("effect without kind: " + effect.to_display());
  const std::string& kind = kind_value.as_text();
  // Read on demand, because effects such as set-tab-bar-hidden are carried out without a tab or
  // layer and must not fail for lacking them.
  auto tab = [&] { return field(e, "tab"); };
  auto layer = [&] { return field(e, "layer"); };

  if (kind == "callback") {
    const Value args = e.get("arguments");
    std::span<const Value> span;
    if (args.is_list()) span = args.as_list();
    port_.call(e.get("function").as_text(), span);
    // The called function may queue further effects. Inside drain() the running loop picks them up
    // after those already queued; a nested drain here would run them in the middle of the current
    // effect. Only a callback carried out from outside drain() has to start one.
    if (!draining_) drain();
  } else if (kind == "perform-updates") {
    perform_updates(e);
  } else if (kind == "recreate-sections") {
    // The whole list is read anew, so no counts are compared, but the list must still be one that
    // is shown.
    shown(tab(), layer(), kind) = read_list(tab(), layer());
  } else if (kind == "push-layer") {
    if (layer() != 2) fail("push-layer with layer " + std::to_string(layer()));
    if (tab_state(tab()).selecting) fail("push over a selecting list on tab " + std::to_string(tab()));
    tab_state(tab()).layer2 = read_list(tab(), 2);
  } else if (kind == "pop-layer") {
    Tab& t = tab_state(tab());
    if (!t.layer2) fail("pop-layer without a pushed list on tab " + std::to_string(tab()));
    // The tab has one selecting flag for both layers, so end-selecting has to come before
    // pop-layer; otherwise the flag would outlive the list it belongs to.
    if (t.selecting) fail("pop-layer of a list still selecting on tab " + std::to_string(tab()));
    t.layer2.reset();
  } else if (kind == "begin-selecting" || kind == "end-selecting" || kind == "select-all" ||
             kind == "deselect-all") {
    // Called only for its check that the list is shown; the returned list is not needed.
    shown(tab(), layer(), kind);
    Tab& t = tab_state(tab());
    const bool begin = kind == "begin-selecting";
    // begin-selecting needs the flag off, the other three need it on, so equality is the error in
    // every case. For example, select-all gives begin false; with selecting also false they are
    // equal and it fails as "select-all while not selecting".
    if (begin == t.selecting) {
      fail(kind + (t.selecting ? " while selecting" : " while not selecting") + " on tab " + std::to_string(tab()));
    }
    // select-all and deselect-all leave the flag as it is.
    if (begin || kind == "end-selecting") t.selecting = begin;
  } else if (kind == "set-tab-bar-hidden") {
    tab_bar_hidden_ = e.get("hidden").truthy();
  } else if (kind == "show-tab") {
    visible_tab_ = tab();
  } else if (kind == "reload-title-bar" || kind == "scroll-to-section") {
    // Nothing is kept for these two; the call only checks that the list they name is shown.
    shown(tab(), layer(), kind);
  }
  // Everything else (sync effects, screens, dialogs) the mirror only logs.
}

void Mirror::drain() {
  // Only the outermost call clears the flag, on the normal path and on an exception alike. If it
  // stayed set after a failure, later callbacks would no longer drain the effects they queue.
  const bool outer = !draining_;
  draining_ = true;
  try {
    // Effects are taken one at a time, so whatever a callback queues while it is carried out is
    // handled by this same loop.
    for (Value e = port_.dequeue(); !e.is_absent(); e = port_.dequeue()) carry_out(e);
  } catch (...) {
    if (outer) draining_ = false;
    throw;
  }
  if (outer) draining_ = false;
}

void Mirror::call(std::string_view name, const List& arguments) {
  port_.call(name, arguments);
  drain();
}

// ---- Batches ----

void Mirror::perform_updates(const Record& effect) {
  const int64_t tab = field(effect, "tab");
  const int64_t layer = field(effect, "layer");
  List_& list = shown(tab, layer, "perform-updates");
  const Value* updates = effect.find("updates");
  if (updates == nullptr || !updates->is_list()) fail("perform-updates without updates");
  for (const Value& u : updates->as_list()) {
    if (!u.is_record()) fail("update not a record: " + u.to_display());
    apply(list, u.as_record());
  }
  // Counts are checked before fill(), because fill() reads rows by their final positions and
  // clears the to_read marks that verify_counts() goes by. Neither can run between updates, since
  // the model is already in its final state while the list is only partly edited.
  verify_counts(list, tab, layer);
  fill(list, tab, layer);
  ++batches_;
}

// Each update's indexes refer to the list as the updates before it left it. With sections A, B, C,
// removing index 0 and then reloading index 1 reloads C, not B.
void Mirror::apply(List_& list, const Record& u) const {
  const std::string kind = u.get("kind").is_text() ? u.get("kind").as_text() : "";
  const auto sections = static_cast<int64_t>(list.size());
  auto section_at = [&](int64_t index) -> Section& {
    if (index < 0 || index >= sections) fail(kind + ": no section " + std::to_string(index));
    return list[static_cast<size_t>(index)];
  };
  auto range = [&](int64_t index, int64_t count, int64_t size, bool inserting) {
    // Inserting may name the position just past the end, the others may not. With size 3, an
    // insert at index 3 passes, while a removal at index 3 with count 1 fails since 4 exceeds 3. A
    // count of zero is refused for all.
    const bool ok = count > 0 && index >= 0 && (inserting ? index <= size : index + count <= size);
    if (!ok) {
      fail(kind + ": index " + std::to_string(index) + " count " + std::to_string(count) + " outside " +
           std::to_string(size));
    }
  };
  if (kind == "reload-sections" || kind == "remove-sections" || kind == "insert-sections") {
    const int64_t index = field(u, "index"), count = field(u, "count");
    range(index, count, sections, kind == "insert-sections");
    auto first = list.begin() + index;
    if (kind == "remove-sections") {
      list.erase(first, first + count);
    } else if (kind == "insert-sections") {
      list.insert(first, static_cast<size_t>(count), to_read_whole());
    } else {
      for (auto it = first; it != first + count; ++it) *it = to_read_whole();
    }
  } else if (kind == "reload-items" || kind == "remove-items" || kind == "insert-items") {
    Section& s = section_at(field(u, "section"));
    const int64_t index = field(u, "index"), count = field(u, "count");
    // The fields above are still required, but the range cannot be checked, as a placeholder holds
    // no rows to measure it against.
    if (s.to_read) return;  // read whole at the end anyway
    range(index, count, static_cast<int64_t>(s.rows.size()), kind == "insert-items");
    auto first = s.rows.begin() + index;
    if (kind == "remove-items") {
      s.rows.erase(first, first + count);
    } else if (kind == "insert-items") {
      // An empty row marks a place whose content is unknown; fill() reads it once the batch is
      // complete.
      s.rows.insert(first, static_cast<size_t>(count), std::nullopt);
    } else {
      for (auto it = first; it != first + count; ++it) it->reset();
    }
  } else if (kind == "rebind-section-header") {
    // Only the header is read again; the rows stay as shown.
    section_at(field(u, "index")).header.reset();
  } else {
    fail("not a list update: " + Value(u).to_display());
  }
}

void Mirror::verify_counts(const List_& list, int64_t tab, int64_t layer) const {
  const int64_t sections = port_.count_sections(tab, layer);
  if (sections != static_cast<int64_t>(list.size())) {
    fail("batch leaves " + std::to_string(list.size()) + " sections on " + where(tab, layer) + ", the model has " +
         std::to_string(sections));
  }
  for (size_t i = 0; i < list.size(); ++i) {
    // A section to be read whole takes its row count from the model later, so there is nothing to
    // compare. Any other must add up: 5 rows with 2 removed and 1 inserted must be 4 in the model.
    if (list[i].to_read) continue;
    const int64_t rows = items_of(port_.section(tab, layer, static_cast<int64_t>(i)));
    if (rows != static_cast<int64_t>(list[i].rows.size())) {
      fail("batch leaves " + std::to_string(list[i].rows.size()) + " rows in section " + std::to_string(i) +
           " of " + where(tab, layer) + ", the model has " + std::to_string(rows));
    }
  }
}

// Reads only what the batch marked as changed. A row the model changed without an update for it
// keeps its old content here, and check() then reports the difference.
void Mirror::fill(List_& list, int64_t tab, int64_t layer) const {
  for (size_t i = 0; i < list.size(); ++i) {
    const auto index = static_cast<int64_t>(i);
    Section& s = list[i];
    if (s.to_read) {
      s = read_section(tab, layer, index);
      continue;
    }
    if (!s.header) s.header = key_path(port_.section(tab, layer, index), List{"header"});
    for (size_t r = 0; r < s.rows.size(); ++r) {
      if (!s.rows[r]) s.rows[r] = read_row(tab, layer, index, static_cast<int64_t>(r));
    }
  }
}

// ---- Checking ----

void Mirror::compare(const List_& shown, const List_& fresh, const std::string& where) const {
  if (shown.size() != fresh.size()) {
    fail(where + ": shows " + std::to_string(shown.size()) + " sections, the model has " +
         std::to_string(fresh.size()));
  }
  for (size_t i = 0; i < shown.size(); ++i) {
    const Section& a = shown[i];
    const Section& b = fresh[i];
    const std::string place = where + " section " + std::to_string(i);
    if (a.kind != b.kind) fail(place + ": shows kind " + a.kind->to_display() + ", the model " + b.kind->to_display());
    if (a.header != b.header) {
      fail(place + ": shows header " + a.header->to_display() + ", the model " + b.header->to_display());
    }
    List rows_a, rows_b;
    // Dereferencing is sound because every row is set after read_list() or fill(); compare() must
    // not be given a list in the middle of a batch.
    for (const auto& r : a.rows) rows_a.push_back(*r);
    for (const auto& r : b.rows) rows_b.push_back(*r);
    if (rows_a != rows_b) {
      fail(place + ": shows rows " + Value(rows_a).to_display() + ", the model " + Value(rows_b).to_display());
    }
  }
}

void Mirror::check() const {
  for (int64_t t = 0; t < kTabs; ++t) {
    compare(tab_state(t).layer1, read_list(t, 1), where(t, 1));
    // The model counts as having a pushed layer when its layer 2 has at least one section.
    const bool pushed = port_.count_sections(t, 2) > 0;
    if (pushed != tab_state(t).layer2.has_value()) {
      fail("tab " + std::to_string(t) + (pushed ? ": the model has a pushed layer, not shown" :
                                                  ": shows a pushed layer the model does not have"));
    }
    if (pushed) compare(*tab_state(t).layer2, read_list(t, 2), where(t, 2));
    // This callback and the two tested below are optional: a port that leaves one unset skips that
    // comparison. Selecting is compared only on tabs with a pushed list.
    if (port_.selecting && pushed && port_.selecting(t) != tab_state(t).selecting) {
      fail("tab " + std::to_string(t) + (tab_state(t).selecting ? ": shows selecting" : ": shows not selecting"));
    }
  }
  // A negative visible_tab_ means there is no shown tab to compare with; show-tab sets it.
  if (port_.selected_tab && visible_tab_ >= 0 && port_.selected_tab() != visible_tab_) {
    fail("shows tab " + std::to_string(visible_tab_) + ", the model selected tab " +
         std::to_string(port_.selected_tab()));
  }
  if (port_.tab_bar_hidden && port_.tab_bar_hidden() != tab_bar_hidden_) {
    fail(tab_bar_hidden_ ? "tab bar hidden, the model shows it" : "tab bar shown, the model hides it");
  }
}

std::vector<int64_t> Mirror::puzzle_ids(int64_t tab, int64_t layer) const {
  std::vector<int64_t> ids;
  // Any layer other than 1 means the pushed list, and the result is empty when none is pushed.
  const List_* list = layer == 1 ? &tab_state(tab).layer1 : tab_state(tab).layer2 ? &*tab_state(tab).layer2 : nullptr;
  if (list == nullptr) return ids;
  for (const Section& s : *list) {
    if (s.kind != Value("puzzles")) continue;
    for (const auto& r : s.rows) {
      // Puzzle rows are kept as bare integer ids, so badges and other rows drop out here.
      if (r && r->is_int()) ids.push_back(r->as_int());
    }
  }
  return ids;
}

Value Mirror::header(int64_t tab, int64_t index) const {
  const List_& list = tab_state(tab).layer1;
  // An index outside the list gives an empty Value instead of failing, unlike a bad tab, which
  // tab_state() refuses.
  if (index < 0 || index >= static_cast<int64_t>(list.size())) return Value();
  const Section& s = list[static_cast<size_t>(index)];
  return s.header ? *s.header : Value();
}

// Gives positions in layer 1 that can be passed to header() as its index. They hold only until the
// next effect that adds or removes sections.
std::vector<int64_t> Mirror::puzzle_sections(int64_t tab) const {
  std::vector<int64_t> out;
  for (size_t i = 0; i < tab_state(tab).layer1.size(); ++i) {
    if (tab_state(tab).layer1[i].kind == Value("puzzles")) out.push_back(static_cast<int64_t>(i));
  }
  return out;
}

}  // namespace qz::testing
