// Host operations of the assets module: texts, icons, colours, artwork
// names and app metadata.
//
// Optional arguments are null or left out. Values of the wrong kind for an
// icon, colour or artwork name answer the boundary's argument errors; text's
// own checks answer the module's messages ("expected number COUNT: text").
// The three steps of text (translate, pluralize, stylize) are reachable on
// their own, with the boundary's argument checks.

#include "host/registry.h"
#include "qz/assets.h"

namespace qz::host {

void register_assets_ops(Registry& r) {
  r.add("assets.text", [](Args& a) -> Value {
    return assets::text(a.required(0, "term"), a.at(1), a.at(2));
  });
  r.add("assets.translate", [](Args& a) -> Value { return assets::translate(a.text(0, "term")); });
  r.add("assets.pluralize", [](Args& a) -> Value {
    return assets::pluralize(a.text(0, "text"), a.number(1, "count"));
  });
  r.add("assets.stylize", [](Args& a) -> Value {
    return assets::stylize(a.text(0, "text"), a.text(1, "style"));
  });
  r.add("assets.app-guide-file", [](Args&) -> Value { return assets::app_guide_file(); });
  r.add("assets.icon", [](Args& a) -> Value { return assets::icon(a.text(0, "concept")); });
  r.add("assets.color", [](Args& a) -> Value { return assets::color(a.text(0, "name")); });
  r.add("assets.artwork", [](Args& a) -> Value { return assets::artwork(a.text(0, "name")); });
  r.add("assets.artwork-shorthand",
        [](Args& a) -> Value { return assets::artwork_shorthand(a.text(0, "shorthand")); });
  r.add("assets.app", [](Args& a) -> Value {
    return assets::app(a.optional_text(0, "app"), a.optional_text(1, "edition"), a.optional_text(2, "key"));
  });
}

}  // namespace qz::host
