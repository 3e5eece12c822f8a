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
    const Record& record = a.record(i, name);
    try {
      return manifest::from_record(record, a.prefix(name));
    } catch (Error& e) {
      Args::blame(e, name, a.at(i));
      throw;
    }
  }
  static const Stored& pass(const Stored& s) { return s; }
  static ArgType arg_type() { return {"manifest"}; }
};

template <>
struct RecordName<manifest::Manifest> {
  static constexpr std::string_view name = "manifest";
};
template <>
struct RecordName<manifest::Diff> {
  static constexpr std::string_view name = "manifest-diff";
};

namespace {

using protocol::shape::Shape;

constexpr Shape<2> kManifest{"manifest", "a parsed manifest",
                             {{{"content", "text", "the manifest's text"},
                               {"parsed-content", "list<manifest-entry>", "its lines, in file order"}}}};
constexpr Shape<2> kManifestEntry{"manifest-entry", "a line of a manifest",
                                  {{{"hash", "text", "32 hexadecimal digits"}, {"file", "text", "the file's name"}}}};
constexpr Shape<2> kManifestDiff{"manifest-diff", "what the host copies and removes",
                                 {{{"copy", "list<text>", "files to copy from the shipped library"},
                                   {"remove", "list<text>", "files to remove"}}}};

}  // namespace

void register_manifest_ops(Registry& r) {
  r.record(kManifest);
  r.record(kManifestEntry);
  r.record(kManifestDiff);
  using manifest::Manifest;
  // The name depends on the app alone; the manifest is only checked.
  r.bind("manifest.file", read_as<&manifest::file_name, Ignored<Record>>, "manifest")
      .doc("the manifest's file name, such as MANIFEST-DORV-MIRL")
      .arg("manifest", "manifest");
  r.bind("manifest.new", manifest::make, "content")
      .doc("parses a shipped manifest")
      .blames("malformed line", "content")
      .blames("hash too", "content")
      .blames("invalid hash", "content")
      .blames("incorrectly sorted", "content")
      .blames("unsafe file", "content");
  r.bind("manifest.diff", [](const Manifest& m) { return manifest::diff(m); }, "manifest")
      .doc("the files to copy and to remove against the stored manifest");
  r.bind("manifest.replace", manifest::replace, "manifest")
      .doc("makes the manifest the stored one");
}

}  // namespace qz::host
