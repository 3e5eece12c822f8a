// Fuzzes the board geometry and the smart-hint solver with raw counts and
// cell strings, as a host could pass them.
//
// Input: a title count and a subtitle count, then the cell string. A count
// is one byte: below 0xF0 it is that byte minus 8 (small values, some of
// them negative), 0xF0 and above take the next 8 bytes as a raw int64.
// The solver, each technique alone, the deep hint (on boards of up to ten
// items, to keep each run short) and the geometry functions run on them;
// errors are expected, crashes, sanitizer reports and unsound hint shapes
// (a conclusion that is not an empty cell of the board, a cell index off
// the board, a mark that the message does not ask for) are findings.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "board/techniques.h"
#include "qz/dorv_board.h"
#include "qz/dorv_board_hints.h"
#include "qz/error.h"

namespace {

namespace board = qz::dorv_board;
namespace hints = qz::dorv_board_hints;

class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  int64_t count() {
    if (pos_ >= size_) return 0;
    uint8_t b = data_[pos_++];
    if (b < 0xF0) return static_cast<int64_t>(b) - 8;
    int64_t v = 0;
    size_t n = std::min<size_t>(8, size_ - pos_);
    std::memcpy(&v, data_ + pos_, n);
    pos_ += n;
    return v;
  }
  std::string_view rest() const {
    return {reinterpret_cast<const char*>(data_ + pos_), pos_ < size_ ? size_ - pos_ : 0};
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

[[noreturn]] void finding(const char* what, int64_t a, int64_t b, std::string_view cells) {
  std::fprintf(stderr, "%s: counts %lld %lld, cells %.*s\n", what, static_cast<long long>(a),
               static_cast<long long>(b), static_cast<int>(cells.size()), cells.data());
  std::abort();
}

// A hint's cells lie on the board (indices from `base`), and its conclusion
// cells are empty there.
void check_hint(const hints::Hint& hint, int base, int64_t cell_count, std::string_view cells, int64_t a,
                int64_t b) {
  if (hint.conclusion.empty()) finding("hint without conclusion", a, b, cells);
  // Only messages that ask for TRUE say so; the others all ask for FALSE.
  if (hint.mark != (hint.message.find("as TRUE.") != std::string_view::npos))
    finding("mark and message disagree", a, b, cells);
  auto on_board = [&](int c) { return c >= base && c < cell_count + base; };
  for (int c : hint.reason)
    if (!on_board(c)) finding("reason cell off the board", a, b, cells);
  for (int c : hint.conclusion) {
    if (!on_board(c)) finding("conclusion cell off the board", a, b, cells);
    if (hints::Cells(cells).at(c - base + 1) != hints::CellState::empty) finding("conclusion not empty", a, b, cells);
  }
}

template <typename F>
void expect_errors_only(F f) {
  try {
    f();
  } catch (const qz::Error&) {
  }
}

void fuzz_geometry(int64_t a, int64_t b, std::string_view rest) {
  expect_errors_only([&] { board::groups_per_side(a); });
  expect_errors_only([&] { board::row_letters(a); });
  expect_errors_only([&] { board::column_letters(b); });
  std::vector<int64_t> solution;
  for (size_t i = 0; i + 1 < rest.size() && i < 64; i += 2)
    solution.push_back(static_cast<int8_t>(rest[i]) * 256 + static_cast<uint8_t>(rest[i + 1]));
  expect_errors_only([&] { board::solution_coordinates(solution, a, b); });
  int64_t gps = a;
  if (gps < 2 || gps > 3 || b < 1 || b > 80) return;
  board::RowTable rows = board::cell_indices_for_rows(gps, b);
  for (int64_t index : {a * b, b - a, static_cast<int64_t>(rest.size()), int64_t{0}, -b})
    board::index_to_row_column(rows, index);
  std::string_view letters = board::row_letters(gps);
  for (char letter : std::string_view("ABCDE@")) {
    board::decode_offset(letter, b, letters, b);
    board::decode_offset(letter, a, letters, INT64_MAX);
  }
  board::encode_offset(a * b, board::column_letters(gps), b);
  board::encode_offset(INT64_MAX, letters, b);
  board::CellCoordinate cell{{'A', b}, {'C', a}};
  board::coordinates_to_index(cell, gps, b, rows);
  board::coordinate_text(cell);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Reader in(data, size);
  int64_t titles = in.count();
  int64_t subtitles = in.count();
  std::string_view cells = in.rest();

  fuzz_geometry(titles, subtitles, cells);

  // The host's entry points, with every count it could send.
  for (auto entry : {hints::suggest_move, hints::deep_hint}) {
    if (entry == hints::deep_hint && subtitles > 10) continue;
    try {
      if (auto hint = entry(titles, subtitles, cells)) {
        int64_t gps = titles - 1;
        board::RowTable rows = board::cell_indices_for_rows(gps, subtitles);
        check_hint(*hint, 0, rows.back().first + rows.back().count - 1, cells, titles, subtitles);
      }
    } catch (const qz::Error&) {
    }
  }

  // Each technique alone, on the tables of the board, and once on tables
  // of another board, which must be refused.
  int64_t gps = titles - 1;
  if (gps < 2 || gps > 3 || subtitles < 1 || subtitles > hints::kMaxItems) return 0;
  board::RowTable rows = board::cell_indices_for_rows(gps, subtitles);
  board::ColumnTable columns = board::cell_indices_for_columns(gps, subtitles);
  int64_t cell_count = rows.back().first + rows.back().count - 1;
  hints::Cells view(cells);
  for (const hints::detail::Technique& technique : hints::detail::kTechniques)
    if (auto hint = technique.entry(gps, subtitles, rows, columns, view))
      check_hint(*hint, 1, cell_count, cells, titles, subtitles);
  board::RowTable other = board::cell_indices_for_rows(5 - gps, subtitles);
  expect_errors_only([&] {
    hints::detail::kTechniques[cells.size() % hints::detail::kTechniques.size()].entry(gps, subtitles, other, columns,
                                                                                     view);
  });
  return 0;
}
