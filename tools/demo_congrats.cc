// The congratulations screen as the demo host draws it: one line per row
// that takes room, badges in colour when earned.

#include "demo_screens.h"

namespace qz::demo {
namespace {

// "05:00 Solving Time".
std::string text_record(const Json& text) { return text_of(text, "head") + " " + text_of(text, "tail"); }

// An artwork badge: its description when earned, "(not earned)" in grey.
std::string badge(const Out& out, const Json& artwork) {
  // An absent, non-string or empty description all read as "", so the description alone decides
  // between the two forms.
  std::string description = text_of(artwork, "description");
  if (description.empty()) return out.paint(Ink::quiet, "(no badge)");
  return out.paint(Ink::good, "badge: " + description);
}

// Picks the drawn form by the item's kind. Strings read through text_of may be missing and show as
// empty, while a result without its "text" or "artwork" makes field() throw RoadError, which ends
// the drawing.
std::string row_line(const Out& out, const Json& item) {
  std::string kind = text_of(item, "kind");
  if (kind == "toggle") return std::string(item.value("on", false) ? "[x] " : "[ ] ") + text_of(item, "title");
  if (kind == "flexible-quote")
    return "\"" + clip(text_of(item, "text"), 48) + "\"  " + out.paint(Ink::quiet, text_of(item, "source"));
  if (kind == "flexible-artwork")
    return "(artwork " + text_of(item, "asset") + ")  " + out.paint(Ink::heading, text_of(item, "title"));
  if (kind == "result")
    return pad(text_record(field(item, "text")), 40) + "  " + badge(out, field(item, "artwork"));
  if (kind == "compound-result") {
    const Json& text = field(item, "text");
    return pad(text_record(field(text, "top")) + ", " + text_record(field(text, "bottom")), 40) + "  " +
           badge(out, field(item, "artwork"));
  }
  if (kind == "button") return "[ " + text_of(item, "title") + " ]";
  // A kind not named above also ends here, and draw_congrats then prints no line for it.
  return "";  // the spaces take no line here
}

}  // namespace

Json draw_congrats(Out& out, Host& host, const Json& congrats) {
  out.line("   Congratulations screen:");
  Json primary;
  std::string buttons;
  int64_t sections = host.call("congrats.count-sections", {congrats}).get<int64_t>();
  for (int64_t s = 0; s < sections; ++s) {
    int64_t rows = field(host.call("congrats.section", {congrats, s}), "items").get<int64_t>();
    for (int64_t r = 0; r < rows; ++r) {
      Json item = host.call("congrats.item", {congrats, s, r});
      // Tested before the kind, so a hidden button is neither drawn nor returned.
      if (item.value("hidden", false)) continue;
      if (text_of(item, "kind") == "button") {
        buttons += (buttons.empty() ? "" : "  ") + row_line(out, item);
        // Each visible button replaces the one before: with two, both are drawn and the second is
        // returned.
        primary = item;
        continue;
      }
      if (std::string line = row_line(out, item); !line.empty()) out.line("     " + line);
    }
  }
  out.line("     " + buttons);
  // Still null only when no visible button came up; the other rows are already printed by then.
  if (primary.is_null()) throw RoadError("the congratulations screen has no button");
  return primary;
}

}  // namespace qz::demo
