// The library screen of the demo host: what it reads and how it draws it.
//
// Library drives the library screen model (`atrium`) as a host does
// (demo_library_model.cc): on_show() carries out the effects that on-show
// queues, and read() reads every tab's records (tab, title bar, sections
// and their items) afresh into a LibraryView. draw_library() draws a view
// (demo_library_draw.cc) and calls nothing.

#ifndef QZ_TOOLS_DEMO_LIBRARY_H_
#define QZ_TOOLS_DEMO_LIBRARY_H_

#include <cstdint>
#include <optional>
#include <vector>

#include "demo_host.h"
#include "demo_out.h"

namespace qz::demo {

// One section as drawn: its record and the records of its first items.
struct SectionView {
  Json record;
  std::vector<Json> items;
};

struct TabView {
  Json record;     // title, icon, effects
  Json title_bar;  // the title-bar items of layer 1
  std::vector<SectionView> sections;
};

struct LibraryView {
  int selected_tab = 0;
  std::vector<TabView> tabs;
};

class Library {
 public:
  // Makes the model over the database handle `db`; `host` must outlive it.
  Library(Host& host, const Json& db);

  // The library comes into view: on-show, and every effect it queues
  // carried out.
  void on_show();

  // Every tab as it stands now, with at most `items_per_section` items
  // read per puzzle section.
  LibraryView read(size_t items_per_section);

  // The badge items of the puzzles tab as they stand now.
  std::vector<Json> badges();

  // The puzzle to play after `puzzle_id`, as the library lists them.
  std::optional<int64_t> next_puzzle_id(int64_t puzzle_id);

 private:
  Json section(int64_t tab, int64_t index);
  Json item(int64_t tab, int64_t section, int64_t index);
  // Carries out one effect that on-show queued.
  void carry_out(const Json& effect);

  Host& host_;
  Json model_;
  int64_t selected_tab_ = 0;
};

// Draws both tabs: the tab bar, then each tab's sections.
void draw_library(Out& out, const LibraryView& view);

// One line of badges: "SOLVED 1  NO HINTS 100%", or "none yet".
std::string badge_line(const Out& out, const std::vector<Json>& badges);

// The first puzzle item of the puzzles tab, or null when it lists none.
Json first_puzzle_item(const LibraryView& view);

}  // namespace qz::demo

#endif  // QZ_TOOLS_DEMO_LIBRARY_H_
