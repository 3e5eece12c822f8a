// hint: the screen model of the hint menu shown over a puzzle being played.
//
// A flat list of rows: a label with the number of hints taken on the puzzle,
// then three buttons that close the menu and hand an action to the host's
// puzzle engine (check progress, erase mistakes, suggest a move). In zen
// mode (the setting "zen" holds any value) the label is left out and the
// buttons move up. The model keeps only the puzzle id and no queue: every
// effect travels in the rows. Zen mode, the app kind and the count are read
// at every call, so a change shows at the next read.

#ifndef QZ_HINT_H_
#define QZ_HINT_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "qz/db.h"
#include "qz/db_sql.h"
#include "qz/value.h"

namespace qz::hint {

struct State {
  std::optional<int64_t> puzzle_id;
};

struct Model {
  db_sql::DbSql db_sql;  // over the host's database object (db_sql.db)
  State state;
};

// Makes a model over the host's database, set to `puzzle_id` when given.
std::shared_ptr<Model> make(std::shared_ptr<db::Database> db, std::optional<int64_t> puzzle_id = std::nullopt);

void set_puzzle(Model& m, int64_t puzzle_id);

// 3 in zen mode, 4 otherwise.
int64_t count_items(const Model& m);

// The row at `index` (0 to count_items() - 1), or the value that `keys`
// select in it; absent for any other index. The label row needs the puzzle
// and raises "puzzle not set" without one; the buttons need none.
Value item(const Model& m, int64_t index, std::span<const Value> keys = {});

}  // namespace qz::hint

#endif  // QZ_HINT_H_
