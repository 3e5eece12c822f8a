// Update records, items, sections, tabs, title-bar items and dialogs.
//
// Each builder fills its kind's shape (screens/protocol_shapes.h), one value
// per field in the shape's order; optional fields not given, and optional
// lists that are empty, are left out. Required lists are kept even when
// empty.

#include "qz/protocol.h"
#include "screens/protocol_shapes.h"

namespace qz::protocol {

using namespace shape;

namespace update {

// The item updates take the section first, then the index and the count. The section updates have
// no such leading value, and because everything is an integer only the number of arguments is
// checked by the compiler.
Record reload_items(int64_t section, int64_t index, int64_t count) {
  return fill(kReloadItems, section, index, count);
}
Record reload_sections(int64_t index, int64_t count) { return fill(kReloadSections, index, count); }
Record remove_sections(int64_t index, int64_t count) { return fill(kRemoveSections, index, count); }
Record insert_sections(int64_t index, int64_t count) { return fill(kInsertSections, index, count); }
Record remove_items(int64_t section, int64_t index, int64_t count) {
  return fill(kRemoveItems, section, index, count);
}
Record insert_items(int64_t section, int64_t index, int64_t count) {
  return fill(kInsertItems, section, index, count);
}
Record rebind_section_header(int64_t index) { return fill(kRebindSectionHeader, index); }
Record toggle_item_hidden(int64_t section, int64_t item) { return fill(kToggleItemHidden, section, item); }

}  // namespace update

// The description is joined before head and tail are moved into the record; after the moves their
// contents could no longer be relied on. Head "3" and tail "of 5" give the description "3 of 5".
Record text_record(std::string head, std::string tail) {
  std::string description = head + " " + tail;
  return fill(kTextRecord, std::move(head), std::move(tail), std::move(description));
}

// Fills the kBackground shape, so the field names come from there and not from this builder's
// name.
Record tint(Value color, double opacity) { return fill(kBackground, std::move(color), opacity); }

namespace item {

Record puzzle(Puzzle p) {
  // Starts absent and becomes a nested record only if the puzzle has a difficulty. Otherwise the
  // field is left out, rather than sent as a record with nothing in it.
  Value difficulty;
  if (p.difficulty)
    difficulty = fill(kDifficulty, std::move(p.difficulty->text), std::move(p.difficulty->description),
                      std::move(p.difficulty->color));
  // The artwork record is built for each puzzle, unlike the difficulty. The puzzle is taken by
  // value, so its parts can be moved out, each from a different member and thus in any order.
  return fill(kPuzzle, p.puzzle_id, std::move(p.title), std::move(p.description), p.opacity,
              fill(kPuzzleArtwork, std::move(p.artwork.asset), std::move(p.artwork.secondary_asset),
                   p.artwork.opacity),
              std::move(difficulty), std::move(p.story), std::move(p.volume), std::move(p.publisher),
              std::move(p.status), p.selected, std::move(p.result), std::move(p.effects));
}

Record badge(std::string artwork, std::string value, std::string title, double opacity,
             bool horizontal, std::string description) {
  return fill(kBadge, std::move(artwork), std::move(value), std::move(title), opacity, horizontal,
              std::move(description));
}

// The two booleans are adjacent, so swapping them would compile: enabled comes first, then
// selected.
Record radio_option(std::string title, bool enabled, bool selected, List effects) {
  return fill(kRadioOption, std::move(title), enabled, selected, std::move(effects));
}

Record radio(List options) { return fill(kRadio, std::move(options)); }

// The effects go third, before enabled, opacity and separator. Values must follow the shape's
// order, whatever the order of the members in Toggle.
Record toggle(Toggle t) {
  return fill(kToggle, std::move(t.title), t.on, std::move(t.effects), t.enabled, t.opacity, t.separator);
}

Record promotion(std::string title, std::string subtitle, std::string artwork, double opacity,
                 List effects) {
  return fill(kPromotion, std::move(title), std::move(subtitle), std::move(artwork), opacity, std::move(effects));
}

// The action's title, color and opacity form a nested record, while the effects are a field of the
// banner itself.
Record banner(Banner b) {
  return fill(kBanner, std::move(b.title), std::move(b.subtitle), b.opacity, std::move(b.background),
              fill(kBannerAction, std::move(b.action_title), std::move(b.action_color), b.action_opacity),
              std::move(b.effects));
}

Record label(std::string text) { return fill(kLabel, std::move(text)); }

// Shares kButton with button() below. A menu button fills the first two fields, the text and the
// icon record, and leaves the third and fourth absent; the effects come last in both.
Record menu_button(std::string text, Value icon_name, Value icon_color, List effects) {
  return fill(kButton, std::move(text), fill(kIcon, std::move(icon_name), std::move(icon_color)), Value(), Value(),
              std::move(effects));
}

// The reverse of menu_button(): the first two fields are absent, and the title and a nested color
// record take the third and fourth places. A change to kButton's fields must be matched in both
// builders.
Record button(std::string title, Value foreground, Value background, List effects) {
  return fill(kButton, Value(), Value(), std::move(title),
              fill(kButtonColor, std::move(foreground), std::move(background)), std::move(effects));
}

// The color is nested two levels deep: one record holds a fill record and a gradient record. It is
// built first and then moved in as the first field.
Record flexible_quote(FlexibleQuote q) {
  Record color = fill(kQuoteColor, fill(kQuoteFill, std::move(q.fill), std::move(q.shadow)),
                      fill(kGradient, std::move(q.gradient_from), std::move(q.gradient_to)));
  return fill(kFlexibleQuote, std::move(color), std::move(q.text), std::move(q.source));
}

Record flexible_artwork(std::string asset, std::optional<std::string> title) {
  return fill(kFlexibleArtwork, std::move(asset), std::move(title));
}

// The text arrives as a finished record, not a string, and is nested as it is. The artwork is
// built here from its three parts.
Record result(ResultArtwork artwork, Record text, bool separator, bool hidden) {
  return fill(kResult,
              fill(kResultArtwork, std::move(artwork.name), std::move(artwork.description), artwork.gray_scale),
              std::move(text), separator, hidden);
}

namespace {
Record badge_picture(BadgeArtwork b) { return fill(kBadgeArtwork, std::move(b.name), b.gray_scale); }
}  // namespace

// The back picture goes before the front one, and one description covers both. The top and bottom
// texts are likewise paired in a record of their own.
Record compound_result(CompoundResult c) {
  return fill(kCompoundResult, fill(kCompoundText, std::move(c.top), std::move(c.bottom)),
              fill(kCompoundArtwork, badge_picture(std::move(c.back)), badge_picture(std::move(c.front)),
                   std::move(c.description)),
              c.separator, c.hidden);
}

Record zero_space() { return fill(kZeroSpace); }
Record flexible_space() { return fill(kFlexibleSpace); }

Record theme_row(std::string title, bool selected, List effects) {
  return fill(kThemeItem, std::move(title), selected, std::move(effects));
}

}  // namespace item

namespace section {

Record header(Header h) {
  return fill(kHeader, std::move(h.title), std::move(h.subtitle), h.opacity, std::move(h.trailer),
              std::move(h.effects), std::move(h.description));
}

Record trailer(std::string text, Value color) { return fill(kTrailer, std::move(text), std::move(color)); }

// The section's kind is an ordinary value supplied by the caller as the first field, so one shape
// serves sections of different kinds.
Record make(Section s) {
  return fill(kSection, std::move(s.kind), s.items, s.rows, std::move(s.item_width), s.paging, std::move(s.header),
              std::move(s.background));
}

// Uses a separate shape that has just the item count, so the layout fields of make() needn't be
// passed as absent values.
Record items_only(int64_t items) { return fill(kCongratsSection, items); }

}  // namespace section

// The number gets no field of its own: it travels only as the argument of the callback in the
// effects. Tab 2 thus carries a "select-tab" callback with the arguments [2].
Record tab(std::string title, Value icon, int64_t number) {
  return fill(kTab, std::move(title), std::move(icon), List{effect::callback("select-tab", List{number})});
}

namespace title_bar {

Record item(Item i) {
  return fill(kTitleBarItem, std::move(i.title), i.show_title, i.enabled, i.prominent, std::move(i.description),
              std::move(i.color), std::move(i.effects));
}

// Fills the same seven fields as item() above. The five absent values keep the effects in seventh
// place; their fields are left out, which isn't the same as sending false for them.
Record button(std::string title, List effects) {
  return fill(kTitleBarItem, std::move(title), Value(), Value(), Value(), Value(), Value(), std::move(effects));
}

}  // namespace title_bar

// All four values are strings, so the compiler can't catch a swap: the confirm title must come
// before the cancel title.
Record confirmation_dialog(std::string title, std::string message, std::string confirm_button_title,
                           std::string cancel_button_title) {
  return fill(kDialog, std::move(title), std::move(message), std::move(confirm_button_title),
              std::move(cancel_button_title));
}

}  // namespace qz::protocol
