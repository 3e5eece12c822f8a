// The entry sources of entries.h.
//
// FileEntries keeps one buffer. When no whole line is left in it, the unread
// rest moves to the front and more is read after it; the file of the entry
// before, which the sort check still needs, is copied out first, since the
// move overwrites it. A line longer than the buffer doubles it.

#include "manifest/entries.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "qz/error.h"

namespace qz::manifest::detail {
namespace {

constexpr size_t kPiece = 64 * 1024;

// The next line of [begin, end) and where the one after it starts, or false
// when only a part of a line is left (`last`: the rest is a whole line).
bool take_line(const char* text, size_t& begin, size_t end, bool last, std::string_view& line) {
  if (begin >= end) return false;
  const void* stop = std::memchr(text + begin, '\n', end - begin);
  if (stop == nullptr && !last) return false;
  size_t line_end = stop == nullptr ? end : static_cast<size_t>(static_cast<const char*>(stop) - text);
  line = std::string_view(text + begin, line_end - begin);
  begin = line_end + 1;
  return true;
}

}  // namespace

bool TextEntries::next(Entry& out) {
  size_t begin = 0;
  std::string_view line;
  while (take_line(rest_.data(), begin, rest_.size(), true, line)) {
    if (line.empty()) continue;
    Entry entry = parse_line(line);
    if (started_) check_order(previous_, entry.file);
    rest_.remove_prefix(std::min(begin, rest_.size()));
    previous_ = entry.file;
    started_ = true;
    out = entry;
    return true;
  }
  rest_ = {};
  return false;
}

FileEntries::FileEntries(int fd, std::string path)
    : fd_(fd), path_(std::move(path)), buffer_(new char[kPiece]), capacity_(kPiece) {}

FileEntries::~FileEntries() { ::close(fd_); }

bool FileEntries::next(Entry& out) {
  for (;;) {
    std::string_view line;
    while (take_line(buffer_.get(), begin_, end_, ended_, line)) {
      if (line.empty()) continue;
      Entry entry = parse_line(line);
      if (started_) check_order(previous_view_, entry.file);
      previous_view_ = entry.file;
      started_ = true;
      out = entry;
      return true;
    }
    if (ended_) return false;
    fill();
  }
}

void FileEntries::fill() {
  if (started_) {
    previous_.assign(previous_view_);
    previous_view_ = previous_;
  }
  size_t rest = begin_ < end_ ? end_ - begin_ : 0;
  if (rest > 0 && begin_ > 0) std::memmove(buffer_.get(), buffer_.get() + begin_, rest);
  begin_ = 0;
  end_ = rest;
  if (end_ == capacity_) {
    std::unique_ptr<char[]> bigger(new char[capacity_ * 2]);
    std::memcpy(bigger.get(), buffer_.get(), end_);
    buffer_ = std::move(bigger);
    capacity_ *= 2;
  }
  for (;;) {
    ssize_t n = ::read(fd_, buffer_.get() + end_, capacity_ - end_);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw Error(ErrorCode::kStorage, "cannot read " + path_ + ": " + std::strerror(errno));
    if (n == 0) ended_ = true;
    end_ += static_cast<size_t>(n);
    return;
  }
}

}  // namespace qz::manifest::detail
