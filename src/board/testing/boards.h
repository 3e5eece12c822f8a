// Random boards with a hidden solution, and a solver that counts the
// solutions of a board's marks, for the solver's property tests.
//
// A solution pairs every item of category A with one item of each other
// category; two items belong together when they are paired with the same
// item of A. The solver tries the pairings of A's items in order, each
// category's choice kept within the items that the marks still allow
// (no FALSE, the TRUE where there is one), and checks every pair of other
// categories as it goes; it is exact, and quick for the boards of the tests
// (up to eight items).

#ifndef QZ_BOARD_TESTING_BOARDS_H_
#define QZ_BOARD_TESTING_BOARDS_H_

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "board/deep_layout.h"

namespace qz::dorv_board_hints::testing {

// A random pairing: entry [c][k] is the item of A (0-based) that item k of
// category c goes with, so two items belong together exactly when their
// entries are equal; category A is paired with itself. A plain
// Fisher-Yates on raw draws, the same on every standard library.
std::array<std::vector<int>, 4> random_groups(int titles, int n, std::mt19937& rng);

class Solution {
 public:
  // A random solution; the draws are plain raw draws, the same on every
  // standard library.
  Solution(int titles, int n, std::mt19937& rng);
  int titles() const { return titles_; }
  int n() const { return n_; }
  // The truth of every cell, 0-based as hosts count them.
  size_t size() const { return truth_.size(); }
  bool at(size_t cell) const { return truth_[cell]; }
  // The board with every cell marked.
  std::string full() const;

 private:
  int titles_, n_;
  std::vector<bool> truth_;
};

// How a board's marks are drawn from its solution.
enum class Style {
  any_mark,    // each cell shown with a random density
  false_only,  // FALSE cells only
  minimal,     // marks removed from the full board, in random order, while
               // the solution stays unique
};

std::string draw_board(const Solution& solution, Style style, std::mt19937& rng);

// The number of solutions of the marks of a full-length cell string,
// counted up to `limit`.
int count_solutions(int titles, int n, std::string_view cells, int limit);

}  // namespace qz::dorv_board_hints::testing

#endif  // QZ_BOARD_TESTING_BOARDS_H_
