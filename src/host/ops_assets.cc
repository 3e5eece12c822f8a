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
  r.bind("assets.text", read_as<&text, Given, const Value&, const Value&>, "term", "count", "style")
      .doc("a shown text: translated, made plural by a count, in a style (upper)")
      .arg("term", "text")
      .arg("count", "number")
      .arg("style", "text")
      .blames("expected string TERM", "term")
      .blames("expected number COUNT", "count")
      .blames("expected string STYLE", "style")
      .blames("unknown style", "style");
  r.bind("assets.translate", translate, "term")
      .doc("a term translated to the device language");
  r.bind("assets.pluralize", pluralize, "text", "count")
      .doc("a text made plural by a count");
  r.bind("assets.stylize", stylize, "text", "style")
      .doc("a text in a style: upper")
      .blames("unknown style", "style");
  r.bind("assets.app-guide-file", app_guide_file)
      .doc("the guide document's file name");
  r.bind("assets.icon", icon, "concept")
      .doc("the platform's icon name of a concept, or null");
  r.bind("assets.color", color, "name")
      .doc("a palette colour as 24-bit RGB, or null");
  r.bind("assets.artwork", artwork, "name")
      .doc("the platform's artwork name");
  r.bind("assets.artwork-shorthand", artwork_shorthand, "shorthand")
      .doc("the artwork name of a shorthand such as light-bulb")
      .blames("unknown artwork", "shorthand");
  r.bind("assets.app", app, "app", "edition", "key")
      .doc(
          "a field of the app table (title, subtitle, artwork, store-id, store-link, fallback-store-link), or the "
          "whole record without a key");
}

}  // namespace qz::host
