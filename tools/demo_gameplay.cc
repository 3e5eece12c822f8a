// The gameplay screen and the hint menu as the demo host draws them.

#include <algorithm>
#include <sstream>
#include <vector>

#include "demo_screens.h"

namespace qz::demo {
namespace {

// Sets both line forms of the box, which must agree for the right edge to line up. After the
// indent a text line takes 2 + 62 + 2 = 66 columns, and an edge around w columns takes 3 + w + 1 +
// (61 - w) + 1 = 66.
constexpr size_t kDialogWidth = 64;
constexpr size_t kGridColumns = 16;

std::string effect_kinds(const Json& effects) {
  std::string out;
  for (const Json& e : effects) out += (out.empty() ? "" : ", ") + text_of(e, "kind");
  return out;
}

// Draws a "show-dialog" effect; with `flip`, flips its switch, carrying
// out the switch's effects on the gameplay model.
void show_dialog(Out& out, Host& host, const Json& gameplay, const Json& dialog, StorySwitch story) {
  // The switch is required: a dialog without one throws here, even when the story leaves it alone.
  const Json& control = field(dialog, "switch");
  bool on = control.value("on", false);
  std::string controls = std::string(on ? "[x] " : "[ ] ") + text_of(control, "title") + "   [" +
                         text_of(field(dialog, "button"), "title") + "]";
  draw_dialog(out, text_of(dialog, "title") + "  (artwork " + text_of(dialog, "artwork") + ")",
              text_of(dialog, "text"), controls);
  if (story != StorySwitch::flip) return;
  // Only callbacks are carried out; effects of other kinds are passed over.
  for (const Json& effect : control.value("effects", Json::array()))
    if (text_of(effect, "kind") == "callback") host.callback("gameplay", gameplay, effect);
  // The variable still holds the state before the flip, so true here means the switch has just
  // gone off.
  out.note(std::string("the player flips the switch ") + (on ? "off" : "on") +
           ": the story will " + (on ? "no longer open by itself" : "open by itself again"));
}

}  // namespace

std::vector<std::string> wrap(const std::string& text, size_t width) {
  // A width of 0 would leave the splitting loop below no columns to take per piece.
  width = std::max<size_t>(width, 1);
  std::vector<std::string> lines;
  std::istringstream words(text);
  std::string word, line;
  auto flush = [&] {
    if (!line.empty()) lines.push_back(line);
    line.clear();
  };
  while (words >> word) {
    // The 1 is the joining space: at width 10, "hello" and "world" need 5 + 1 + 5 = 11, so "world"
    // starts a new line.
    if (!line.empty() && width_of(line) + 1 + width_of(word) > width) flush();
    // Splits a word wider than a whole line. At width 4, "abcdefghij" gives the lines "abcd" and
    // "efgh", and "ij" stays in the word to begin a line that later words may join.
    for (; width_of(word) > width; word.erase(0, head(word, width).size())) {
      flush();
      lines.push_back(head(word, width));
    }
    line += (line.empty() ? "" : " ") + word;
  }
  flush();
  return lines;
}

void draw_dialog(Out& out, const std::string& title, const std::string& text, const std::string& controls) {
  // The title heads the box and the controls sit in its bottom edge.
  auto edge = [](const std::string& inside) {
    // The subtraction is unsigned, so text wider than 61 columns would wrap to a huge count. Both
    // callers therefore clip to 56 first, and at that width 5 dashes remain.
    return "   +- " + inside + " " + std::string(kDialogWidth - 3 - width_of(inside), '-') + "+";
  };
  out.line(edge(clip(title, kDialogWidth - 8)));
  for (const std::string& l : wrap(text, kDialogWidth - 2)) out.line("   | " + pad(l, kDialogWidth - 2) + " |");
  out.line(edge(clip(controls, kDialogWidth - 8)));
}

bool present_gameplay(Out& out, Host& host, const Json& gameplay, StorySwitch story) {
  bool dialog = false;
  std::string title = host.call("gameplay.title", {gameplay}).get<std::string>();
  Json guide = host.call("gameplay.guide-title-bar-button", {gameplay});
  out.line("   Title bar: " + out.paint(Ink::heading, title) + "   [" + text_of(guide, "title") + "] -> " +
           effect_kinds(guide.value("effects", Json::array())) + " " +
           text_of(guide.value("effects", Json::array()).at(0), "file"));
  Json message = host.call("gameplay.initial-clue-list-message", {gameplay});
  if (message.is_string()) out.line("   Clue list: " + message.get<std::string>());
  // Must come before the loop, since this call queues the effects that the loop takes out.
  host.call("gameplay.on-show", {gameplay});
  for (;;) {
    // Asks afresh each time until the answer is null, so an effect queued by a callback during the
    // loop is handled too.
    Json effect = host.call("gameplay.dequeue-pending-effect", {gameplay});
    if (effect.is_null()) break;
    std::string kind = text_of(effect, "kind");
    if (kind == "callback") {
      out.note("on-show queued " + text_of(effect, "function") + "; the host calls it back");
      host.callback("gameplay", gameplay, effect);
    } else if (kind == "show-dialog") {
      show_dialog(out, host, gameplay, effect, story);
      dialog = true;
    } else {
      throw RoadError("gameplay queued an effect the host does not know: " + effect.dump());
    }
  }
  return dialog;
}

void draw_quote_grid(Out& out, const std::string& grid_quote) {
  // One cell per character; a blank is a black cell.
  std::vector<std::string> cells;
  for (size_t i = 0; i < grid_quote.size();) {
    // Extends the cell over UTF-8 continuation bytes, those of the form 10xxxxxx. "É" is the bytes
    // C3 89, and 89 & C0 is 80, so both bytes make one cell.
    size_t len = 1;
    while (i + len < grid_quote.size() && (static_cast<unsigned char>(grid_quote[i + len]) & 0xC0) == 0x80) ++len;
    std::string c = grid_quote.substr(i, len);
    cells.push_back(c == " " ? out.paint(Ink::quiet, "#") : c);
    i += len;
  }
  // Counts cells, not bytes, because a painted cell may carry colour codes. 40 cells give rows of
  // 16, 16 and 8, and an empty quote draws nothing.
  for (size_t row = 0; row * kGridColumns < cells.size(); ++row) {
    std::string line = "     |";
    for (size_t c = row * kGridColumns; c < cells.size() && c < (row + 1) * kGridColumns; ++c) line += cells[c] + "|";
    out.line(line);
  }
}

Json draw_hint_menu(Out& out, Host& host, const Json& hint, const std::string& kind, bool compact) {
  int64_t count = host.call("hint.count-items", {hint}).get<int64_t>();
  Json chosen = Json::array();
  std::vector<std::string> rows;
  for (int64_t i = 0; i < count; ++i) {
    Json item = host.call("hint.item", {hint, i});
    if (text_of(item, "kind") == "label") {
      rows.push_back(text_of(item, "text"));
      continue;
    }
    Json effects = item.value("effects", Json::array());
    // An item's last effect decides the match, but its whole effect list is returned. A later
    // match replaces an earlier one, and without a match the caller gets an empty array. The empty
    // test must come first, as back() needs an element.
    if (!effects.empty() && text_of(effects.back(), "kind") == kind) chosen = effects;
    std::string icon = text_of(item.value("icon", Json::object()), "name");
    rows.push_back(compact ? "[" + text_of(item, "text") + "]"
                           : pad("[" + text_of(item, "text") + "]", 21) + " " +
                                 out.paint(Ink::quiet, "icon " + icon + ", touch: " + effect_kinds(effects)));
  }
  if (compact) {
    std::string line;
    for (const std::string& r : rows) line += (line.empty() ? "" : "  ") + r;
    out.line("   Hint menu: " + line);
  } else {
    out.line("   Hint menu:");
    for (const std::string& r : rows) out.line("     " + r);
  }
  return chosen;
}

}  // namespace qz::demo
