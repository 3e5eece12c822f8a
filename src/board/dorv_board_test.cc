// Board geometry: tables, offsets, coordinates and solution texts.

#include "qz/dorv_board.h"

#include <gtest/gtest.h>

#include <limits>

#include "qz/error.h"

namespace qz::dorv_board {
namespace {

// Checks the board geometry functions with literal expected values and with round trips between
// them. The row table is the base: the column table, the row and column of an index, and the index
// of a coordinate pair are each checked against it. Cells and items count from 1, while the
// positions given to solution_coordinates count from 0. Bad offsets, indices and pairs give
// nullopt, and an unsupported board size throws Error.
TEST(DorvBoard, GroupsPerSideAndLetters) {
  EXPECT_EQ(groups_per_side(3), 2);
  EXPECT_EQ(groups_per_side(4), 3);
  EXPECT_THROW(groups_per_side(1), Error);
  EXPECT_EQ(row_letters(2), "AC");
  EXPECT_EQ(column_letters(2), "BC");
  EXPECT_EQ(row_letters(3), "ADC");
  EXPECT_EQ(column_letters(3), "BCD");
  // Only 2 and 3 groups per side have letters. FAIL ends the test at the first value that does not
  // throw.
  for (int64_t gps : {1, 4, 0, -1}) {
    SCOPED_TRACE(gps);
    try {
      row_letters(gps);
      FAIL() << "no error";
    } catch (const Error& e) {
      EXPECT_EQ(std::string(e.what()), "unsupported groups-per-side: " + std::to_string(gps));
    }
    EXPECT_THROW(column_letters(gps), Error);
  }
}

// Each span is the first cell of a row and its cell count, so a start is the sum of the counts
// before it. With gps 2 and n 4, four rows of 8 cells put row 5 at 33, where the width drops to 4.
// An empty board gives an empty table, not an error.
TEST(DorvBoard, RowTable) {
  struct Case {
    int gps, n;
    std::vector<RowSpan> rows;
  } cases[] = {
      {2, 4, {{1, 8}, {9, 8}, {17, 8}, {25, 8}, {33, 4}, {37, 4}, {41, 4}, {45, 4}}},
      {3, 5, {{1, 15}, {16, 15}, {31, 15}, {46, 15}, {61, 15}, {76, 10}, {86, 10}, {96, 10},
              {106, 10}, {116, 10}, {126, 5}, {131, 5}, {136, 5}, {141, 5}, {146, 5}}},
      {2, 0, {}},
      {0, 3, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "gps " << c.gps << " n " << c.n);
    EXPECT_EQ(cell_indices_for_rows(c.gps, c.n), c.rows);
  }
}

TEST(DorvBoard, ColumnTableListsEveryCellOnce) {
  for (int gps : {2, 3}) {
    for (int n : {1, 2, 4, 7}) {
      SCOPED_TRACE(::testing::Message() << "gps " << gps << " n " << n);
      RowTable rows = cell_indices_for_rows(gps, n);
      ColumnTable columns = cell_indices_for_columns(gps, n);
      ASSERT_EQ(columns.size(), rows.size());
      // One slot per cell plus slot 0, which no cell uses because indices start at 1. For gps 2
      // and n 4 that is 48 + 1.
      std::vector<int> seen(static_cast<size_t>(n * n * gps * (gps + 1) / 2 + 1), 0);
      for (size_t c = 0; c < columns.size(); ++c) {
        // Column c + 1 reaches down through every row group whose width covers it.
        EXPECT_EQ(columns[c].size(), (static_cast<size_t>(gps) - c / static_cast<size_t>(n)) * static_cast<size_t>(n));
        for (size_t r = 0; r < columns[c].size(); ++r) {
          int index = columns[c][r];
          // Cells in a row are consecutive, so going one column right adds 1 to the row's first
          // cell.
          EXPECT_EQ(index, rows[r].first + static_cast<int>(c));
          // at() throws on an index past the last cell, where plain indexing would write outside
          // the vector.
          ++seen.at(static_cast<size_t>(index));
        }
      }
      for (size_t k = 1; k < seen.size(); ++k) EXPECT_EQ(seen[k], 1) << "cell " << k;
    }
  }
  EXPECT_THROW(cell_indices_for_columns(3, kMaxSide), Error);
}

TEST(DorvBoard, Offsets) {
  // The offset is made zero-based before dividing: (7 - 1) / 5 picks letter 1, D, and (7 - 1) % 5
  // + 1 gives item 2. That also keeps 15 as the last item of C and not the start of a fourth
  // group.
  EXPECT_EQ(encode_offset(7, "ADC", 5), (ItemCoordinate{'D', 2}));
  EXPECT_EQ(encode_offset(15, "ADC", 5), (ItemCoordinate{'C', 5}));
  EXPECT_EQ(encode_offset(1, "BC", 4), (ItemCoordinate{'B', 1}));
  EXPECT_EQ(encode_offset(0, "BC", 4), std::nullopt);
  EXPECT_EQ(encode_offset(9, "BC", 4), std::nullopt);
  // A side of 0 has no items, and the answer must come without dividing by it.
  EXPECT_EQ(encode_offset(1, "BC", 0), std::nullopt);

  EXPECT_EQ(decode_offset('D', 2, "ADC", 5), 7);
  EXPECT_EQ(decode_offset('C', 4, "BCD", 5), 9);
  EXPECT_EQ(decode_offset('B', 1, "ADC", 5), std::nullopt);
  EXPECT_EQ(decode_offset('A', 0, "ADC", 5), std::nullopt);
  EXPECT_EQ(decode_offset('A', 6, "ADC", 5), std::nullopt);

  // Offsets at the ends of the integer range name no item rather than wrap.
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  EXPECT_EQ(decode_offset('B', kMax, "BC", kMax), kMax);
  EXPECT_EQ(decode_offset('C', kMax, "BC", kMax), std::nullopt);
  // kMax / 2 + 1 is 2^62, so C starts after 2^62 items and item 2^62 - 1 lands exactly on kMax.
  // One item more, on the next line, would overflow.
  EXPECT_EQ(decode_offset('C', kMax / 2, "BC", kMax / 2 + 1), kMax);
  EXPECT_EQ(decode_offset('C', kMax / 2 + 1, "BC", kMax / 2 + 1), std::nullopt);
  EXPECT_EQ(encode_offset(kMax, "BC", 1), std::nullopt);
  EXPECT_EQ(encode_offset(kMax, "BC", kMax), (ItemCoordinate{'B', kMax}));
}

// Cell 94 lies in row 7, which starts at 86, so its column is 94 - 86 + 1 = 9. The board has 75 +
// 50 + 25 = 150 cells, which makes 151 the first index past the end.
TEST(DorvBoard, IndexToRowColumn) {
  RowTable rows = cell_indices_for_rows(3, 5);
  struct Case {
    int64_t index;
    std::optional<RowColumn> expected;
  } cases[] = {
      {94, RowColumn{7, 9}}, {150, RowColumn{15, 5}}, {1, RowColumn{1, 1}}, {15, RowColumn{1, 15}},
      {16, RowColumn{2, 1}}, {0, std::nullopt},       {151, std::nullopt},  {-3, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    EXPECT_EQ(index_to_row_column(rows, c.index), c.expected);
  }
}

// D2 with C4 is row 5 + 2 = 7 and column 5 + 4 = 9, hence 86 + 8 = 94. C1 with D1 has valid
// letters, but its column 11 is beyond the 5 cells of row 11.
TEST(DorvBoard, CoordinatesToIndex) {
  struct Case {
    int gps, n;
    CellCoordinate cell;
    std::optional<int64_t> expected;
  } cases[] = {
      {3, 5, {{'D', 2}, {'C', 4}}, 94},
      {2, 4, {{'C', 3}, {'B', 2}}, 42},
      {2, 4, {{'A', 1}, {'B', 1}}, 1},
      {2, 4, {{'C', 4}, {'B', 4}}, 48},
      {3, 5, {{'C', 1}, {'D', 1}}, std::nullopt},  // that pair is the block D x C
      {2, 4, {{'C', 1}, {'C', 1}}, std::nullopt},
      {3, 5, {{'D', 1}, {'D', 1}}, std::nullopt},
      {2, 4, {{'B', 1}, {'C', 1}}, std::nullopt},  // B is only a column letter
      {2, 4, {{'C', 1}, {'A', 1}}, std::nullopt},  // A is only a row letter
      {2, 4, {{'C', 1}, {'C', 2}}, std::nullopt},
      {2, 4, {{'A', 5}, {'B', 1}}, std::nullopt},
      {2, 4, {{'A', 1}, {'B', 0}}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(coordinate_text(c.cell));
    EXPECT_EQ(coordinates_to_index(c.cell, c.gps, c.n, cell_indices_for_rows(c.gps, c.n)), c.expected);
  }
  EXPECT_THROW(coordinates_to_index({{'A', 1}, {'B', 1}}, 4, 4, cell_indices_for_rows(4, 4)), Error);
}

TEST(DorvBoard, SolutionCoordinates) {
  // Positions 48 and -1 lie outside the 48 cells and are dropped, and the rest keep their input
  // order. Position 32 is cell 33, the first cell of row 5, so it reads C1B1.
  std::vector<int64_t> solution{0, 47, 48, -1, 3, 4, 8, 32};
  EXPECT_EQ(solution_coordinates(solution, 3, 4),
            (std::vector<std::string>{"A1B1", "C4B4", "A1B4", "A1C1", "A2B1", "C1B1"}));
  // Items of two digits: the first row has 36 cells, so position 35 is A1D12. Position 864 equals
  // the cell count and is dropped.
  std::vector<int64_t> big{0, 3 * 12 - 1, 6 * 12 * 12 - 1, 6 * 12 * 12};
  EXPECT_EQ(solution_coordinates(big, 4, 12), (std::vector<std::string>{"A1B1", "A1D12", "C12B12"}));
  for (int64_t titles : {2, 5}) {
    SCOPED_TRACE(titles);
    try {
      solution_coordinates(solution, titles, 4);
      FAIL() << "no error";
    } catch (const Error& e) {
      EXPECT_EQ(std::string(e.what()), "unsupported groups-per-side: " + std::to_string(titles - 1));
    }
  }
  // With no items there are no cells, so even position 0 yields no text.
  EXPECT_TRUE(solution_coordinates(solution, 3, 0).empty());
}

// Every cell's coordinate, decoded back, gives the cell's own index.
TEST(DorvBoard, SolutionCoordinatesAgreeWithCoordinatesToIndex) {
  for (int titles : {3, 4}) {
    for (int n : {1, 3, 7, 10}) {
      SCOPED_TRACE(::testing::Message() << "titles " << titles << " n " << n);
      int gps = titles - 1;
      RowTable rows = cell_indices_for_rows(gps, n);
      // The last row's final index is the cell count. back() needs a non-empty table, which holds
      // because n is at least 1 here.
      int cells = rows.back().first + rows.back().count - 1;
      std::vector<int64_t> all;
      for (int k = 0; k < cells; ++k) all.push_back(k);
      std::vector<std::string> texts = solution_coordinates(all, titles, n);
      // Stops here on a mismatch, since the loop below indexes texts by cell.
      ASSERT_EQ(texts.size(), all.size());
      for (int k = 1; k <= cells; ++k) {
        // The optionals can be dereferenced unchecked because k stays within 1 to cells, so each
        // lookup is expected to have a value.
        RowColumn rc = *index_to_row_column(rows, k);
        CellCoordinate cell{*encode_offset(rc.row, row_letters(gps), n),
                            *encode_offset(rc.column, column_letters(gps), n)};
        EXPECT_EQ(coordinate_text(cell), texts[static_cast<size_t>(k - 1)]);
        EXPECT_EQ(coordinates_to_index(cell, gps, n, rows), k);
      }
    }
  }
}

}  // namespace
}  // namespace qz::dorv_board
