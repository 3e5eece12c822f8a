// Host operations of the manifest module.
//
// The manifest object crosses as a plain record ({content, parsed-content});
// diff and replace take it back in that form and trust only its content.

#include "host/binder.h"
#include "qz/manifest.h"

namespace qz::host {

// A manifest argument: its record, parsed again from its content.
template <>
struct ArgReader<manifest::Manifest> {
  using Stored = manifest::Manifest;
  static Stored read(Args& a, size_t i, std::string_view name) {
    return manifest::from_record(a.record(i, name), a.prefix(name));
  }
  static const Stored& pass(const Stored& s) { return s; }
};

void register_manifest_ops(Registry& r) {
  using manifest::Manifest;
  // The name depends on the app alone; the manifest is only checked.
  r.bind("manifest.file", read_as<&manifest::file_name, Ignored<Record>>, "manifest");
  r.bind("manifest.new", manifest::make, "content");
  r.bind("manifest.diff", [](const Manifest& m) { return manifest::diff(m); }, "manifest");
  r.bind("manifest.replace", manifest::replace, "manifest");
}

}  // namespace qz::host
