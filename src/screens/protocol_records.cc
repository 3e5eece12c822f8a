// Update records, items, sections, tabs, title-bar items and dialogs.
//
// Each builder makes exactly the fields of its record kind, in the order the
// kind lists them; optional fields not given, and optional lists that are
// empty, are left out. Required lists are kept even when empty.

#include "qz/protocol.h"
#include "screens/protocol_detail.h"

namespace qz::protocol {
namespace {

using detail::kind;
using detail::nonempty;

Record span_of(std::string_view name, int64_t index, int64_t count) {
  return kind(name).set("index", index).set("count", count);
}

Record rows_of(std::string_view name, int64_t section, int64_t index, int64_t count) {
  return kind(name).set("section", section).set("index", index).set("count", count);
}

}  // namespace

namespace update {

Record reload_items(int64_t section, int64_t index, int64_t count) {
  return rows_of("reload-items", section, index, count);
}
Record reload_sections(int64_t index, int64_t count) { return span_of("reload-sections", index, count); }
Record remove_sections(int64_t index, int64_t count) { return span_of("remove-sections", index, count); }
Record insert_sections(int64_t index, int64_t count) { return span_of("insert-sections", index, count); }
Record remove_items(int64_t section, int64_t index, int64_t count) {
  return rows_of("remove-items", section, index, count);
}
Record insert_items(int64_t section, int64_t index, int64_t count) {
  return rows_of("insert-items", section, index, count);
}
Record rebind_section_header(int64_t index) { return kind("rebind-section-header").set("index", index); }
Record toggle_item_hidden(int64_t section, int64_t item) {
  return kind("toggle-item-hidden").set("section", section).set("item", item);
}

}  // namespace update

Record text_record(std::string head, std::string tail) {
  std::string description = head + " " + tail;
  return Record{{"head", std::move(head)}, {"tail", std::move(tail)}, {"description", std::move(description)}};
}

Record tint(Value color, double opacity) {
  return Record{{"color", std::move(color)}, {"opacity", opacity}};
}

namespace item {

Record puzzle(Puzzle p) {
  Record artwork{{"asset", std::move(p.artwork.asset)},
                 {"secondary-asset", std::move(p.artwork.secondary_asset)},
                 {"opacity", p.artwork.opacity}};
  Value difficulty;
  if (p.difficulty)
    difficulty = Record{{"text", std::move(p.difficulty->text)},
                        {"description", std::move(p.difficulty->description)},
                        {"color", std::move(p.difficulty->color)}};
  // Built in place and returned whole: a chain of set() on the temporary
  // would hand back a reference, and the record would be copied.
  Record r = kind("puzzle");
  r.set("puzzle-id", p.puzzle_id)
      .set("title", std::move(p.title))
      .set("description", std::move(p.description))
      .set("opacity", p.opacity)
      .set("artwork", std::move(artwork))
      .set("difficulty", std::move(difficulty))
      .set("story", std::move(p.story))
      .set("volume", std::move(p.volume))
      .set("publisher", std::move(p.publisher))
      .set("status", std::move(p.status))
      .set("selected", p.selected)
      .set("result", std::move(p.result))
      .set("effects", nonempty(std::move(p.effects)));
  return r;
}

Record badge(std::string artwork, std::string value, std::string title, double opacity,
             bool horizontal, std::string description) {
  return kind("badge")
      .set("artwork", std::move(artwork))
      .set("value", std::move(value))
      .set("title", std::move(title))
      .set("opacity", opacity)
      .set("horizontal", horizontal)
      .set("description", std::move(description));
}

Record radio_option(std::string title, bool enabled, bool selected, List effects) {
  return Record{{"title", std::move(title)},
                {"enabled", enabled},
                {"selected", selected},
                {"effects", std::move(effects)}};
}

Record radio(List options) { return kind("radio").set("options", std::move(options)); }

Record toggle(Toggle t) {
  return kind("toggle")
      .set("title", std::move(t.title))
      .set("on", t.on)
      .set("effects", nonempty(std::move(t.effects)))
      .set("enabled", t.enabled)
      .set("opacity", t.opacity)
      .set("separator", t.separator);
}

Record promotion(std::string title, std::string subtitle, std::string artwork, double opacity,
                 List effects) {
  return kind("promotion")
      .set("title", std::move(title))
      .set("subtitle", std::move(subtitle))
      .set("artwork", std::move(artwork))
      .set("opacity", opacity)
      .set("effects", std::move(effects));
}

Record banner(Banner b) {
  Record action{{"title", std::move(b.action_title)},
                {"color", std::move(b.action_color)},
                {"opacity", b.action_opacity}};
  return kind("banner")
      .set("title", std::move(b.title))
      .set("subtitle", std::move(b.subtitle))
      .set("opacity", b.opacity)
      .set("background", std::move(b.background))
      .set("action", std::move(action))
      .set("effects", std::move(b.effects));
}

Record label(std::string text) { return kind("label").set("text", std::move(text)); }

Record menu_button(std::string text, Value icon_name, Value icon_color, List effects) {
  Record icon{{"name", std::move(icon_name)}, {"color", std::move(icon_color)}};
  return kind("button")
      .set("text", std::move(text))
      .set("icon", std::move(icon))
      .set("effects", std::move(effects));
}

Record button(std::string title, Value foreground, Value background, List effects) {
  Record color{{"foreground", std::move(foreground)}, {"background", std::move(background)}};
  return kind("button")
      .set("title", std::move(title))
      .set("color", std::move(color))
      .set("effects", std::move(effects));
}

Record flexible_quote(FlexibleQuote q) {
  Record foreground{{"fill", std::move(q.fill)}, {"shadow", std::move(q.shadow)}};
  Record background{{"from", std::move(q.gradient_from)}, {"to", std::move(q.gradient_to)}};
  Record color{{"foreground", std::move(foreground)}, {"background", std::move(background)}};
  return kind("flexible-quote")
      .set("color", std::move(color))
      .set("text", std::move(q.text))
      .set("source", std::move(q.source));
}

Record flexible_artwork(std::string asset, std::optional<std::string> title) {
  return kind("flexible-artwork").set("asset", std::move(asset)).set("title", std::move(title));
}

Record result(ResultArtwork artwork, Record text, bool separator, bool hidden) {
  Record picture{{"name", std::move(artwork.name)},
                 {"description", std::move(artwork.description)},
                 {"gray-scale", artwork.gray_scale}};
  return kind("result")
      .set("artwork", std::move(picture))
      .set("text", std::move(text))
      .set("separator", separator)
      .set("hidden", hidden);
}

namespace {
Record badge_picture(BadgeArtwork b) {
  return Record{{"name", std::move(b.name)}, {"gray-scale", b.gray_scale}};
}
}  // namespace

Record compound_result(CompoundResult c) {
  Record text{{"top", std::move(c.top)}, {"bottom", std::move(c.bottom)}};
  Record artwork{{"back", badge_picture(std::move(c.back))},
                 {"front", badge_picture(std::move(c.front))},
                 {"description", std::move(c.description)}};
  return kind("compound-result")
      .set("text", std::move(text))
      .set("artwork", std::move(artwork))
      .set("separator", c.separator)
      .set("hidden", c.hidden);
}

Record zero_space() { return kind("zero-space"); }
Record flexible_space() { return kind("flexible-space"); }

Record theme_row(std::string title, bool selected, List effects) {
  return Record{{"title", std::move(title)}, {"selected", selected}, {"effects", nonempty(std::move(effects))}};
}

}  // namespace item

namespace section {

Record header(Header h) {
  return Record{{"title", std::move(h.title)},
                {"subtitle", std::move(h.subtitle)},
                {"opacity", h.opacity},
                {"trailer", std::move(h.trailer)},
                {"effects", nonempty(std::move(h.effects))},
                {"description", std::move(h.description)}};
}

Record trailer(std::string text, Value color) {
  return Record{{"text", std::move(text)}, {"color", std::move(color)}};
}

Record make(Section s) {
  return kind(s.kind)
      .set("items", s.items)
      .set("rows", s.rows)
      .set("item-width", std::move(s.item_width))
      .set("paging", s.paging)
      .set("header", std::move(s.header))
      .set("background", std::move(s.background));
}

Record items_only(int64_t items) { return Record{{"items", items}}; }

}  // namespace section

Record tab(std::string title, Value icon, int64_t number) {
  return Record{{"title", std::move(title)},
                {"icon", std::move(icon)},
                {"effects", List{effect::callback("select-tab", List{number})}}};
}

namespace title_bar {

Record item(Item i) {
  return Record{{"title", std::move(i.title)},
                {"show-title", i.show_title},
                {"enabled", i.enabled},
                {"prominent", i.prominent},
                {"description", std::move(i.description)},
                {"color", std::move(i.color)},
                {"effects", nonempty(std::move(i.effects))}};
}

Record button(std::string title, List effects) {
  return Record{{"title", std::move(title)}, {"effects", nonempty(std::move(effects))}};
}

}  // namespace title_bar

Record confirmation_dialog(std::string title, std::string message, std::string confirm_button_title,
                           std::string cancel_button_title) {
  return Record{{"title", std::move(title)},
                {"message", std::move(message)},
                {"confirm-button-title", std::move(confirm_button_title)},
                {"cancel-button-title", std::move(cancel_button_title)}};
}

}  // namespace qz::protocol
