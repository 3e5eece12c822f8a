// Manifest entries one at a time, from a text in memory or from a file read a
// piece at a time, each line checked by the parsing rules of parse.cc.
//
// A source's next() gives the next entry in order, or false at the end, and
// throws at the first broken rule, the sort order included. The entry views
// into the source's text and stays valid until the following next() call:
// the walk of diff.cc holds one entry of each side and never more, so a
// large stored copy is compared without holding it, or its entries, whole.

#ifndef QZ_MANIFEST_ENTRIES_H_
#define QZ_MANIFEST_ENTRIES_H_

#include <exception>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "qz/manifest.h"

namespace qz::manifest::detail {

// One non-empty line checked by the rules up to the sort order; the entry
// views into the line.
Entry parse_line(std::string_view line);

// Throws "incorrectly sorted file: " unless `file` sorts after `previous`.
void check_order(std::string_view previous, std::string_view file);

// The entries of a text in memory; the text must outlive the source.
class TextEntries {
 public:
  explicit TextEntries(std::string_view text) : rest_(text) {}
  bool next(Entry& out);

 private:
  std::string_view rest_;
  std::string_view previous_;  // file of the entry before, in the text
  bool started_ = false;
};

// The entries of an open file, read in pieces of 64 KiB (more for a longer
// line). Owns the descriptor; a failing read throws "cannot read PATH: ...".
class FileEntries {
 public:
  FileEntries(int fd, std::string path);
  FileEntries(const FileEntries&) = delete;
  FileEntries& operator=(const FileEntries&) = delete;
  ~FileEntries();
  bool next(Entry& out);

 private:
  // Moves the unread rest to the front and reads more after it (setting
  // ended_ at the end of the file).
  void fill();

  int fd_;
  std::string path_;
  std::unique_ptr<char[]> buffer_;
  size_t capacity_;
  size_t begin_ = 0;  // first unread byte
  size_t end_ = 0;    // end of the bytes read
  bool ended_ = false;
  std::string_view previous_view_;  // file of the entry before
  std::string previous_;            // its copy, once the buffer has moved
  bool started_ = false;
};

// Entries already parsed.
class ListedEntries {
 public:
  explicit ListedEntries(std::span<const Entry> entries) : entries_(entries) {}
  bool next(Entry& out) {
    if (at_ == entries_.size()) return false;
    out = entries_[at_++];
    return true;
  }

 private:
  std::span<const Entry> entries_;
  size_t at_ = 0;
};

// A source whose failure is kept instead of thrown: it then ends, and
// rethrow() throws the failure later.
template <typename Source>
class DeferredFailure {
 public:
  explicit DeferredFailure(Source& source) : source_(source) {}
  bool next(Entry& out) {
    if (failure_) return false;
    try {
      return source_.next(out);
    } catch (...) {
      failure_ = std::current_exception();
      return false;
    }
  }
  void rethrow() const {
    if (failure_) std::rethrow_exception(failure_);
  }

 private:
  Source& source_;
  std::exception_ptr failure_;
};

// The one linear walk over two ascending entry sources. A file in both with
// the same hash is left alone; with another hash it is copied; a file only
// in `shipped` is copied, one only in `stored` is removed.
template <typename Shipped, typename Stored>
Diff walk(Shipped& shipped, Stored& stored) {
  Diff out;
  Entry n, o;
  bool has_n = shipped.next(n);
  bool has_o = stored.next(o);
  while (has_n || has_o) {
    int order = !has_n ? 1 : !has_o ? -1 : n.file.compare(o.file);
    if (order == 0) {
      if (n.hash != o.hash) out.copy.emplace_back(n.file);
      has_n = shipped.next(n);
      has_o = stored.next(o);
    } else if (order > 0) {
      out.remove.emplace_back(o.file);
      has_o = stored.next(o);
    } else {
      out.copy.emplace_back(n.file);
      has_n = shipped.next(n);
    }
  }
  return out;
}

}  // namespace qz::manifest::detail

#endif  // QZ_MANIFEST_ENTRIES_H_
