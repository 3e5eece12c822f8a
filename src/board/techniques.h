// The seven techniques of the smart-hint solver, as one table.
//
// find_hint() walks kTechniques in order and answers the first hint found;
// the host registry walks the same table to offer each technique alone as
// "dorv-board-hints." + name, bound to its entry. Each row says what a hint
// of the technique asks for: its name is also the hint record's `technique`,
// and the mark rule says which mark its conclusion cells take.
//
// Every hint a technique builds is stamped with its row (stamp()), so the
// hints of the building blocks carry the same fields as find_hint()'s.

#ifndef QZ_BOARD_TECHNIQUES_H_
#define QZ_BOARD_TECHNIQUES_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "qz/dorv_board_hints.h"

namespace qz::dorv_board_hints::detail {

// What one search shares between the techniques (hints_frame.cc).
struct Search;

enum class MarkRule : uint8_t {
  yes,    // the conclusion cells are TRUE
  no,     // the conclusion cells are FALSE
  inner,  // the mark of the pair's inner cell (a transposition)
};

// The public entry of one technique: (gps, n, row table, column table, cells).
using TechniqueEntry = std::optional<Hint> (*)(int64_t, int64_t, const RowTable&, const ColumnTable&,
                                               const Cells&);
// The technique inside a search of find_hint().
using TechniqueRun = std::optional<Hint> (*)(const Search&);

struct Technique {
  std::string_view name;  // dorv-board-hints.NAME on the host boundary; the hint record's `technique`
  MarkRule mark;
  TechniqueEntry entry;
  TechniqueRun run;
};

std::optional<Hint> run_missing_true(const Search& s);
std::optional<Hint> run_transposition(const Search& s);
std::optional<Hint> run_cross_elimination(const Search& s);
std::optional<Hint> run_skewed(const Search& s);
std::optional<Hint> run_pseudo_pair(const Search& s);
std::optional<Hint> run_locked_triple(const Search& s);
std::optional<Hint> run_locked_quad(const Search& s);

// The positions of the rows in kTechniques.
enum class Step : uint8_t {
  missing_true,
  transposition,
  cross_elimination,
  skewed,
  pseudo_pair,
  locked_triple,
  locked_quad,
};

// The techniques in the order in which find_hint() tries them.
inline constexpr std::array<Technique, 7> kTechniques{{
    {"missing-true", MarkRule::yes, missing_true, run_missing_true},
    {"transposition", MarkRule::inner, transposition, run_transposition},
    {"cross-elimination", MarkRule::no, cross_elimination, run_cross_elimination},
    {"skewed-cross-elimination", MarkRule::no, skewed_cross_elimination, run_skewed},
    {"pseudo-true-pair", MarkRule::no, pseudo_true_pair, run_pseudo_pair},
    {"locked-triple", MarkRule::no, locked_triple, run_locked_triple},
    {"locked-quad", MarkRule::no, locked_quad, run_locked_quad},
}};

inline constexpr const Technique& technique(Step step) { return kTechniques[static_cast<size_t>(step)]; }

// Sets the hint's `technique` and `mark` from the step's row; `inner_true`
// is the mark of a MarkRule::inner technique.
inline Hint& stamp(Hint& hint, Step step, bool inner_true = false) {
  const Technique& t = technique(step);
  hint.technique = t.name;
  hint.mark = t.mark == MarkRule::yes || (t.mark == MarkRule::inner && inner_true);
  return hint;
}

}  // namespace qz::dorv_board_hints::detail

#endif  // QZ_BOARD_TECHNIQUES_H_
