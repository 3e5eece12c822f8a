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
#include <utility>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <memory_resource>
#include <span>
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
  int given(int cell) const { return state_of(given_.data(), given_.data() + lines_, cell); }
  uint64_t given_yes(int line) const { return given_[static_cast<size_t>(line)]; }
  uint64_t given_no(int line) const { return given_[static_cast<size_t>(lines_ + line)]; }

  // Propagates the given marks, with the empty cell `assumed` marked `mark`
  // when `assumed` is above 0, for at most `max_rounds` rounds. The first
  // run has no assumption (and, when it ends in a contradiction, nothing
  // else is asked). Only an exact run keeps premises, which reason() needs.
  Outcome run(int assumed, bool mark, Mode mode, int max_rounds = INT_MAX);
  // The same run in steps: start() sets up (and answers a contradiction of
  // round 0, or `cut` to go on), each step() runs one more round. A caller
  // that will not go on past this round may pass `last`: a round that would
  // go on then leaves its marks unadded (and the run unfit for more).
  Outcome start(int assumed, bool mark, Mode mode);
  Outcome step(bool last = false);

  // A run between its steps. A Propagation works on one run at a time: its
  // own, unless use() names another. Runs of several assumptions can so take
  // turns, a step each, without copying: each keeps its state, what its
  // next step must look at, and its derived marks (with their premises in
  // an exact run). A run is only read and written by a Propagation of the
  // layout that started it. Its memory comes from `memory`, which must
  // outlive it.
  class Run {
   public:
    explicit Run(std::pmr::memory_resource* memory = std::pmr::get_default_resource())
        : state(memory), dirty(memory), derived(memory), sources(memory), rivals(memory) {}

   private:
    friend class Propagation;
    struct Dirty {
      int line;
      uint64_t yes, no;  // the marks the last round added to the line
    };
    std::pmr::vector<uint64_t> state;  // per line its TRUE items, then per line its FALSE items
    std::pmr::vector<Dirty> dirty;
    std::array<uint64_t, 16> lock_dirty{};  // per block side: lines with new FALSE cells
    std::pmr::vector<int> derived;
    // In an exact run: for each derived mark the first derivation of its
    // first rule, and the others of that rule (by place in `derived`,
    // ascending).
    std::pmr::vector<Source> sources;
    std::pmr::vector<std::pair<int, Source>> rivals;
    int assumed = 0, round = 0;
    Mode mode = Mode::fast;
  };
  // Later calls work on `run`, or on the Propagation's own run when it is
  // null. The run must outlive its use.
  void use(Run* run);
  // About what one run holds between its steps.
  size_t run_bytes() const;

  // After run(): the state reached, and the cells that rounds marked (not
  // the given ones, nor the assumed one), each with its mark.
  int at(int cell) const { return state_of(yes_, no_, cell); }
  std::span<const int> derived() const { return run_->derived; }
  // After an exact run's contradiction: the given marks its derivation
  // rests on, traced back through derived marks, ascending, without the
  // assumed cell. The trace stops once it has found `enough` of them: a
  // caller that only wants fewer learns so sooner (and gets those found).
  std::vector<int> reason(size_t enough = SIZE_MAX);

  // The premises of a derivation, in the order the source lists them.
  using Premises = std::array<int, 4 * 64>;
  int premises(const Source& s, Premises& out) const;

 private:
  struct CellAsk {
    std::array<Source, 2> source;  // [0] TRUE, [1] FALSE: the first of the first rule
    std::array<int, 2> rival{-1, -1};  // in an exact run: the last other one, in contenders_
    uint8_t asked = 0;                 // bit 0 TRUE, bit 1 FALSE
  };
  // Another derivation of a mark asked for in this round, by the same rule
  // as the first; which one keeps its premises is settled only where
  // reason() needs it.
  struct Contender {
    Source source;
    int next;  // the one asked before it, or -1
  };
  struct Site {
    bool found = false;
    Kind kind = Kind::no_option;
    int cell = 0;
    int order = 0;  // between two lines with the same lowest cell
    int line = 0;   // a no_option's line
  };

  int state_of(const uint64_t* yes, const uint64_t* no, int cell) const;
  int line_of_cell(int cell) const;
  int bit_of_cell(int cell) const;

  void clear_asks_and_site();
  void reset(int assumed, bool mark, Mode mode);
  void put(int cell, bool mark);
  void mark_dirty(int line, uint64_t yes_bits, uint64_t no_bits, int side, int item);
  void end_dirty();
  void look_at(int line, uint64_t ny, uint64_t nf);
  void share(int l1, int l2, int t);
  void lock(int cat, int toward, uint64_t changed);
  // Asks `mark` for the cell at bit q of `line`.
  void ask(int line, int q, bool mark, const Source& s);
  bool better(const Source& a, const Source& b) const;
  Source best(Source first, const std::pair<int, Source>* from, const std::pair<int, Source>* to) const;
  Source best_asked(int cell, size_t i) const;
  void found(Kind kind, int cell, int order = 0, int line = 0);
  void no_option_in(int line);
  void check_asks();
  void apply();
  void clear_asks();
  void push_premises(const Source& s, std::vector<int>& stack) const;
  void push_other_true(int cell, std::vector<int>& stack) const;

  const Layout& layout_;
  std::vector<int> all_lines_;
  int lines_;
  std::vector<uint64_t> given_;  // as a run's state
  // Whether the given marks ask nothing of any rule: known after the first
  // run() without an assumption, and then a run's first round looks only
  // at the lines of its assumed cell.
  bool given_is_fixpoint_ = false;
  bool given_known_ = false;

  Run own_;
  Run* run_ = &own_;
  uint64_t* yes_ = nullptr;  // run_'s state
  uint64_t* no_ = nullptr;

  // While marks are added: per line, 1 + its place in the run's dirty
  // list, else 0.
  std::vector<int> dirty_at_;

  std::vector<CellAsk> asks_;  // per cell
  std::vector<Contender> contenders_;
  std::vector<int> asked_;
  std::vector<int> by_line_;  // cells the line rule asked TRUE for
  std::vector<int> ask_lines_;  // lines with cells asked for
  std::vector<uint64_t> asked_true_, asked_false_;  // per line
  Site site_;
  // Per cell: the categories toward which share() paired its items in this
  // round (a bit each), and the cells with any.
  std::vector<uint8_t> shared_;
  std::vector<int> shared_cells_;

  std::vector<int> derived_at_;  // reason(): per cell, 1 + its place in derived, else 0
  std::vector<uint8_t> seen_;    // reason(): cells traced
  std::vector<int> stack_, traced_;
};

}  // namespace qz::dorv_board_hints::detail

#endif  // QZ_BOARD_PROPAGATION_H_
