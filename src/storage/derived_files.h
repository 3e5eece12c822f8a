// derived_files: where the core keeps data it can always make again from
// the databases, and the file primitives that data needs.
//
// Derived data lives in one folder beside the state database, named after
// it: "Database.sqlite-derived". It is never the only copy of anything: a
// reader that finds a file missing, unreadable, from another catalog or of
// another format makes the data again from the databases and writes it
// anew; a writer that cannot write (a read-only folder, a full disk, a
// state database in memory) keeps the data in memory and answers the same.
// Files are written whole to a temporary name and renamed into place, and
// never changed afterwards, so another process that has one open keeps
// reading a complete file however it is replaced.
//
// Also here: the identity of a file (device, inode, size and modification
// time), what SQLite's header of an open database says about its contents,
// and a CRC-32 for checking what was read.

#ifndef QZ_STORAGE_DERIVED_FILES_H_
#define QZ_STORAGE_DERIVED_FILES_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "qz/db.h"

namespace qz::derived {

// The derived-data folder of the database's main file, made when missing;
// nothing when the database has no file of its own (":memory:", a temporary
// database) or the folder cannot be made or written.
std::optional<std::string> folder(db::Database& db);

// Writes `bytes` as the file at `path`: to a temporary file beside it, then
// renamed over it. False when any step failed (nothing is left behind).
bool write_file(const std::string& path, std::span<const unsigned char> bytes);
// The whole file, or nothing when it cannot be read.
std::optional<std::string> read_file(const std::string& path);
// Removes the file; no error when it is missing.
void remove_file(const std::string& path);

// A file open for reading pieces of it. It stays readable after the file
// is removed or renamed over; a reader that must not see a change made in
// place checks what it read (a CRC) and reads each piece once.
class ReadOnlyFile {
 public:
  // Nothing when the file cannot be opened.
  static std::shared_ptr<const ReadOnlyFile> open(const std::string& path);
  ~ReadOnlyFile();
  ReadOnlyFile(const ReadOnlyFile&) = delete;
  ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

  uint64_t size() const { return size_; }
  // Reads exactly out.size() bytes at `offset`; false when it cannot.
  bool read_at(uint64_t offset, std::span<unsigned char> out) const;

 private:
  ReadOnlyFile(int fd, uint64_t size) : fd_(fd), size_(size) {}
  int fd_;
  uint64_t size_;
};

// What tells one version of a file from another.
struct FileIdentity {
  uint64_t device = 0;
  uint64_t inode = 0;
  int64_t size = 0;
  int64_t modified_ns = 0;
  bool operator==(const FileIdentity&) const = default;
};
std::optional<FileIdentity> identify(const std::string& path);

// From the 100-byte header of the file that the connection has open as
// `schema` ("main", "catalog"), read through SQLite's own file handle (a
// second descriptor on the file would drop SQLite's locks when closed):
// the file change counter, which every committed write transaction
// advances, the page count and the schema cookie. Nothing when the schema
// has no file or the header cannot be read.
struct HeaderCounters {
  uint32_t change_counter = 0;
  uint32_t page_count = 0;
  uint32_t schema_cookie = 0;
  bool operator==(const HeaderCounters&) const = default;
};
std::optional<HeaderCounters> header_counters(db::Database& db, const char* schema);
// Whether the file the connection has open as `schema` is no longer the one
// its path names (replaced or removed on disk).
bool has_moved(db::Database& db, const char* schema);
// The path of the file the connection has open as `schema`; empty for none.
std::string schema_path(db::Database& db, const char* schema);

uint32_t crc32(std::span<const unsigned char> bytes);

}  // namespace qz::derived

#endif  // QZ_STORAGE_DERIVED_FILES_H_
