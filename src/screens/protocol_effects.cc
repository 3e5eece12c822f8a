// Effects: the records that ask the host to act.
//
// Each builder fills its kind's shape (screens/protocol_shapes.h), one value
// per field in the shape's order; optional fields not given, and optional
// lists that are empty, are left out.

#include "qz/protocol.h"
#include "screens/protocol_shapes.h"

namespace qz::protocol::effect {

using namespace shape;

// The function is given by name, with its arguments as a list. Whether an empty argument list
// stays in the record depends on the optional flag of that field in kCallback.
Record callback(std::string function, List arguments) {
  return fill(kCallback, std::move(function), std::move(arguments));
}

// Calling fill() with no values compiles only for a shape without fields, so giving such a shape a
// field forces its builder here to change too.
Record dismiss() { return fill(kDismiss); }
Record check_progress() { return fill(kCheckProgress); }
Record erase_mistakes() { return fill(kEraseMistakes); }
Record suggest_move() { return fill(kSuggestMove); }
Record show_gameplay(int64_t puzzle_id) { return fill(kShowGameplay, puzzle_id); }
Record show_congrats(int64_t puzzle_id) { return fill(kShowCongrats, puzzle_id); }
Record play_next_puzzle() { return fill(kPlayNextPuzzle); }

// The button and the switch are nested records, each filled from its own shape. The moves out of
// dialog_switch take different members, so the order in which the arguments are evaluated doesn't
// matter.
Record show_dialog(std::string title, std::string artwork, std::string text,
                   std::string button_title, DialogSwitch dialog_switch) {
  return fill(kShowDialog, std::move(title), std::move(artwork), std::move(text),
              fill(kDialogButton, std::move(button_title)),
              fill(kDialogSwitch, std::move(dialog_switch.title), dialog_switch.on, std::move(dialog_switch.effects)));
}

Record show_web_view(std::string file) { return fill(kShowWebView, std::move(file)); }
Record show_tab(int64_t tab) { return fill(kShowTab, tab); }
// All three values are integers, so swapping two of them would still compile. They must follow the
// field order of the shape.
Record scroll_to_section(int64_t tab, int64_t layer, int64_t index) {
  return fill(kScrollToSection, tab, layer, index);
}
Record recreate_sections(int64_t tab, int64_t layer) { return fill(kRecreateSections, tab, layer); }

// When animated isn't given its field is left out, while an explicit false is kept, so a host can
// tell the two apart.
Record perform_updates(int64_t tab, int64_t layer, List updates, std::optional<bool> animated) {
  return fill(kPerformUpdates, tab, layer, std::move(updates), animated);
}

// The absent values hold the places of tab, layer and animated, because fill() matches values to
// fields by position and needs all four. The record then carries the updates without those fields.
Record perform_updates(List updates) { return fill(kPerformUpdates, Value(), Value(), std::move(updates), Value()); }

Record reload_title_bar(int64_t tab, int64_t layer, std::optional<std::string> title) {
  return fill(kReloadTitleBar, tab, layer, std::move(title));
}

// The layer is fixed at 2 and callers can't choose it: push_layer(1, "X") fills the fields with 1,
// 2 and "X".
Record push_layer(int64_t tab, std::string title) { return fill(kPushLayer, tab, 2, std::move(title)); }
Record pop_layer(int64_t tab) { return fill(kPopLayer, tab); }
Record begin_selecting(int64_t tab, int64_t layer) { return fill(kBeginSelecting, tab, layer); }
Record end_selecting(int64_t tab, int64_t layer) { return fill(kEndSelecting, tab, layer); }
Record select_all(int64_t tab, int64_t layer) { return fill(kSelectAll, tab, layer); }
Record deselect_all(int64_t tab, int64_t layer) { return fill(kDeselectAll, tab, layer); }
Record set_tab_bar_hidden(bool hidden) { return fill(kSetTabBarHidden, hidden); }
Record request_app_review() { return fill(kRequestAppReview); }

// Without a fallback the second field is left out. An empty string would be kept, since fill()
// drops only empty lists.
Record browse(std::string url, std::optional<std::string> fallback_url) {
  return fill(kBrowse, std::move(url), std::move(fallback_url));
}

Record sync_updated_puzzle(int64_t id) { return fill(kSyncUpdatedPuzzle, id); }
Record sync_cleared_puzzle(int64_t id) { return fill(kSyncClearedPuzzle, id); }
// This builder and set_theme take the same argument and differ only in the shape they fill, so the
// choice of builder decides which effect the host gets.
Record use_theme(std::string variant) { return fill(kUseTheme, std::move(variant)); }
Record set_theme(std::string variant) { return fill(kSetTheme, std::move(variant)); }
Record reload_item_views() { return fill(kReloadItemViews); }

}  // namespace qz::protocol::effect
