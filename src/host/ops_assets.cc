// Host operations of the assets module: texts, icons, colours, artwork
// names and app metadata.
//
// Optional arguments are null or left out. Values of the wrong kind for an
// icon, colour or artwork name answer the boundary's argument errors; text's
// own checks answer the module's messages ("expected number COUNT: text").
// The three steps of text (translate, pluralize, stylize) are reachable on
// their own, with the boundary's argument checks.

#include "host/binder.h"
#include "qz/assets.h"

namespace qz::host {

void register_assets_ops(Registry& r) {
  using namespace assets;
  // text checks its own arguments; the boundary only requires the term.
  r.bind("assets.text", read_as<&text, Given, const Value&, const Value&>, "term", "count", "style");
  r.bind("assets.translate", translate, "term");
  r.bind("assets.pluralize", pluralize, "text", "count");
  r.bind("assets.stylize", stylize, "text", "style");
  r.bind("assets.app-guide-file", app_guide_file);
  r.bind("assets.icon", icon, "concept");
  r.bind("assets.color", color, "name");
  r.bind("assets.artwork", artwork, "name");
  r.bind("assets.artwork-shorthand", artwork_shorthand, "shorthand");
  r.bind("assets.app", app, "app", "edition", "key");
}

}  // namespace qz::host
