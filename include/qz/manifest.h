// manifest: the library manifest and its comparison with the stored copy.
//
// A manifest lists the library files, one line per file: 32 hexadecimal
// digits of a hash, one space, the file name (everything after the first
// space, unchanged). Entries are in strictly ascending byte order of file.
// The host hands make() the manifest that ships with the app, asks diff()
// which files it must copy into the library directory and which it must
// remove, carries that out itself, then calls replace() so that the next
// diff() compares against what the directory now holds. This module never
// hashes and never touches a library file; it only reads and writes the
// stored copy, QZ_LIB + "/" + file_name().
//
// Every failure is a qz::Error with the system's text: the parsing errors
// ("malformed line: ...", "hash too short: ...", "hash too long: ...",
// "invalid hash: ...", "unsafe file: ...", "incorrectly sorted file: ..."),
// a missing QZ_APP or QZ_LIB, and a stored copy that cannot be read or
// written.

#ifndef QZ_MANIFEST_H_
#define QZ_MANIFEST_H_

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "qz/value.h"

namespace qz::manifest {

// One line of a manifest: views into the text it was parsed from, which
// must outlive the entry.
struct Entry {
  std::string_view hash;  // exactly 32 hexadecimal digits, case as written
  std::string_view file;  // relative, no ".." segment, no control character
  bool operator==(const Entry&) const = default;
};

// The manifest object: the text exactly as received and its entries, which
// view into the object's own copy of the text (copies and moves keep them
// pointing there). Only make() and from_record() fill one, so the entries
// are always those of the text.
class Manifest {
 public:
  Manifest() = default;  // the manifest of the empty text
  Manifest(const Manifest& other);
  Manifest(Manifest&& other) noexcept;
  Manifest& operator=(const Manifest& other);
  Manifest& operator=(Manifest&& other) noexcept;
  ~Manifest() = default;

  const std::string& content() const { return content_; }
  std::span<const Entry> parsed_content() const { return entries_; }

 private:
  friend Manifest make(std::string content);
  explicit Manifest(std::string content);
  // Points the entries, which view into `old` text, into content_.
  void rebase(const char* old);

  std::string content_;
  std::vector<Entry> entries_;
};

// What the host must do to bring the library directory up to date; both
// lists in ascending byte order of file.
struct Diff {
  std::vector<std::string> copy;
  std::vector<std::string> remove;
  bool operator==(const Diff&) const = default;
};

// Splits `text` into its non-empty lines (separated by "\n") and checks each
// in order; the first broken rule throws. The entries view into `text`. A file that is absolute, has a
// ".." segment or holds a control character (a NUL, or the carriage return
// of CRLF line endings) is refused ("unsafe file: ", control characters
// shown escaped), since the host copies and removes the files named here
// inside the library directory.
std::vector<Entry> parse(std::string_view text);
// A temporary text would leave the entries dangling.
std::vector<Entry> parse(const std::string&& text) = delete;

// `new`: the manifest object of `content`, parsed and validated at once.
Manifest make(std::string content);

// "MANIFEST-" + QZ_APP in capitals, then "-" + QZ_APP_VARIANT in capitals
// when that is present (even empty). Throws when QZ_APP is absent.
std::string file_name();
// `file`: the same; the manifest is required but not otherwise used.
std::string file(const Manifest& manifest);
// QZ_LIB + "/" + file_name(). Throws when QZ_LIB or QZ_APP is absent.
std::string stored_path();

// The one linear walk over two ascending entry lists. A file in both with
// the same hash (compared as exact text) is left alone; with another hash it
// is copied; a file only in `shipped` is copied, one only in `stored` is
// removed.
Diff diff(std::span<const Entry> shipped, std::span<const Entry> stored);
// `diff`: the manifest against the stored copy, which is parsed by the same
// rules. The manifest is not changed, so the answer repeats as long as the
// stored copy stays.
Diff diff(const Manifest& shipped);
// `diff` for scripts: the manifest in the file at `shipped_path` against the
// stored copy, both read a piece at a time instead of whole. The answer and
// the errors are those of diff(make(text of the file)); a broken shipped
// file is reported before a broken stored copy, and one that cannot be read
// throws "cannot read PATH: REASON".
Diff diff_file(const std::string& shipped_path);

// `replace`: makes `manifest.content()`, byte for byte, the stored copy. The
// text goes to a temporary file beside the stored copy, is flushed to disk
// and then renamed over it, so the stored copy is always either the old text
// or the new one. On failure the old copy stays and the error names the path
// and the system's reason.
void replace(const Manifest& manifest);

// The record forms hosts see: a manifest object is {content, parsed-content:
// [{hash, file}, ...]}; a diff is {copy: [...], remove: [...]}.
Record to_record(const Manifest& manifest);
Record to_record(const Diff& diff);
// A manifest object back from a host. Its `content` is what counts: it is
// parsed again (so a record that never came from make() is validated), and a
// `parsed-content` that is given must match it. `what` prefixes the errors
// about the record's shape ("manifest.diff: argument manifest").
Manifest from_record(const Record& record, std::string_view what);

}  // namespace qz::manifest

#endif  // QZ_MANIFEST_H_
