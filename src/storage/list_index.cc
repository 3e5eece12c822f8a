// Building and keeping list indexes (see list_index.h): reading a list's
// catalog order, the process's indexes by stamp and list, their files in the
// derived-data folder, and the progress rows the lists lay over them. The
// file format is list_image.cc's.

#include "storage/list_index.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <limits>
#include <map>
#include <mutex>
#include <utility>

#include "qz/error.h"
#include "storage/db_internal.h"
#include "storage/id_array.h"
#include "storage/list_image.h"
#include "storage/list_sql.h"

namespace qz::list_index {

// Finds or makes the index of a list, and reads the progress rows that go with it. open() tries
// the process's registry, then the file in the derived-data folder, and last build(), which runs
// the list's order statement, encodes the result, writes the file and remembers the index. The
// Stamp from catalog_stamp() keys both the registry and the file names, so a changed catalog does
// not match what was kept for the old one. compare() decides where read_order() starts a new
// group. The progress readers are separate from this and share one converter, state_row().
int compare(const SqlNumber& a, const SqlNumber& b) {
  using K = SqlNumber::Kind;
  // NULL sorts below a number and equals another NULL: NULL against 5 gives 0 - 1 = -1.
  if (a.kind == K::null || b.kind == K::null) return (a.kind != K::null) - (b.kind != K::null);
  if (a.kind == K::integer && b.kind == K::integer) return (a.i > b.i) - (a.i < b.i);
  if (a.kind == K::real && b.kind == K::real) return (a.r > b.r) - (a.r < b.r);
  // An integer against a real, as SQLite compares them.
  const bool flip = a.kind == K::real;
  const int64_t i = flip ? b.i : a.i;
  const double r = flip ? a.r : b.r;
  int c = 0;
  // Reals outside the int64_t range are settled before the cast below, which would be undefined
  // for them. The upper test includes equality because 2^63 itself does not fit.
  if (r < -9223372036854775808.0) c = 1;
  else if (r >= 9223372036854775808.0) c = -1;
  else {
    // The cast drops the fraction, so equal whole parts need a second look as doubles: 3 against
    // 3.5 ties at 3, then 3.0 < 3.5 gives -1. Comparing only as doubles would blur integers beyond
    // 2^53.
    const auto y = static_cast<int64_t>(r);
    if (i != y) c = i < y ? -1 : 1;
    else {
      const auto s = static_cast<double>(i);
      c = (s > r) - (s < r);
    }
  }
  // c holds integer against real, so its sign turns when `a` was the real.
  return flip ? -c : c;
}

namespace {

struct QueryRow {
  Query query;
  const char* name;
  const char* whole;
  const char* order;
};
constexpr QueryRow kQueries[] = {
    {Query::quib_by_difficulty, "quib-by-difficulty", list_sql::kQuibByDifficulty, list_sql::kQuibByDifficultyOrder},
    {Query::quib_by_publisher, "quib-by-publisher", list_sql::kQuibByPublisher, list_sql::kQuibByPublisherOrder},
    {Query::dorv_library, "dorv-library", list_sql::kDorvLibrary, list_sql::kDorvLibraryOrder},
    {Query::dorv_unlimited, "dorv-unlimited", list_sql::kDorvUnlimited, list_sql::kDorvUnlimitedOrder},
};

// The enumerator's value is the array index, so the rows of kQueries must stay in the order of
// Query's enumerators.
const QueryRow& row_of(Query q) { return kQueries[static_cast<size_t>(q)]; }

// ---- Reading the catalog order ----

class Statement {
 public:
  Statement(sqlite3* conn, const char* sql) : conn_(conn) {
    // A throw here skips the destructor, but nothing leaks: SQLite leaves the statement null when
    // preparing fails.
    if (sqlite3_prepare_v2(conn, sql, -1, &stmt_, nullptr) != SQLITE_OK) fail();
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  sqlite3_stmt* get() const { return stmt_; }
  // Takes the connection's latest error message, so call it before anything else uses the
  // connection.
  [[noreturn]] void fail() const {
    throw Error(db::detail::sqlite_message(conn_));
  }

 private:
  sqlite3* conn_;
  sqlite3_stmt* stmt_ = nullptr;
};

// A leading ORDER BY term; false when it is neither a number nor NULL.
bool read_term(sqlite3_stmt* stmt, int i, SqlNumber& out) {
  switch (sqlite3_column_type(stmt, i)) {
    case SQLITE_NULL: out = {}; return true;
    case SQLITE_INTEGER: out = {SqlNumber::Kind::integer, sqlite3_column_int64(stmt, i), 0}; return true;
    case SQLITE_FLOAT: out = {SqlNumber::Kind::real, 0, sqlite3_column_double(stmt, i)}; return true;
    default: return false;
  }
}

void bind_argument(const Statement& s, const Value& argument) {
  // SQLITE_TRANSIENT makes SQLite copy the text, so the argument need not outlive the statement.
  // An argument that is not text is bound as NULL.
  int rc = argument.is_text() ? sqlite3_bind_text64(s.get(), 1, argument.as_text().data(), argument.as_text().size(),
                                                    SQLITE_TRANSIENT, SQLITE_UTF8)
                              : sqlite3_bind_null(s.get(), 1);
  if (rc != SQLITE_OK) s.fail();
}

// Finds a key that returns in a later group, as in A, B, A, which the row-by-row check in
// read_order() cannot see. It compares pairs, so its cost grows with the square of the group
// count.
bool keys_distinct(const std::vector<Group>& groups) {
  for (size_t a = 0; a < groups.size(); ++a)
    for (size_t b = a + 1; b < groups.size(); ++b)
      if (groups[a].key == groups[b].key) return false;
  return true;
}

// Walks the order statement once, a row's position becoming its rank. The columns are the group
// key, the puzzle id and then the leading terms, at most two because the arrays below hold two. A
// changed term starts a new group: terms 1, 1, 2 give groups with start 0, total 2 and start 2,
// total 1.
Built read_order(db::Database& db, const WhichList& which) {
  Statement s(db.connection(), row_of(which.query).order);
  bind_argument(s, which.argument);
  sqlite3_stmt* stmt = s.get();
  const int terms = sqlite3_column_count(stmt) - 2;
  Built b;
  SqlNumber previous[2], current[2];
  int rc = SQLITE_ROW;
  while (b.indexable && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    // Ranks and group starts are stored as uint32_t, so a longer list is not indexable.
    bool fine = sqlite3_column_type(stmt, 1) == SQLITE_INTEGER && b.ids.size() < std::numeric_limits<uint32_t>::max();
    bool same_group = !b.ids.empty();
    for (int t = 0; t < terms && fine; ++t) {
      fine = read_term(stmt, 2 + t, current[t]);
      same_group = same_group && fine && compare(previous[t], current[t]) == 0;
    }
    if (!fine) {
      b.indexable = false;
      break;
    }
    Value key = db::detail::column_value(stmt, 0);
    if (!same_group) b.groups.push_back({std::move(key), static_cast<uint32_t>(b.ids.size()), 0});
    else if (key != b.groups.back().key) b.indexable = false;
    ++b.groups.back().total;
    b.ids.push_back(sqlite3_column_int64(stmt, 1));
    std::copy(current, current + terms, previous);
  }
  // A walk stopped early leaves rc at SQLITE_ROW, which is no error; a walk that ran out must have
  // ended with SQLITE_DONE.
  if (b.indexable && rc != SQLITE_DONE) s.fail();
  b.indexable = b.indexable && keys_distinct(b.groups);
  // Drops the rows read so far, so a list that is not indexable carries no partial order.
  if (!b.indexable) b = Built{false, {}, {}};
  return b;
}

}  // namespace

// ---- Progress rows ----

namespace {

// A row of list_sql::kStateRows, through the database's statement cache.
StateRow state_row(const db::Row& r) {
  StateRow row;
  row.id = r[0].as_int();
  const Value& at = r[1];
  if (at.is_int()) row.modified = {SqlNumber::Kind::integer, at.as_int(), 0};
  else if (at.is_real()) row.modified = {SqlNumber::Kind::real, 0, at.as_real()};
  else row.odd_modified = !at.is_absent();  // a text or a blob
  row.listed = r[2].is_int() && r[2].as_int() != 0;
  // Texts other than kMoreKeys[1] count as 2.
  if (r[3].is_text()) row.more = r[3].as_text() == kMoreKeys[1] ? 1 : 2;
  row.more_rows = r[4].is_int() ? r[4].as_int() : 0;
  if (r[5].is_int()) row.award = static_cast<int8_t>(r[5].as_int());
  return row;
}

std::vector<StateRow> collect(db::Rows rows) {
  std::vector<StateRow> out;
  while (std::optional<db::Row> r = rows.next()) out.push_back(state_row(*r));
  return out;
}

}  // namespace

std::vector<StateRow> read_state_rows(db::Database& db) { return collect(db::steps(db, list_sql::kStateRows)); }

namespace {

// `v = n` as SQLite compares a column value with an integer: only a number
// can equal it.
bool equals(const Value& v, int n) { return v.is_number() && v.as_real() == n; }

}  // namespace

// Reads the raw columns of one puzzle and lays them out in the column order that state_row()
// expects, so both ways of reading give the same StateRow. A change to the columns of kStateRows
// must be made here too.
std::optional<StateRow> read_state_row(db::Database& db, int64_t id) {
  std::optional<db::Row> r = db::step(db, list_sql::kStateRowAlone, {id});
  if (!r) return std::nullopt;
  const Value &award = (*r)[1], &hidden = (*r)[2];
  // kStateRows' columns, worked out as SQLite works them out there.
  db::Row as_listed{id, (*r)[0], Value(award.is_absent() && equals(hidden, 0) ? 1 : 0), Value(), 0, Value()};
  // A puzzle that is both hidden and awarded goes under kMoreKeys[2], as hidden is tested first.
  if (!award.is_absent() || equals(hidden, 1)) {
    as_listed[3] = Value(equals(hidden, 1) ? kMoreKeys[2] : kMoreKeys[1]);
    as_listed[4] = db::step(db, list_sql::kMoreRowsOf, {id})->at(0);
  }
  // Stores the matching integer, since state_row() takes only integers: an award of 2.0 becomes 2,
  // while 3 leaves the column absent.
  for (int code = 0; code <= 2; ++code)
    if (equals(award, code)) as_listed[5] = Value(code);
  return state_row(as_listed);
}

std::vector<StateRow> read_state_rows(db::Database& db, std::span<const int64_t> ids) {
  return collect(db::steps(db, list_sql::kStateRowsOf, {Value(db::detail::id_array(ids))}));
}

// ---- Lists and stamps ----

const char* whole_list_sql(Query query) { return row_of(query).whole; }

std::string WhichList::name() const {
  return std::string(row_of(query).name) + ":" + (argument.is_text() ? argument.as_text() : std::string("(none)"));
}

// Joins all seven numbers with colons, so a difference in any one of them gives another text.
std::string Stamp::text() const {
  return std::to_string(file.device) + ":" + std::to_string(file.inode) + ":" + std::to_string(file.size) + ":" +
         std::to_string(file.modified_ns) + ":" + std::to_string(header.change_counter) + ":" +
         std::to_string(header.page_count) + ":" + std::to_string(header.schema_cookie);
}

std::optional<Stamp> catalog_stamp(db::Database& db) {
  std::optional<derived::FileIdentity> file = derived::identify(derived::schema_path(db, "catalog"));
  std::optional<derived::HeaderCounters> header = derived::header_counters(db, "catalog");
  // Both halves are required; a catalog without a file of its own has no stamp.
  if (!file || !header) return std::nullopt;
  return Stamp{*file, *header};
}

// ---- Where indexes are kept ----

namespace {

// Pads to eight digits, so 255 gives "000000ff"; the ninth byte holds the terminator.
std::string hex(uint32_t v) {
  char out[9];
  std::snprintf(out, sizeof out, "%08x", v);
  return out;
}

std::string crc_of(const std::string& text) {
  return hex(derived::crc32({reinterpret_cast<const unsigned char*>(text.data()), text.size()}));
}

// "STAMP-FORMAT-": every file of one catalog and format starts with it.
std::string file_prefix(const Stamp& stamp) { return crc_of(stamp.text()) + "-" + std::to_string(kFormat) + "-"; }

// Two stamps or lists could share a CRC, so the name alone proves nothing. The image holds both
// texts in full, and index_in_file() rejects a file whose texts differ.
std::string file_name(const Stamp& stamp, const WhichList& which) {
  return file_prefix(stamp) + crc_of(which.name()) + ".list";
}

// Removes the index files of other catalogs and formats. A process that
// has one open keeps reading it.
void remove_others(const std::string& folder, const Stamp& stamp) {
  const std::string prefix = file_prefix(stamp);
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    // Temporary names end in a counter, not in ".list", so a write under way in another process is
    // left alone.
    if (name.ends_with(".list") && !name.starts_with(prefix)) derived::remove_file(entry.path().string());
  }
}

// Holds the indexes of one stamp at a time; `mu` guards both other fields.
struct Registry {
  std::mutex mu;
  std::string stamp;  // of the indexes kept
  std::map<std::string, std::shared_ptr<const Index>> by_list;
};

Registry& registry() {
  // Never deleted, so it stays usable while other static objects are destroyed at exit.
  static Registry* r = new Registry;
  return *r;
}

std::shared_ptr<const Index> remembered(const Stamp& stamp, const WhichList& which) {
  Registry& r = registry();
  std::lock_guard<std::mutex> lock(r.mu);
  if (r.stamp != stamp.text()) return nullptr;
  auto it = r.by_list.find(which.name());
  return it == r.by_list.end() ? nullptr : it->second;
}

void remember(const Stamp& stamp, const WhichList& which, std::shared_ptr<const Index> index) {
  Registry& r = registry();
  std::lock_guard<std::mutex> lock(r.mu);
  // Indexes of another stamp are let go here; callers that still hold one keep it alive through
  // their shared_ptr.
  if (r.stamp != stamp.text()) {
    r.by_list.clear();
    r.stamp = stamp.text();
  }
  r.by_list[which.name()] = std::move(index);
}

std::shared_ptr<const Index> from_file(const std::string& path, const Stamp& stamp, const WhichList& which) {
  std::shared_ptr<const derived::ReadOnlyFile> file = derived::ReadOnlyFile::open(path);
  return file ? index_in_file(std::move(file), stamp.text(), which.name()) : nullptr;
}

// Runs without the registry's lock, so two threads may build the same index; the one remembered
// last stays.
std::shared_ptr<const Index> build(const db_sql::DbSql& q, const WhichList& which, const Stamp& stamp) {
  Built built = read_order(*q.db, which);
  std::optional<std::vector<unsigned char>> image = encode(built, stamp.text(), which.name());
  if (!image) {
    // Equal ids cannot be encoded, so an empty image marked not indexable takes their place.
    // Keeping it spares later calls from reading the order again.
    Built none{false, {}, {}};
    image = encode(none, stamp.text(), which.name());
  }
  if (std::optional<std::string> folder = derived::folder(*q.db)) {
    // Old files go only after the new one is in place. The write must also come before
    // index_built(), which takes the image's bytes.
    if (derived::write_file(*folder + "/" + file_name(stamp, which), *image)) remove_others(*folder, stamp);
  }
  std::shared_ptr<Index> idx = index_built(std::move(*image), stamp.text(), which.name());
  if (!idx) throw Error(ErrorCode::kInternal, "list index: cannot read the index just built for " + which.name());
  remember(stamp, which, idx);
  return idx;
}

}  // namespace

std::shared_ptr<const Index> open(const db_sql::DbSql& q, const WhichList& which, const Stamp& stamp) {
  if (std::shared_ptr<const Index> kept = remembered(stamp, which)) return kept;
  if (std::optional<std::string> folder = derived::folder(*q.db)) {
    if (std::shared_ptr<const Index> idx = from_file(*folder + "/" + file_name(stamp, which), stamp, which)) {
      remember(stamp, which, idx);
      return idx;
    }
  }
  return build(q, which, stamp);
}

// Skips the registry and the file and replaces what they hold, as is needed once an index has
// thrown Damaged.
std::shared_ptr<const Index> rebuild(const db_sql::DbSql& q, const WhichList& which, const Stamp& stamp) {
  return build(q, which, stamp);
}

void forget_all() {
  Registry& r = registry();
  std::lock_guard<std::mutex> lock(r.mu);
  r.by_list.clear();
  r.stamp.clear();
}

}  // namespace qz::list_index
