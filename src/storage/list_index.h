// list_index: the puzzles tab's lists over one catalog, ordered once.
//
// Workload: at every launch the library shows the first rows of a list of up
// to some 100,000 puzzles, and reads more rows as the player scrolls. The
// whole-list statements (storage/list_sql.h) read and sort every puzzle for
// that. An index holds what those lists take from the catalog alone, read
// and ordered once per catalog and list: every puzzle the list can hold in
// the order it shows puzzles without progress, cut into groups (the runs of
// equal leading ORDER BY terms, each with its section key), and each
// puzzle's position (its rank) in that order. The library adds the progress
// rows to it (src/atrium/lists.h) and answers exactly what the whole-list
// statement would.
//
// An index is immutable and shared: by every model over every database of
// the process that reads the same list of the same catalog. It is kept in
// the derived-data folder (storage/derived_files.h) as one file per catalog
// stamp and list, read piece by piece as it is used and each piece checked
// (CRC-32) as it is read, so a launch reads only the pieces it shows. A file that is
// missing, damaged, of another format or of another catalog is made again;
// where no file can be written the index lives in memory.
//
// Some catalogs hold what the groups cannot express exactly: a leading term
// that is neither a number nor NULL, two rows of one group with different
// keys, two groups with one key, an id that is not an integer or comes
// twice. Their index is marked not indexable, and the library reads that
// list whole, as the whole-list statement gives it.
//
// Ids are stored in 32 bits when every id of the list fits, in 64 otherwise.

#ifndef QZ_STORAGE_LIST_INDEX_H_
#define QZ_STORAGE_LIST_INDEX_H_

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "qz/db.h"
#include "qz/db_sql.h"
#include "qz/value.h"
#include "storage/derived_files.h"

namespace qz::list_index {

// A number as SQLite orders it: NULL below every number, integers and reals
// compared by value.
struct SqlNumber {
  enum class Kind : uint8_t { null, integer, real } kind = Kind::null;
  int64_t i = 0;
  double r = 0;
};
// <0, 0 or >0 as SQLite's ORDER BY puts a before b.
int compare(const SqlNumber& a, const SqlNumber& b);

// Which puzzles-tab list, with the argument its statement binds.
enum class Query : uint8_t { quib_by_difficulty, quib_by_publisher, dorv_library, dorv_unlimited };
struct WhichList {
  Query query = Query::quib_by_difficulty;
  Value argument;  // the language pattern; the unlimited key or absent
  // A text that names the list: "quib-by-difficulty:%".
  std::string name() const;
  bool operator==(const WhichList&) const = default;
};
// The query's whole-list statement (storage/list_sql.h).
const char* whole_list_sql(Query query);

// What identifies the contents of the catalog that the connection has
// attached: the device, inode, size and modification time of its file, and
// SQLite's change counter and schema cookie from the file's header.
struct Stamp {
  derived::FileIdentity file;
  derived::HeaderCounters header;
  bool operator==(const Stamp&) const = default;
  std::string text() const;
};
// Nothing when the connection has no catalog file attached.
std::optional<Stamp> catalog_stamp(db::Database& db);

struct Group {
  Value key;           // the section key of every puzzle of the group
  uint32_t start = 0;  // rank of its first puzzle
  uint32_t total = 0;  // its puzzles, above 0
};

class Index {
 public:
  ~Index();
  Index(const Index&) = delete;
  Index& operator=(const Index&) = delete;

  // False for a catalog the groups cannot express (above).
  bool indexable() const { return indexable_; }
  uint32_t size() const { return count_; }
  const std::vector<Group>& groups() const { return groups_; }
  // The group holding `rank`.
  size_t group_of(uint32_t rank) const;
  // The puzzle at `rank` (below size()).
  int64_t id_at(uint32_t rank) const;
  // The puzzle's rank, or nothing when the list cannot hold it.
  std::optional<uint32_t> rank_of(int64_t id) const;
  // rank_of for ids in ascending order, in one pass.
  void ranks_of(std::span<const int64_t> sorted_ids, std::vector<std::optional<uint32_t>>& out) const;

  // Where the index came from, for tests: built now, or read from a file.
  bool from_file() const { return file_ != nullptr; }

  // Raised when a piece of the file cannot be read or fails its check; the caller makes
  // the index again (list_index::rebuild) and reads on.
  struct Damaged {};

 private:
  friend struct Image;
  Index() = default;
  void check_piece(size_t piece, bool inverse) const;
  int64_t read_id(const unsigned char* at) const;

  // Built here: every byte in bytes_. Read from a file: ids_ and inverse_
  // point into loaded_, each piece read from file_ the first time it is used.
  std::vector<unsigned char> bytes_;
  std::shared_ptr<const derived::ReadOnlyFile> file_;
  uint64_t file_ids_offset_ = 0;
  uint64_t file_inverse_offset_ = 0;
  std::unique_ptr<unsigned char[]> loaded_;
  mutable std::mutex load_;
  bool indexable_ = false;
  uint32_t count_ = 0;
  uint32_t width_ = 4;
  uint32_t piece_ = 0;  // entries per checked piece
  std::vector<Group> groups_;
  std::vector<int64_t> fences_;  // first id of each inverse piece
  const unsigned char* ids_ = nullptr;
  const unsigned char* inverse_ = nullptr;
  std::vector<uint32_t> crcs_;  // of the id pieces, then of the inverse pieces
  std::unique_ptr<std::atomic<uint8_t>[]> checked_;
};

// A progress row with what places it in the lists (list_sql::kStateRows).
struct StateRow {
  int64_t id = 0;
  SqlNumber modified;        // last_modified_at; NULL sorts after every time
  bool odd_modified = false;  // a text or blob time, which the lists cannot place
  bool listed = false;        // on the puzzles tab (no award, not hidden)
  uint8_t more = 0;           // on the more tab: 0 no, 1 "solved", 2 "hidden"
  int64_t more_rows = 0;      // rows the more tab's joins give it, 1 for a puzzle it lists
  int8_t award = -1;          // 0, 1 or 2 as puzzle_states_award_count counts it; -1 for none
};
inline constexpr const char* kMoreKeys[] = {"", "solved", "hidden"};
// Every progress row, by id.
std::vector<StateRow> read_state_rows(db::Database& db);
// The progress rows of `ids` that have one, by id.
std::vector<StateRow> read_state_rows(db::Database& db, std::span<const int64_t> ids);
// One puzzle's progress row, through two short statements of its own (the
// row, and the more tab's joins when it is solved or hidden); nothing
// without a row.
std::optional<StateRow> read_state_row(db::Database& db, int64_t id);

// The index of the list over the catalog the database has attached now,
// whose stamp is `stamp`: from this process's memory, from its file, or
// built by reading the catalog (and written to a file where it can be).
std::shared_ptr<const Index> open(const db_sql::DbSql& q, const WhichList& which, const Stamp& stamp);
// The same, built from the catalog whatever a file holds (after a damaged
// piece); replaces the file and what this process keeps.
std::shared_ptr<const Index> rebuild(const db_sql::DbSql& q, const WhichList& which, const Stamp& stamp);
// Forgets every index this process keeps in memory (tests).
void forget_all();

}  // namespace qz::list_index

#endif  // QZ_STORAGE_LIST_INDEX_H_
