// Host operations of the manifest module.
//
// The manifest object crosses as a plain record ({content, parsed-content});
// diff and replace take it back in that form and trust only its content.

#include "host/registry.h"
#include "qz/manifest.h"

namespace qz::host {
namespace {

manifest::Manifest manifest_arg(Args& a) {
  return manifest::from_record(a.record(0, "manifest"), a.prefix("manifest"));
}

}  // namespace

void register_manifest_ops(Registry& r) {
  r.add("manifest.file", [](Args& a) -> Value {
    a.record(0, "manifest");
    return manifest::file_name();
  });
  r.add("manifest.new", [](Args& a) -> Value {
    return manifest::to_record(manifest::make(a.text(0, "content")));
  });
  r.add("manifest.diff", [](Args& a) -> Value {
    return manifest::to_record(manifest::diff(manifest_arg(a)));
  });
  r.add("manifest.replace", [](Args& a) -> Value {
    manifest::replace(manifest_arg(a));
    return Value();
  });
}

}  // namespace qz::host
