// Propagation of marks by rounds: what the deep hint proves with.
//
// A round applies every rule, over all its instances, to the state that the
// previous round left, and only then adds what they ask; rounds go on to a
// fixpoint (a round that asks nothing new) or a contradiction. The rules, in
// the order that decides which of several derivations of one mark in one
// round keeps its premises:
//
//   line   a line with no TRUE and one cell that is not FALSE: that cell is
//          TRUE (premises: the line's FALSE cells)
//   cross  a TRUE cell: every other cell of its two lines is FALSE (the TRUE
//          cell)
//   share  a TRUE cell pairing x and y: (x, z) and (y, z) take the same mark
//          for every item z of a third category (the TRUE cell and the
//          marked one)
//   elim   item a with no TRUE toward category K, every one of whose cells
//          toward K that is not FALSE has a FALSE partner for item b: (a, b)
//          is FALSE (a's FALSE cells toward K and b's cells at a's options,
//          the reason of a cross-elimination)
//   lock   k lines of a block (2 <= k <= 4, k < n), none holding a TRUE,
//          whose cells that are not FALSE lie in exactly k slots: the
//          block's other lines are FALSE there (the k lines' cells outside
//          the k slots, the FALSE cells that lock them)
//
// Between derivations by the same rule, the one whose premises, ascending,
// are lexicographically lowest keeps them.
//
// A contradiction is found by a round's rules on the state before it: a
// line with every cell FALSE (no_option); the cross rule asking FALSE for a
// TRUE cell, or the line rule asking TRUE for a cell whose line holds
// another TRUE, present or asked for in the same round (two_true); any other
// ask for the opposite of a present mark, or both marks asked for one cell
// (clash). Of several in one round the first kind counts, then the lowest
// cell (and, for two lines with the same lowest cell, the one along a board
// row).
//
// Work per round follows the lines whose cells changed in the round before:
// only instances that read a changed cell can ask something new.

#ifndef QZ_BOARD_PROPAGATION_H_
#define QZ_BOARD_PROPAGATION_H_

#include <array>
#include <climits>
#include <cstdint>
#include <string_view>
#include <vector>

#include "deep_layout.h"

namespace qz::dorv_board_hints::detail {

enum class Rule : uint8_t { line, cross, share, elim, lock };
enum class Kind : uint8_t { no_option, two_true, clash };

// One derivation: its rule and instance, from which its premises follow.
//   line   the cells of line (a_cat, a, k_cat) at m1
//   cross  cell m1
//   share  cells m1 (the TRUE cell) and m2 (the marked cell)
//   elim   line (a_cat, a, k_cat) at m1, then line (b_cat, b, k_cat) at m2
//   lock   for each line item x in m1, line (a_cat, x, k_cat) outside
//          the slots m2
struct Source {
  Rule rule = Rule::line;
  uint8_t a_cat = 0, k_cat = 0, b_cat = 0;
  uint16_t a = 0, b = 0;
  uint64_t m1 = 0, m2 = 0;
  bool operator==(const Source&) const = default;
};

enum class Mode : uint8_t {
  exact,  // with the premises of every derivation
  fast,   // the same rounds, without premises
};

struct Outcome {
  enum class End : uint8_t {
    fixpoint,       // a round asked nothing new
    contradiction,  // in round `rounds`
    cut,            // the rounds allowed ran out first
  };
  End end = End::fixpoint;
  int rounds = 0;  // the contradiction's round, else the rounds that added marks
  Kind kind = Kind::no_option;
};

class Propagation {
 public:
  explicit Propagation(const Layout& layout);

  // The given marks: cell k is character k - 1 of the text, which must hold
  // every cell ("X" FALSE, "O" TRUE, anything else empty).
  void set_given(std::string_view text);
  // 0 empty, 1 TRUE, 2 FALSE.
  int given(int cell) const { return state_of(given_yes_, given_no_, cell); }
  uint64_t given_yes(int line) const { return given_yes_[static_cast<size_t>(line)]; }
  uint64_t given_no(int line) const { return given_no_[static_cast<size_t>(line)]; }
  // Whether the given marks ask nothing of any rule: known after the first
  // run() without an assumption.
  bool given_is_fixpoint() const { return given_is_fixpoint_; }

