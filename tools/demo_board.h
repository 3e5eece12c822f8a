// The deduction board as the demo's puzzle engine holds and draws it.
//
// The geometry comes from the core's `dorv-board` operations: the groups
// per side, the letters of each side and the row table once, and a cell's
// board row and column from `index->row-column` each time the engine asks.
// The cell at a board row and column is the row's first cell plus the
// column, as the row table defines it. The labels come from the puzzle
// record. The engine keeps the marks as a cell string ('X' FALSE, 'O' TRUE,
// '_' empty, one character per cell in cell order), the form the smart-hint
// solver takes. Marking a cell TRUE crosses out the rest of its row and
// column within its block, as a player's engine does.

#ifndef QZ_TOOLS_DEMO_BOARD_H_
#define QZ_TOOLS_DEMO_BOARD_H_

#include <set>
#include <string>
#include <vector>

#include "demo_host.h"
#include "demo_out.h"

namespace qz::demo {

class Board {
 public:
  // Reads the geometry for the puzzle record's labels through `host`,
  // which must outlive the board.
  Board(Host& host, const Json& puzzle);

  size_t title_count() const { return labels_.size(); }
  size_t subtitle_count() const { return n_; }
  const std::string& cells() const { return cells_; }
  bool solved() const { return cells_.find('_') == std::string::npos; }

  // Marks cell `index` (0-based) TRUE, crossing out its block row and column.
  void mark_true(size_t index);
  void mark_false(size_t index) { cells_.at(index) = 'X'; }

  // The two items a cell pairs, "Ada/Iris".
  std::string pair_name(size_t index) const;

  // Draws the grid with category and item labels; `reason` and
  // `conclusion` (0-based) are marked as a hint shows them.
  void draw(Out& out, const std::set<size_t>& reason = {}, const std::set<size_t>& conclusion = {}) const;

 private:
  struct Row {
    size_t first;  // 1-based index of the row's first cell
    size_t count;
  };
  static constexpr size_t kNoCell = static_cast<size_t>(-1);

  // Board row and column (1-based) of a 0-based cell, from the core.
  std::pair<size_t, size_t> row_column(size_t index) const;
  // 0-based cell at a board row and column, or kNoCell when the row is shorter.
  size_t index_at(size_t row, size_t column) const;
  // The category (label) and item of a side's 1-based offset.
  const Json& label_of(const std::vector<std::string>& letters, size_t offset) const;
  std::string item_of(const std::vector<std::string>& letters, size_t offset) const;

  Host& host_;
  Json labels_;
  Json row_table_;  // as `cell-indices-for-rows` answers it
  size_t gps_ = 0;
  size_t n_ = 0;
  std::vector<std::string> row_letters_, column_letters_;
  std::vector<Row> rows_;
  std::string cells_;
};

// Whether a hint tells the engine to mark its conclusion TRUE (else FALSE):
// the record's boolean `mark` when it has one, otherwise its message, which
// says "as TRUE" for a TRUE hint alone.
bool marks_true(const Json& hint);

}  // namespace qz::demo

#endif  // QZ_TOOLS_DEMO_BOARD_H_
