// The deep hint's layout, from the board geometry.

#include "deep_layout.h"

#include "qz/dorv_board.h"

namespace qz::dorv_board_hints::detail {

// Builds the lookup tables in three passes, each relying on the one before: block strides for both
// orders of a category pair, then a record per line, then the items and lines of each cell. Cell
// numbers run on from one row group to the next, so three categories of three items put block A x
// B at cell 1, A x C at 4 and C x B at 19.
Layout::Layout(int gps, int n)
    : categories_(gps + 1), n_(n), all_(n >= 64 ? ~uint64_t{0} : (uint64_t{1} << n) - 1) {
  const std::string_view row_letters = dorv_board::row_letters(gps);
  const std::string_view column_letters = dorv_board::column_letters(gps);
  int first = 1;  // the first cell of row group i
  for (int i = 0; i < gps; ++i) {
    const int count = (gps - i) * n;  // cells in each row of the group
    const int r = row_letters[static_cast<size_t>(i)] - 'A';
    for (int j = 0; i + j < gps; ++j) {
      const int q = column_letters[static_cast<size_t>(j)] - 'A';
      const int base = first + j * n;
      pairs_[static_cast<size_t>(r * 4 + q)] = {base, count, 1, true};
      pairs_[static_cast<size_t>(q * 4 + r)] = {base, 1, count, false};
    }
    first += n * count;
  }
  cells_ = first - 1;
  for (int l = 0; l < lines(); ++l) {
    const int cat = l / n / categories_, toward = l / n % categories_, item = l % n;
    const Pair& b = pair(cat, toward);
    LineInfo info{static_cast<uint8_t>(cat), static_cast<uint8_t>(item), static_cast<uint8_t>(toward), 0,
                  b.base + item * b.p_stride, b.q_stride, side(toward, cat), {}, {}, {}};
    for (int z = 0; z < categories_; ++z) {
      // A category toward itself still gets a record, which keeps line numbers usable as indices.
      // With four categories such a record has three others, so the stop at two keeps the writes
      // inside the arrays.
      if (z == cat || z == toward || info.others == 2) continue;
      const auto k = static_cast<size_t>(info.others++);
      info.other[k] = static_cast<uint8_t>(z);
      info.sibling[k] = line(cat, item, z);
      info.beyond[k] = side(toward, z);
    }
    lines_.push_back(info);
  }
  // Here first is one past the last cell, which leaves room for the unused entry 0.
  items_.resize(static_cast<size_t>(first));
  for (int i = 0; i < gps; ++i) {
    const int r = row_letters[static_cast<size_t>(i)] - 'A';
    for (int j = 0; i + j < gps; ++j) {
      const int q = column_letters[static_cast<size_t>(j)] - 'A';
      for (int a = 0; a < n; ++a)
        for (int b = 0; b < n; ++b)
          items_[static_cast<size_t>(cell(r, a, q, b))] = {static_cast<uint8_t>(r), static_cast<uint8_t>(a),
                                                            static_cast<uint8_t>(q), static_cast<uint8_t>(b), 0, 0};
    }
  }
  for (size_t c = 1; c < items_.size(); ++c) {
    CellItems& i = items_[c];
    i.row_line = line(i.row_cat, i.row_item, i.col_cat);
    i.column_line = line(i.col_cat, i.col_item, i.row_cat);
  }
}

}  // namespace qz::dorv_board_hints::detail
