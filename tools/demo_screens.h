// The demo host's smaller screens: gameplay (title, story dialog, quote
// grid), the hint menu and the congratulations screen. Each drawer reads
// its model's records through the host session and draws them in a few
// lines.

#ifndef QZ_TOOLS_DEMO_SCREENS_H_
#define QZ_TOOLS_DEMO_SCREENS_H_

#include <string>
#include <vector>

#include "demo_host.h"
#include "demo_out.h"

namespace qz::demo {

// How the host answers a dialog that gameplay shows while it drains.
enum class StorySwitch { leave, flip };

// Presents the gameplay screen of the model's puzzle: the title, the
// clue-list message and the guide button; then on-show, carrying out every
// queued effect (a story dialog is drawn, and with StorySwitch::flip its
// switch is flipped).
// Answers whether a story dialog was shown.
bool present_gameplay(Out& out, Host& host, const Json& gameplay, StorySwitch story);

// The quotation as written into the grid, broken into rows of cells.
void draw_quote_grid(Out& out, const std::string& grid_quote);

// The hint menu's rows. Answers the effects of the row whose last effect
// is `kind` ("suggest-move"), or an empty list.
Json draw_hint_menu(Out& out, Host& host, const Json& hint, const std::string& kind, bool compact);

// The congratulations screen's rows; answers the primary button's record.
Json draw_congrats(Out& out, Host& host, const Json& congrats);

// A dialog record ("show-dialog" effect or no-board-hint dialog) in a box.
void draw_dialog(Out& out, const std::string& title, const std::string& text, const std::string& controls);

// Wraps `text` into lines of at most `width` code points (at least 1), at
// blanks; a word longer than a line is broken into pieces of `width`.
std::vector<std::string> wrap(const std::string& text, size_t width);

}  // namespace qz::demo

#endif  // QZ_TOOLS_DEMO_SCREENS_H_
