// award_passes: setup's two award passes, run only where they can change
// something.
//
// The passes (award-experts, then fix-invalid-expert-awards) make stored
// awards follow the catalog's expert times. Run in full they read every
// progress row at every launch; yet they can only change a row whose award
// or time changed since they last ran, or every row when the catalog did.
// So after both have run and committed, the derived-data folder records the
// catalog's stamp, the state file's identity (device and inode) and its
// change counter; and while the database object is open, SQLite's update
// hook on the connection (which adds nothing to the file or the connection's
// schemas) collects the ids of the rows that this connection inserts or
// updates. At the next open the passes are
//   - skipped when the record matches the catalog, the file and its counter,
//     and no collected id was recorded since;
//   - run over the recorded ids alone when only those changed;
//   - run in full otherwise: another connection wrote (a widget, a second
//     process), the file was restored or replaced, the catalog is new, or the
//     record is missing, damaged or of another format.
// The stored awards are identical to what the full passes give.
//
// The collected ids are recorded by checkpoint(), which the library calls
// whenever it comes into view (the moment after a game), and only while no
// other connection has committed since the record: a process that ends
// between two checkpoints leaves a record that no longer matches its file,
// and the next open runs the full passes once.

#ifndef QZ_STORAGE_AWARD_PASSES_H_
#define QZ_STORAGE_AWARD_PASSES_H_

#include "qz/db_sql.h"

namespace qz::award_passes {

// Runs the passes where they can change something, records them, and starts
// collecting this connection's changes. Part of the query layer's setup.
void run(const db_sql::DbSql& q);

// Records the ids collected since the last record, when only this
// connection has written since; nothing otherwise. Cheap when nothing was
// written through the database object since the last call.
void checkpoint(const db_sql::DbSql& q);

namespace detail {
// Whether setup runs the award passes at all: the benchmarks' measure of an
// open without them. On by default.
void set_enabled(bool enabled);
}  // namespace detail

}  // namespace qz::award_passes

#endif  // QZ_STORAGE_AWARD_PASSES_H_
