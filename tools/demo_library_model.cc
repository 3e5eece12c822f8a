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

struct Library::State {
  Host& host;
  Json model;
  int64_t selected_tab = 0;

  State(Host& h, const Json& db) : host(h), model(h.call("atrium.new", {db})) {}

  Json section(int64_t tab, int64_t index) { return host.call("atrium.section", {model, tab, 1, index}); }
  Json item(int64_t tab, int64_t section, int64_t index) {
    return host.call("atrium.item", {model, tab, 1, section, index});
  }

  void carry_out(const Json& effect) {
    std::string kind = text_of(effect, "kind");
    if (kind == "show-tab") {
      selected_tab = field(effect, "tab").get<int64_t>();
    } else if (kind != "recreate-sections" && kind != "reload-title-bar" && kind != "request-app-review") {
      throw RoadError("the library queued an effect the demo host does not carry out: " + effect.dump());
    }
  }
};

Library::Library(Host& host, const Json& db) : state_(std::make_unique<State>(host, db)) {}

Library::~Library() = default;

void Library::on_show() {
  state_->host.call("atrium.on-show", {state_->model});
  for (;;) {
    Json effect = state_->host.call("atrium.dequeue-pending-effect", {state_->model});
    if (effect.is_null()) break;
    state_->carry_out(effect);
  }
}

LibraryView Library::read(size_t items_per_section) {
  LibraryView view;
  view.selected_tab = static_cast<int>(state_->selected_tab);
  int64_t tabs = state_->host.call("atrium.count-tabs", {state_->model}).get<int64_t>();
  for (int64_t t = 0; t < tabs; ++t) {
    TabView tab{state_->host.call("atrium.tab", {state_->model, t}),
                state_->host.call("atrium.title-bar-items", {state_->model, t, nullptr, 1}), {}};
    int64_t sections = state_->host.call("atrium.count-sections", {state_->model, t, 1}).get<int64_t>();
    for (int64_t s = 0; s < sections; ++s) {
      SectionView section{state_->section(t, s), {}};
      int64_t items = section.record.value("items", int64_t{0});
      if (text_of(section.record, "kind") == "puzzles") items = std::min<int64_t>(items, static_cast<int64_t>(items_per_section));
      for (int64_t i = 0; i < items; ++i) section.items.push_back(state_->item(t, s, i));
      tab.sections.push_back(std::move(section));
    }
    view.tabs.push_back(std::move(tab));
  }
  return view;
}

std::vector<Json> Library::badges() {
  // The badges section leads the puzzles tab.
  int64_t first = state_->host.call("atrium.first-section-index", {state_->model, 0, "badges"}).get<int64_t>();
  int64_t items = field(state_->section(0, first), "items").get<int64_t>();
  std::vector<Json> out;
  for (int64_t i = 0; i < items; ++i) out.push_back(state_->item(0, first, i));
  return out;
}

std::optional<int64_t> Library::next_puzzle_id(int64_t puzzle_id) {
  Json next = state_->host.call("atrium.next-puzzle-id", {state_->model, puzzle_id});
  if (next.is_null()) return std::nullopt;
  return next.get<int64_t>();
}

}  // namespace qz::demo
