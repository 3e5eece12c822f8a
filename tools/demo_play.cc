// Step 3 of the road: the demo's puzzle engine plays the opened puzzle.
//
// Quotation app: the engine loads the record, the screen shows the grid
// quote and the hint menu, and the player solves it without hints. Grid
// app: the player asks the hint menu's "Suggest Move" again and again; the
// engine hands the board to the smart-hint solver and draws each hint.
// When the solver finds nothing, the player reads the clues instead, which
// the demo plays by marking the next pair of the solution TRUE.

#include <algorithm>
#include <set>

#include "demo_board.h"
#include "demo_road.h"
#include "demo_screens.h"

namespace qz::demo {
namespace {

constexpr double kQuibTime = 300.0;          // within the sample's expert times
constexpr double kDorvSecondsPerMove = 35.0;  // the grid takes longer
constexpr size_t kReasonNames = 3;            // reason cells named per hint line

// The clue text of a clue element; the elements are the engine's own JSON.
std::string clue_text(const Json& element) {
  Json clue = element.is_string() ? Json::parse(element.get<std::string>(), nullptr, false) : element;
  if (clue.is_object()) return text_of(clue, "clue") + " (" + std::to_string(text_of(clue, "answer").size()) + ")";
  return element.is_string() ? element.get<std::string>() : element.dump();
}

std::set<size_t> cell_set(const Json& list) {
  std::set<size_t> out;
  for (const Json& v : list) out.insert(v.get<size_t>());
  return out;
}

// The pairs of the cells, at most `limit` of them, bracketed as the board
// draws reason "(...)" and conclusion "[...]" cells, or in their colour.
std::string names(const Out& out, const Board& board, const Json& cells, Ink ink, size_t limit) {
  std::string line;
  size_t shown = 0;
  for (const Json& c : cells) {
    if (shown++ == limit) return line + " +" + std::to_string(cells.size() - limit) + " more";
    std::string name = board.pair_name(c.get<size_t>());
    if (!out.colour()) name = ink == Ink::reason ? "(" + name + ")" : "[" + name + "]";
    line += (line.empty() ? "" : " ") + out.paint(ink, name);
  }
  return line;
}

// Applies a hint to the board: every conclusion cell gets the hint's mark,
// and must agree with the puzzle's solution.
void apply(Board& board, const Json& hint, const std::set<size_t>& solution) {
  bool mark_true = marks_true(hint);
  for (const Json& c : field(hint, "conclusion")) {
    size_t cell = c.get<size_t>();
    if (board.cells().at(cell) != '_') throw RoadError("a hint concludes on a marked cell: " + hint.dump());
    if ((solution.count(cell) > 0) != mark_true) throw RoadError("a hint contradicts the solution: " + hint.dump());
    if (mark_true) board.mark_true(cell);
    else board.mark_false(cell);
  }
}

// Draws hint number `number`: the first over the whole board with its
// message; later ones in a line each, after their message when it differs
// from the last hint's.
void draw_hint(Out& out, const Board& board, const Json& hint, int64_t number, const std::string& last_message) {
  std::string message = text_of(hint, "message");
  if (number == 1) {
    board.draw(out, cell_set(field(hint, "reason")), cell_set(field(hint, "conclusion")));
    out.line("   Hint 1: " + message);
    out.note(out.colour() ? "reason cells in green, the conclusion highlighted"
                          : "reason cells in (round) brackets, the conclusion in [square] ones");
    return;
  }
  if (message != last_message) out.line("   Hint message: " + message);
  out.line("   Hint " + std::to_string(number) + ": " +
           names(out, board, field(hint, "conclusion"), Ink::conclusion, kReasonNames) + " " +
           (marks_true(hint) ? "TRUE" : "FALSE") + ", from " +
           names(out, board, field(hint, "reason"), Ink::reason, kReasonNames));
}

// The no-hint dialog, and the player's choice to read the clues instead.
void draw_no_hint(Out& out, Host& host, const Json& gameplay) {
  Json dialog = host.call("gameplay.no-board-hint-dialog", {gameplay});
  draw_dialog(out, text_of(dialog, "title"), text_of(dialog, "message"),
              "[" + text_of(dialog, "cancel-button-title") + "]  [" + text_of(dialog, "confirm-button-title") + "]");
  out.note("the player cancels and reads the clues instead; so whenever no hint is found");
}

// What the player reads from the clues: the first pair of the solution
// still open, marked TRUE. Answers its name.
std::string mark_from_clues(Board& board, const std::set<size_t>& solution) {
  auto open = std::find_if(solution.begin(), solution.end(), [&](size_t s) { return board.cells().at(s) == '_'; });
  if (open == solution.end()) throw RoadError("no hint and no open pair of the solution left");
  board.mark_true(*open);
  return board.pair_name(*open);
}

// The player's loop: "Suggest Move" until the board is solved, each hint
// drawn, stored as progress and applied; where the solver finds nothing,
// a pair read from the clues.
Play take_hints(Out& out, Host& host, Bridge& bridge, Board& board, const std::set<size_t>& solution,
                const Json& gameplay, int64_t puzzle_id) {
  Play play{0, 0};
  int64_t moves = 0;
  bool told_no_hint = false;  // the no-hint dialog shows the first time only
  std::string clued, last_message;
  auto tell_clued = [&] {
    if (!clued.empty()) out.line("   From the clues: " + out.paint(Ink::good, clued) + " TRUE");
    clued.clear();
  };
  while (!board.solved()) {
    Json found = host.call("dorv-board-hints.suggest-move", {board.title_count(), board.subtitle_count(), board.cells()});
    play.time_taken = static_cast<double>(++moves) * kDorvSecondsPerMove;
    if (found.is_null()) {
      if (!told_no_hint) draw_no_hint(out, host, gameplay);
      told_no_hint = true;
      clued += (clued.empty() ? "" : ", ") + mark_from_clues(board, solution);
      continue;
    }
    ++play.hints_taken;
    bridge.call("update-puzzle", {puzzle_id, "hints-taken", play.hints_taken, "time-taken", play.time_taken,
                                  "details", board.cells()});
    tell_clued();
    draw_hint(out, board, found, play.hints_taken, last_message);
    last_message = text_of(found, "message");
    apply(board, found, solution);
  }
  tell_clued();
  return play;
}

}  // namespace

Play play_quib(Out& out, Host& host, Bridge& bridge, const Json& gameplay, const Json& hint, int64_t puzzle_id) {
  Json record = bridge.puzzle(puzzle_id);
  const Json& clues = field(record, "clues");
  out.line("   Engine: " + std::to_string(clues.size()) + " clues, the first \"" +
           clip(clue_text(clues.at(0)), 40) + "\"; the grid reads:");
  draw_quote_grid(out, host.call("gameplay.grid-quote", {gameplay}).get<std::string>());
  draw_hint_menu(out, host, hint, "suggest-move", false);
  out.note("the player fills the grid without a hint");
  return {kQuibTime, 0};
}

Play play_dorv(Out& out, Host& host, Bridge& bridge, const Json& gameplay, const Json& hint, int64_t puzzle_id) {
  Json record = bridge.puzzle(puzzle_id);
  Board board(host, record);
  std::set<size_t> solution = cell_set(field(record, "solution"));
  bool smart = host.call("scaffold-dorv.has-smart-hints?").get<bool>();
  out.line("   Engine: " + std::to_string(board.title_count()) + " categories of " +
           std::to_string(board.subtitle_count()) + ", " + std::to_string(field(record, "clues").size()) +
           " clues; smart hints " + (smart ? "on" : "off"));
  if (!smart) throw RoadError("this edition has no smart hints");
  if (draw_hint_menu(out, host, hint, "suggest-move", true).empty())
    throw RoadError("the hint menu offers no suggest-move");

  Play play = take_hints(out, host, bridge, board, solution, gameplay, puzzle_id);
  for (size_t cell = 0; cell < board.cells().size(); ++cell)
    if ((board.cells()[cell] == 'O') != (solution.count(cell) > 0)) throw RoadError("the board ends unlike the solution");
  out.line("   Hint menu: " + text_of(host.call("hint.item", {hint, 0}), "text") + "; the solved board:");
  board.draw(out);
  out.line("   Answer: " + clip(text_of(record, "answer"), 70));
  return play;
}

}  // namespace qz::demo
