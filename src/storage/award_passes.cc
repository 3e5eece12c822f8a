// Setup's award passes, run where they can change something (see
// award_passes.h).
//
// The record is a small text file in the derived-data folder:
//
//   qz-award-passes 1
//   catalog STAMP        the catalog the passes last ran against
//   state DEVICE:INODE   the state file they ran on
//   counter N:PAGES      its change counter and page count after them
//   dirty ID,ID,...      rows this core changed since (may be empty)
//   crc CRC              of the lines above
//
// Invariant: a record describes the state file at exactly that counter, as
// the full passes over the recorded catalog would leave it, but for the
// dirty rows. It is written only while the connection holds a read lock on
// the file and no other connection has committed since the passes (the
// connection's data_version has not moved), so no other writer's change can
// hide behind its counter.

#include "storage/award_passes.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <atomic>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "storage/db_internal.h"
#include "storage/derived_files.h"
#include "storage/id_array.h"
#include "storage/list_index.h"
#include "storage/read_transaction.h"

namespace qz::award_passes {
namespace {

constexpr const char* kFileName = "/award-passes";
constexpr const char* kMagic = "qz-award-passes 1";

std::atomic<bool> enabled{true};

// ---- The passes ----

// Rows with the no-hints award whose time is within the puzzle's expert
// time get the expert award, and their modification time grows by 1.
constexpr const char* kAwardExperts =
    "UPDATE main.puzzle_states SET award = ?2, last_modified_at = last_modified_at + 1 "
    "FROM catalog.puzzles AS p "
    "WHERE p.puzzle_id = puzzle_states.puzzle_id AND puzzle_states.award = ?1 "
    "AND p.expert_time IS NOT NULL AND puzzle_states.time_taken <= p.expert_time";

// Rows with the expert award whose puzzle has no expert time (or is gone)
// fall back to the no-hints award.
constexpr const char* kFixInvalidExperts =
    "UPDATE main.puzzle_states SET award = ?2 "
    "WHERE award = ?1 AND NOT EXISTS (SELECT 1 FROM catalog.puzzles AS p "
    "WHERE p.puzzle_id = puzzle_states.puzzle_id AND p.expert_time IS NOT NULL)";

// The same over the rows of ?3, a JSON array of ids.
constexpr const char* kAwardExpertsOf =
    "UPDATE main.puzzle_states SET award = ?2, last_modified_at = last_modified_at + 1 "
    "FROM catalog.puzzles AS p "
    "WHERE p.puzzle_id = puzzle_states.puzzle_id AND puzzle_states.award = ?1 "
    "AND p.expert_time IS NOT NULL AND puzzle_states.time_taken <= p.expert_time "
    "AND puzzle_states.puzzle_id IN (SELECT value FROM json_each(?3))";

constexpr const char* kFixInvalidExpertsOf =
    "UPDATE main.puzzle_states SET award = ?2 "
    "WHERE award = ?1 AND NOT EXISTS (SELECT 1 FROM catalog.puzzles AS p "
    "WHERE p.puzzle_id = puzzle_states.puzzle_id AND p.expert_time IS NOT NULL) "
    "AND puzzle_id IN (SELECT value FROM json_each(?3))";

// Both passes, in order: over every row, or over `ids` alone.
void run_passes(const db_sql::DbSql& q, const std::optional<std::vector<int64_t>>& ids) {
  using namespace db_sql::award;
  if (!ids) {
    db::step(*q.db, kAwardExperts, {no_hints, expert});
    db::step(*q.db, kFixInvalidExperts, {expert, no_hints});
    return;
  }
  const std::string array = db::detail::id_array(*ids);
  db::step(*q.db, kAwardExpertsOf, {no_hints, expert, array});
  db::step(*q.db, kFixInvalidExpertsOf, {expert, no_hints, array});
}

// ---- The record ----

struct Record {
  std::string catalog;
  std::string state;
  std::string counter;
  std::vector<int64_t> dirty;
};

std::string body_of(const Record& r) {
  std::string dirty;
  for (size_t k = 0; k < r.dirty.size(); ++k) dirty += (k ? "," : "") + std::to_string(r.dirty[k]);
  return std::string(kMagic) + "\ncatalog " + r.catalog + "\nstate " + r.state + "\ncounter " + r.counter +
         "\ndirty " + dirty + "\n";
}

uint32_t crc_of(const std::string& text) {
  return derived::crc32({reinterpret_cast<const unsigned char*>(text.data()), text.size()});
}

std::string encode(const Record& r) {
  std::string body = body_of(r);
  return body + "crc " + std::to_string(crc_of(body)) + "\n";
}

// Writes the record as the folder's record file; false when it cannot.
bool write_record(const std::string& folder, const Record& r) {
  const std::string text = encode(r);
  return derived::write_file(folder + kFileName, {reinterpret_cast<const unsigned char*>(text.data()), text.size()});
}

// Nothing for a text that is not a whole record of this format.
std::optional<Record> decode(const std::string& text) {
  const size_t crc_at = text.rfind("crc ");
  if (crc_at == std::string::npos) return std::nullopt;
  const std::string body = text.substr(0, crc_at);
  if (text.substr(crc_at) != "crc " + std::to_string(crc_of(body)) + "\n") return std::nullopt;
  std::istringstream in(body);
  std::string magic, line;
  std::getline(in, magic);
  if (magic != kMagic) return std::nullopt;
  Record r;
  auto field = [&in, &line](const char* name, std::string& out) {
    if (!std::getline(in, line) || line.rfind(std::string(name) + " ", 0) != 0) return false;
    out = line.substr(std::string(name).size() + 1);
    return true;
  };
  std::string dirty;
  if (!field("catalog", r.catalog) || !field("state", r.state) || !field("counter", r.counter) ||
      !field("dirty", dirty))
    return std::nullopt;
  std::istringstream ids(dirty);
  for (std::string id; std::getline(ids, id, ',');) {
    try {
      r.dirty.push_back(std::stoll(id));
    } catch (...) {
      return std::nullopt;
    }
  }
  return r;
}

std::string state_identity(db::Database& db) {
  std::optional<derived::FileIdentity> id = derived::identify(derived::schema_path(db, "main"));
  return id ? std::to_string(id->device) + ":" + std::to_string(id->inode) : std::string();
}

std::string counter_text(const derived::HeaderCounters& h) {
  return std::to_string(h.change_counter) + ":" + std::to_string(h.page_count);
}

// What a record needs to know of the file, read under one read lock on it:
// the connection's data_version and the header's counters.
struct Moment {
  int64_t data_version = 0;
  std::optional<derived::HeaderCounters> header;
};

Moment read_moment(db::Database& db) {
  db_sql::detail::ReadTransaction transaction(db);
  db::step(db, "SELECT 1 FROM main.sqlite_schema LIMIT 1");  // takes the read lock
  Moment m;
  m.data_version = db::data_version(db);
  m.header = derived::header_counters(db, "main");
  return m;
}

// ---- Collecting this connection's changes ----

// The rows of main.puzzle_states that the connection inserted or updated,
// as SQLite's update hook reports them (a row of a rolled-back change is
// kept too: checking it again changes nothing).
struct Dirty {
  std::set<int64_t> ids;
};

void note_change(void* dirty, int op, const char* schema, const char* table, sqlite3_int64 rowid) {
  if (op == SQLITE_DELETE || std::strcmp(schema, "main") != 0 || std::strcmp(table, "puzzle_states") != 0) return;
  static_cast<Dirty*>(dirty)->ids.insert(rowid);
}

struct Tracking {
  bool on = false;
  std::string folder;
  Record record;  // catalog and state of the last record
  uint64_t generation = 0;
  int64_t data_version = 0;
  uint64_t writes = 0;  // write_count at the last record
  std::shared_ptr<Dirty> dirty;
};

// What this database object tracks, kept on the object itself.
Tracking& tracking_of(db::Database& db) { return db::detail::kept<Tracking>(db, "award-passes"); }

void stop_tracking(db::Database& db) {
  if (db.is_open()) sqlite3_update_hook(db.connection(), nullptr, nullptr);
  tracking_of(db) = Tracking{};
}

// Collects from now on; the rows the record leaves dirty stay so until the
// passes run over them.
void start_tracking(db::Database& db, const std::string& folder, const Record& record, int64_t data_version) {
  auto dirty = std::make_shared<Dirty>();
  dirty->ids.insert(record.dirty.begin(), record.dirty.end());
  sqlite3_update_hook(db.connection(), note_change, dirty.get());
  tracking_of(db) = Tracking{true, folder, record, db::generation(db), data_version, db::write_count(db), dirty};
}

}  // namespace

void run(const db_sql::DbSql& q) {
  if (!enabled.load()) return;
  db::Database& db = *q.db;
  stop_tracking(db);
  const std::optional<std::string> folder = derived::folder(db);
  const std::optional<list_index::Stamp> stamp = list_index::catalog_stamp(db);
  const std::string state = state_identity(db);
  const bool recordable = folder && stamp && !state.empty();
  std::optional<Record> last;
  if (recordable) {
    if (std::optional<std::string> text = derived::read_file(*folder + kFileName)) last = decode(*text);
  }

  std::optional<std::vector<int64_t>> only;  // nothing: every row
  if (last && last->catalog == stamp->text() && last->state == state) {
    const Moment now = read_moment(db);
    if (now.header && counter_text(*now.header) == last->counter) {
      if (last->dirty.empty()) return start_tracking(db, *folder, *last, now.data_version);
      only = last->dirty;
    }
  }

  int64_t version_in_passes = 0;
  db::write_transaction(db, [&] {
    version_in_passes = db::data_version(db);
    run_passes(q, only);
  });
  if (!recordable) return;
  const Moment after = read_moment(db);
  if (!after.header || after.data_version != version_in_passes) {
    derived::remove_file(*folder + kFileName);  // another connection wrote since
    return;
  }
  Record record{stamp->text(), state, counter_text(*after.header), {}};
  if (!write_record(*folder, record)) return;
  start_tracking(db, *folder, record, after.data_version);
}

void checkpoint(const db_sql::DbSql& q) {
  db::Database& db = *q.db;
  Tracking& tracking = tracking_of(db);
  if (!tracking.on || db::write_count(db) == tracking.writes) return;
  if (db::generation(db) != tracking.generation) return stop_tracking(db);
  const Moment now = read_moment(db);
  if (!now.header || now.data_version != tracking.data_version) return stop_tracking(db);
  Record record = tracking.record;
  record.counter = counter_text(*now.header);
  record.dirty.assign(tracking.dirty->ids.begin(), tracking.dirty->ids.end());
  if (write_record(tracking.folder, record)) tracking.writes = db::write_count(db);
}

namespace detail {
void set_enabled(bool on) { enabled.store(on); }
}  // namespace detail

}  // namespace qz::award_passes
