// Fuzzes the soundness of the smart-hint solver: on a board whose marks
// agree with a solution, every hint's conclusion must agree with it too.
//
// Input bytes drive everything: the first picks three or four categories,
// the second the items per category (1 to 12), then come the solution (a
// permutation of the items of each category after the first, drawn from
// the bytes) and, one byte per cell, which cells show their mark; a last
// byte may cut the cell string short, as a host may send it. Hints are then
// followed one by one, each conclusion applied, until none is left: the
// smart hint's, and where it finds nothing (on boards of up to eight items,
// to keep each run short) the deep hint's. A conclusion that is not an empty
// cell taking the solution's mark, or a record whose mark is not the one
// its message asks for, is a finding.

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "qz/dorv_board.h"
#include "qz/dorv_board_hints.h"
#include "qz/error.h"

namespace {

namespace board = qz::dorv_board;
namespace hints = qz::dorv_board_hints;

class Bytes {
 public:
  Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  uint8_t next() { return pos_ < size_ ? data_[pos_++] : 0; }
  bool done() const { return pos_ >= size_; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

// The truth of every cell (0-based) under a solution drawn from the bytes.
std::vector<bool> draw_solution(int titles, int n, Bytes& bytes) {
  std::array<std::vector<int>, 4> group;
  for (int c = 0; c < titles; ++c) {
    for (int k = 0; k < n; ++k) group[c].push_back(k);
    for (int k = n - 1; c > 0 && k > 0; --k) std::swap(group[c][k], group[c][bytes.next() % (k + 1)]);
  }
  int gps = titles - 1;
  board::RowTable rows = board::cell_indices_for_rows(gps, n);
  int cells = rows.back().first + rows.back().count - 1;
  std::vector<bool> truth;
  for (int k = 1; k <= cells; ++k) {
    board::RowColumn rc = *board::index_to_row_column(rows, k);
    board::ItemCoordinate a = *board::encode_offset(rc.row, board::row_letters(gps), n);
    board::ItemCoordinate b = *board::encode_offset(rc.column, board::column_letters(gps), n);
    auto g = [&](board::ItemCoordinate x) { return group[x.letter - 'A'][x.number - 1]; };
    truth.push_back(g(a) == g(b));
  }
  return truth;
}

[[noreturn]] void finding(const std::string& what, int titles, int n, const std::string& cells) {
  std::fprintf(stderr, "%s: %d categories, %d items, board %s\n", what.c_str(), titles, n, cells.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Bytes bytes(data, size);
  int titles = 3 + (bytes.next() & 1);
  int n = 1 + bytes.next() % 12;
  std::vector<bool> truth = draw_solution(titles, n, bytes);

  // A cell shows its mark when its byte is odd; TRUE cells only when the
  // byte also has bit 1 set, so that boards of FALSE marks alone come up.
  std::string cells;
  for (bool t : truth) {
    uint8_t b = bytes.next();
    bool shown = (b & 1) && (!t || (b & 2));
    cells += !shown ? '_' : t ? 'O' : 'X';
  }
  if (!bytes.done()) {
    uint8_t cut = bytes.next();
    if (cut & 0x80) cells.resize(cut % (cells.size() + 1));
  }

  for (size_t step = 0; step <= truth.size(); ++step) {
    std::optional<hints::Hint> hint;
    try {
      hint = hints::suggest_move(titles, n, cells);
      if (!hint && n <= 8) hint = hints::deep_hint(titles, n, cells);
    } catch (const qz::Error& e) {
      finding(std::string("error on a supported board: ") + e.what(), titles, n, cells);
    }
    if (!hint) return 0;
    const bool mark = hint->mark;
    // Only messages that ask for TRUE say so; the others all ask for FALSE.
    if (mark != (hint->message.find("as TRUE.") != std::string_view::npos))
      finding("mark and message disagree", titles, n, cells);
    if (hint->conclusion.empty()) finding("hint without conclusion", titles, n, cells);
    for (int c : hint->conclusion) {
      if (c < 0 || static_cast<size_t>(c) >= cells.size()) finding("conclusion off the board", titles, n, cells);
      if (cells[c] != '_') finding("conclusion already marked: " + std::to_string(c), titles, n, cells);
      if (truth[c] != mark) finding("conclusion disagrees with the solution: " + std::to_string(c), titles, n, cells);
    }
    for (int c : hint->conclusion) cells[c] = mark ? 'O' : 'X';
  }
  finding("hints did not end", titles, n, cells);
}
