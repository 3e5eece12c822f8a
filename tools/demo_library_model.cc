// The library screen through the library screen model, `atrium`, as a
// host drives it.
//
// The model is made once over the database and kept as long as the road
// runs. on_show() calls `on-show` and drains the queue, carrying out what
// it asks: "show-tab" selects the tab that is drawn, "recreate-sections"
// and "reload-title-bar" need nothing here, since read() reads every list
// afresh. Sections, items and badges come from `count-sections`, `section`
// and `item`; the puzzle after a solved one from `next-puzzle-id`.

#include <algorithm>
#include <string>

#include "demo_library.h"

namespace qz::demo {

Library::Library(Host& host, const Json& db) : host_(host), model_(host.call("atrium.new", {db})) {}

Json Library::section(int64_t tab, int64_t index) { return host_.call("atrium.section", {model_, tab, 1, index}); }

Json Library::item(int64_t tab, int64_t section, int64_t index) {
  return host_.call("atrium.item", {model_, tab, 1, section, index});
}

void Library::carry_out(const Json& effect) {
  std::string kind = text_of(effect, "kind");
  if (kind == "show-tab") {
    selected_tab_ = field(effect, "tab").get<int64_t>();
  } else if (kind != "recreate-sections" && kind != "reload-title-bar" && kind != "request-app-review") {
    throw RoadError("the library queued an effect the demo host does not carry out: " + effect.dump());
  }
}

void Library::on_show() {
  host_.call("atrium.on-show", {model_});
  for (;;) {
    Json effect = host_.call("atrium.dequeue-pending-effect", {model_});
    if (effect.is_null()) break;
    carry_out(effect);
  }
}

LibraryView Library::read(size_t items_per_section) {
  LibraryView view;
  view.selected_tab = static_cast<int>(selected_tab_);
  int64_t tabs = host_.call("atrium.count-tabs", {model_}).get<int64_t>();
  for (int64_t t = 0; t < tabs; ++t) {
    TabView tab{host_.call("atrium.tab", {model_, t}),
                host_.call("atrium.title-bar-items", {model_, t, nullptr, 1}), {}};
    int64_t sections = host_.call("atrium.count-sections", {model_, t, 1}).get<int64_t>();
    for (int64_t s = 0; s < sections; ++s) {
      SectionView entry{section(t, s), {}};
      int64_t items = entry.record.value("items", int64_t{0});
      if (text_of(entry.record, "kind") == "puzzles")
        items = std::min<int64_t>(items, static_cast<int64_t>(items_per_section));
      for (int64_t i = 0; i < items; ++i) entry.items.push_back(item(t, s, i));
      tab.sections.push_back(std::move(entry));
    }
    view.tabs.push_back(std::move(tab));
  }
  return view;
}

std::vector<Json> Library::badges() {
  // The badges section leads the puzzles tab.
  int64_t first = host_.call("atrium.first-section-index", {model_, 0, "badges"}).get<int64_t>();
  int64_t items = field(section(0, first), "items").get<int64_t>();
  std::vector<Json> out;
  for (int64_t i = 0; i < items; ++i) out.push_back(item(0, first, i));
  return out;
}

std::optional<int64_t> Library::next_puzzle_id(int64_t puzzle_id) {
  Json next = host_.call("atrium.next-puzzle-id", {model_, puzzle_id});
  if (next.is_null()) return std::nullopt;
  return next.get<int64_t>();
}

}  // namespace qz::demo
