// Draws the library screen: the tab bar, then each tab's sections, one or
// two lines per section.

#include <string>

#include "demo_library.h"

namespace qz::demo {
namespace {

// Turns an already read LibraryView into indented text lines on an Out, without calling the host.
// draw_library writes the tab bar, then hands each section to draw_section, which picks a layout
// by the record's "kind" and fills it from the small string helpers. Text is clipped before it is
// painted, because colour escapes would count towards its width.
constexpr size_t kWidth = 76;  // longest line a section draws

std::string join(const std::vector<std::string>& parts, const std::string& separator) {
  std::string out;
  // The separator depends on whether anything has been written yet, not on the index, so leading
  // empty parts leave no gap: {"", "a"} gives "a".
  for (const std::string& p : parts) out += (out.empty() ? "" : separator) + p;
  return out;
}

std::string header_line(const Out& out, const Json& header) {
  std::string line = text_of(header, "title");
  // A trailer without a "color" passes a null Json, which paint_rgb answers with the unpainted
  // text.
  if (auto trailer = header.find("trailer"); trailer != header.end())
    line += " " + out.paint_rgb(trailer->value("color", Json()), text_of(*trailer, "text"));
  if (std::string subtitle = text_of(header, "subtitle"); !subtitle.empty()) line += "  (" + subtitle + ")";
  return line;
}

std::string puzzle_line(const Out& out, const Json& item) {
  // Only the description is clipped, to 66 code points; the marker and the status come on top of
  // that.
  std::string line = "> " + clip(text_of(item, "description"), kWidth - 10);
  if (std::string status = text_of(item, "status"); !status.empty()) line += "  " + out.paint(Ink::good, status);
  return line;
}

// A toggle or a radio option: "[x] English Puzzles", "(*) By Difficulty".
std::string choice(const Json& option, bool radio) {
  // Radio options keep their state under "selected", toggles under "on"; a missing key counts as
  // off.
  bool on = option.value(radio ? "selected" : "on", false);
  return std::string(radio ? (on ? "(*) " : "( ) ") : (on ? "[x] " : "[ ] ")) + text_of(option, "title");
}

// A kind that matches no branch draws nothing, so a new kind of section stays invisible until it
// gets a branch here.
void draw_section(Out& out, const SectionView& s) {
  const Json& record = s.record;
  std::string kind = text_of(record, "kind");
  Json header = record.value("header", Json::object());
  if (kind == "badges") {
    out.line("     Badges: " + badge_line(out, s.items));
  } else if (kind == "perspectives") {
    std::vector<std::string> options;
    // The options of all items are flattened into one row, so the grouping by item is not shown.
    for (const Json& item : s.items)
      for (const Json& o : item.value("options", Json::array())) options.push_back(choice(o, true));
    out.line("     View: " + join(options, "  "));
  } else if (kind == "about") {
    std::string line = text_of(header, "title") + ", " + text_of(header, "subtitle");
    for (const Json& banner : s.items)
      line += "  |  " + text_of(banner, "title") + " [" + text_of(banner.value("action", Json::object()), "title") + "]";
    out.line("     " + line);
  } else if (kind == "puzzles") {
    out.line("     " + header_line(out, header));
    for (const Json& item : s.items) out.line("       " + puzzle_line(out, item));
  } else if (kind == "languages") {
    std::vector<std::string> toggles;
    for (const Json& item : s.items) toggles.push_back(choice(item, false));
    out.line("     " + join(toggles, "  "));
  } else if (kind == "promotions") {
    std::vector<std::string> games;
    for (const Json& item : s.items) games.push_back(text_of(item, "title"));
    out.line("     " + text_of(header, "title") + ": " + clip(join(games, ", "), kWidth - 30));
  }
}

}  // namespace

// Outside the unnamed namespace because solve() in demo_road.cc also calls it, for the badges
// before and after the award.
std::string badge_line(const Out& out, const std::vector<Json>& badges) {
  if (badges.empty()) return out.paint(Ink::quiet, "none yet");
  std::vector<std::string> parts;
  for (const Json& b : badges) parts.push_back(out.paint(Ink::good, text_of(b, "title") + " " + text_of(b, "value")));
  return join(parts, "  ");
}

void draw_library(Out& out, const LibraryView& view) {
  std::vector<std::string> tabs;
  for (size_t t = 0; t < view.tabs.size(); ++t) {
    std::string title = text_of(view.tabs[t].record, "title");
    tabs.push_back(static_cast<int>(t) == view.selected_tab ? "[" + title + "]" : title);
  }
  std::string buttons;
  // Only the selected tab's buttons are shown, though every tab's sections follow below. at()
  // throws when selected_tab is no valid index, which includes a view without tabs.
  for (const Json& item : view.tabs.at(static_cast<size_t>(view.selected_tab)).title_bar)
    buttons += " [" + text_of(item, "title") + "]";
  out.line("   Tab bar: " + join(tabs, "  ") + (buttons.empty() ? "" : "      Title bar:" + buttons));
  for (const TabView& tab : view.tabs) {
    out.line("   " + text_of(tab.record, "title") + ":");
    for (const SectionView& s : tab.sections) draw_section(out, s);
  }
}

Json first_puzzle_item(const LibraryView& view) {
  for (const SectionView& s : view.tabs.at(0).sections)
    if (text_of(s.record, "kind") == "puzzles" && !s.items.empty()) return s.items.front();
  // Becomes a null Json, which touch_first_puzzle tests for; puzzle sections without items are
  // passed over before it comes to this.
  return nullptr;
}

}  // namespace qz::demo
