// db_path: where the three database files lie.
//
// make() reads the environment (QZ_STATE, QZ_HOME, QZ_CATALOG, QZ_LIB, QZ_APP,
// QZ_APP_VARIANT) afresh at each call and returns the full paths; it keeps
// nothing and tests no path for existence.

#ifndef QZ_DB_PATH_H_
#define QZ_DB_PATH_H_

#include <optional>
#include <string>

#include "qz/value.h"

namespace qz::db_path {

struct Locations {
  std::string state;    // QZ_STATE, or QZ_HOME (else ".") + "/Database.sqlite"
  std::string catalog;  // QZ_CATALOG, or QZ_LIB (else ".") + "/db-TAG-catalog.sqlite"
  std::string details;  // QZ_LIB (else ".") + "/db-TAG-details.sqlite"
};

// `new`: the locations as the environment gives them now. Without QZ_APP
// there is no app to find files for: throws qz::Error "QZ_APP is not set"
// rather than pointing a host at ./Database.sqlite of whatever directory it
// runs in. (A present but empty QZ_APP is taken as it is.)
Locations make();

inline const std::string& state(const Locations& l) { return l.state; }
inline const std::string& catalog(const Locations& l) { return l.catalog; }
inline const std::string& details(const Locations& l) { return l.details; }

// `set-aside-state`: moves the state file at l.state, with its journal,
// aside beside itself as "PATH.damaged-TIME" (TIME in seconds since the
// epoch; "-2", "-3" ... after it when that name is taken) and returns the
// new path, so that the next db::open starts a new state and the damaged
// file is kept for recovery. For a state file that fails to open as
// damaged or not a database, after the player has been told. Nothing when
// there is no file at the path. Throws qz::Error (kBadState) "state file is
// open: PATH" while a database object of this process has the file open
// (another process's use cannot be seen: call it only while the app's other
// processes leave the state alone), and kStorage "cannot set aside PATH:
// REASON" when a move fails, with everything moved back.
std::optional<std::string> set_aside_state(const Locations& l);

// The record form hosts see: {state, catalog, details}, and back. from_record
// throws qz::Error when a field is missing or not a text.
Record to_record(const Locations& l);
Locations from_record(const Record& r);

}  // namespace qz::db_path

#endif  // QZ_DB_PATH_H_