  // Propagates the given marks, with the empty cell `assumed` marked `mark`
  // when `assumed` is above 0, for at most `max_rounds` rounds. The first
  // run has no assumption (and, when it ends in a contradiction, nothing
  // else is asked). Only an exact run keeps premises, which reason() needs.
  Outcome run(int assumed, bool mark, Mode mode, int max_rounds = INT_MAX);
  // The same run in steps: start() sets up (and answers a contradiction of
  // round 0, or `cut` to go on), each step() runs one more round.
  Outcome start(int assumed, bool mark, Mode mode);
  Outcome step();

  // A run between two steps, to go on with later; an exact run keeps the
  // premises of its derived marks too.
  struct Snapshot {
    struct Dirty {
      int line;
      uint64_t yes, no;
    };
    std::vector<uint64_t> yes, no;
    std::vector<Dirty> dirty;
    std::array<uint64_t, 16> lock_dirty{};
    std::vector<int> derived;
    std::vector<Source> sources;  // of `derived`, in an exact run
    int assumed = 0, round = 0;
    Mode mode = Mode::fast;
  };
  void save(Snapshot& out) const;
  void restore(const Snapshot& in);
  // About what one snapshot holds.
  size_t snapshot_bytes() const;

  // After run(): the state reached, and the cells that rounds marked (not
  // the given ones, nor the assumed one), each with its mark.
  int at(int cell) const { return state_of(yes_, no_, cell); }
  const std::vector<int>& derived() const { return derived_; }
  // After an exact run's contradiction: the given marks its derivation
  // rests on, traced back through derived marks, ascending, without the
  // assumed cell.
  std::vector<int> reason();

  // The premises of a derivation, in the order the source lists them.
  using Premises = std::array<int, 4 * 64>;
  int premises(const Source& s, Premises& out) const;

 private:
  struct CellAsk {
    std::array<Source, 2> source;  // [0] TRUE, [1] FALSE
    uint8_t asked = 0;             // bit 0 TRUE, bit 1 FALSE
  };
  struct Site {
    bool found = false;
    Kind kind = Kind::no_option;
    int cell = 0;
    int order = 0;  // between two lines with the same lowest cell
    int line = 0;   // a no_option's line
  };

  int state_of(const std::vector<uint64_t>& yes, const std::vector<uint64_t>& no, int cell) const;
  int line_of_cell(int cell) const;
  int bit_of_cell(int cell) const;

  void clear_run();
  void reset(int assumed, bool mark);
  void put(int cell, bool mark);
  void mark_dirty(int line, uint64_t yes_bits, uint64_t no_bits);
  void look_at(int line);
  void share(int xc, int x, int yc, int y, int zc, int t);
  void lock(int cat, int toward, uint64_t changed);
  void ask(int pc, int p, int qc, int q, bool mark, const Source& s);
  bool better(const Source& a, const Source& b) const;
  int lowest_premise(const Source& s) const;
  int sorted_premises(const Source& s, Premises& out) const;
  void found(Kind kind, int cell, int order = 0, int line = 0);
  void no_option_in(int line);
  void check_asks();
  void apply();
  void clear_asks();
  void push_premises(const Source& s, std::vector<int>& stack) const;
  void push_other_true(int cell, std::vector<int>& stack) const;

  const Layout& layout_;
  std::vector<int> all_lines_;
  std::vector<uint64_t> given_yes_, given_no_;  // per line
  bool given_is_fixpoint_ = false;
  bool given_known_ = false;

  std::vector<uint64_t> yes_, no_;          // the state, per line
  std::vector<uint64_t> new_yes_, new_no_;  // marks added by the last round
  std::vector<int> dirty_;                  // lines with new marks
  std::vector<uint8_t> in_dirty_;
  std::array<uint64_t, 16> lock_dirty_{};  // per block side: lines with new FALSE cells

  std::vector<CellAsk> asks_;  // per cell
  std::vector<int> asked_;
  std::vector<int> ask_lines_;  // lines with cells asked for
  std::vector<uint64_t> asked_true_, asked_false_;  // per line
  Site site_;

  std::vector<Source> source_;  // per derived cell
  std::vector<uint8_t> is_derived_;
  std::vector<int> derived_;
  std::vector<uint8_t> seen_;  // reason(): cells traced
  std::vector<int> stack_, traced_;
  int assumed_ = 0;
  int round_ = 0;
  Mode mode_ = Mode::fast;
};

}  // namespace qz::dorv_board_hints::detail

#endif  // QZ_BOARD_PROPAGATION_H_
