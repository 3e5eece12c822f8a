// The derived-data folder and its file primitives (see derived_files.h).
//
// Nothing here raises: derived data that cannot be read or written is made
// again or kept in memory by the caller, so every failure is an answer of
// "nothing" or false.

#include "storage/derived_files.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <atomic>
#include <cerrno>
#include <limits>

namespace qz::derived {
namespace {

// Gives the rest of storage a writable folder next to the main database file, whole-file writes
// and reads inside it, and the readings that show whether a database file has changed. Data goes
// from folder() to write_file(), which fills a temporary file and renames it over the target, and
// comes back whole through read_file() or in pieces through ReadOnlyFile, which owns its
// descriptor. identify() looks at a file by path, while header_counters() and has_moved() ask the
// open connection.
constexpr const char* kSuffix = "-derived";

// Each byte is widened before its shift, since a promoted int would overflow on a top byte of 0x80
// or more. Bytes 00 00 01 02 give 258.
uint32_t big_endian(const unsigned char* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

bool write_all(int fd, std::span<const unsigned char> bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    // write() may take only part of the span, so the loop goes on with the rest. An answer of 0
    // counts as failure, or the loop could spin for ever.
    if (n <= 0) return false;
    bytes = bytes.subspan(static_cast<size_t>(n));
  }
  return true;
}

}  // namespace

std::string schema_path(db::Database& db, const char* schema) {
  if (!db.is_open()) return {};
  const char* name = sqlite3_db_filename(db.connection(), schema);
  return name == nullptr ? std::string() : std::string(name);
}

std::optional<std::string> folder(db::Database& db) {
  std::string main = schema_path(db, "main");
  if (main.empty()) return std::nullopt;
  std::string dir = main + kSuffix;
  // EEXIST also comes back when a plain file has this name, hence the directory check below.
  if (::mkdir(dir.c_str(), 0755) != 0 && errno != EEXIST) return std::nullopt;
  struct stat st {};
  if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || ::access(dir.c_str(), W_OK) != 0) return std::nullopt;
  return dir;
}

bool write_file(const std::string& path, std::span<const unsigned char> bytes) {
  // The process id and this counter keep the temporary names of concurrent writers apart.
  static std::atomic<uint64_t> counter{0};
  std::string temp = path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  bool ok = write_all(fd, bytes);
  // close() stands first so that it runs even after a failed write; its own failure also prevents
  // the rename.
  ok = ::close(fd) == 0 && ok;
  ok = ok && ::rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) ::unlink(temp.c_str());
  return ok;
}

std::optional<std::string> read_file(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string out;
  char buffer[4096];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return std::nullopt;
    }
    // End of file. An empty file thus gives an empty string, not nothing.
    if (n == 0) break;
    out.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  return out;
}

void remove_file(const std::string& path) { ::unlink(path.c_str()); }

std::shared_ptr<const ReadOnlyFile> ReadOnlyFile::open(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || st.st_size < 0) {
    ::close(fd);
    return nullptr;
  }
  return std::shared_ptr<const ReadOnlyFile>(new ReadOnlyFile(fd, static_cast<uint64_t>(st.st_size)));
}

ReadOnlyFile::~ReadOnlyFile() { ::close(fd_); }

// pread() leaves the descriptor's position alone, so several threads can share one object.
// Reaching the end of the file early gives false, with `out` perhaps partly filled.
bool ReadOnlyFile::read_at(uint64_t offset, std::span<unsigned char> out) const {
  while (!out.empty()) {
    ssize_t n = ::pread(fd_, out.data(), out.size(), static_cast<off_t>(offset));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    out = out.subspan(static_cast<size_t>(n));
    offset += static_cast<uint64_t>(n);
  }
  return true;
}

std::optional<FileIdentity> identify(const std::string& path) {
  struct stat st {};
  if (path.empty() || ::stat(path.c_str(), &st) != 0) return std::nullopt;
  FileIdentity id;
  id.device = static_cast<uint64_t>(st.st_dev);
  id.inode = static_cast<uint64_t>(st.st_ino);
  id.size = static_cast<int64_t>(st.st_size);
  id.modified_ns = static_cast<int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
  return id;
}

std::optional<HeaderCounters> header_counters(db::Database& db, const char* schema) {
  if (!db.is_open()) return std::nullopt;
  sqlite3_file* file = nullptr;
  if (sqlite3_file_control(db.connection(), schema, SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK ||
      file == nullptr || file->pMethods == nullptr)
    return std::nullopt;
  unsigned char header[100] = {};
  // SQLite reports a short read as an error, so a file under 100 bytes gives nothing.
  if (file->pMethods->xRead(file, header, sizeof header, 0) != SQLITE_OK) return std::nullopt;
  return HeaderCounters{big_endian(header + 24), big_endian(header + 28), big_endian(header + 40)};
}

bool has_moved(db::Database& db, const char* schema) {
  if (!db.is_open()) return false;
  int moved = 0;
  return sqlite3_file_control(db.connection(), schema, SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK && moved != 0;
}

uint32_t crc32(std::span<const unsigned char> bytes) {
  uLong crc = ::crc32(0L, Z_NULL, 0);
  while (!bytes.empty()) {
    // zlib takes a uInt length, so longer spans go in chunks, each continuing the CRC of the last.
    const size_t n = std::min<size_t>(bytes.size(), std::numeric_limits<uInt>::max());
    crc = ::crc32(crc, bytes.data(), static_cast<uInt>(n));
    bytes = bytes.subspan(n);
  }
  return static_cast<uint32_t>(crc);
}

}  // namespace qz::derived
