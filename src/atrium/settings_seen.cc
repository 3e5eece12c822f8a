// The settings as the library last read them, kept until the database
// changes.
//
// Workload: every item and section record reads a few settings (zen mode,
// the perspective, the language), each a query. The values read are kept on
// the database object with the moment they were read at, and serve until
// that moment passes: a write through the object (write_count), another
// connection's commit (data_version) or a new connection (generation). In
// the read transaction of the request that read them, which no other
// connection's commit can reach, they serve without even asking
// data_version.

#include <map>
#include <string>

#include "atrium/detail.h"
#include "storage/db_internal.h"

namespace qz::atrium::detail {
namespace {

struct SettingsSeen {
  bool valid = false;
  uint64_t generation = 0;
  uint64_t writes = 0;
  int64_t data_version = 0;
  std::optional<uint64_t> request_read;  // the read transaction they were read in
  std::map<std::string, Value, std::less<>> values;
};

}  // namespace

Value setting(const Model& m, std::string_view key) {
  db::Database& db = *m.db_sql.db;
  SettingsSeen& seen = db::detail::kept<SettingsSeen>(db, "atrium-settings");
  const uint64_t generation = db::generation(db), writes = db::write_count(db);
  const std::optional<uint64_t> read = db::detail::request_read(db);
  bool fresh = seen.valid && seen.generation == generation && seen.writes == writes;
  if (fresh && !(read && seen.request_read == read)) fresh = seen.data_version == db::data_version(db);
  // request_read() is asked again below, not taken from `read`: data_version()
  // may itself have begun the request's read transaction.
  if (!fresh) {
    seen = SettingsSeen{true, generation, writes, db::data_version(db), db::detail::request_read(db), {}};
  } else {
    seen.request_read = db::detail::request_read(db);
  }
  auto it = seen.values.find(key);
  if (it != seen.values.end()) return it->second;
  Value value = db_sql::settings_get(m.db_sql, key);
  // The read may have begun the request's read transaction.
  seen.request_read = db::detail::request_read(db);
  return seen.values.emplace(std::string(key), value).first->second;
}

}  // namespace qz::atrium::detail
