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

// Applies a hint to the board: every conclusion cell gets the mark that the
// message names, and must agree with the puzzle's solution.
void apply(Board& board, const Json& hint, const std::set<size_t>& solution) {
  bool mark_true = text_of(hint, "message").find("as TRUE") != std::string::npos;
  for (const Json& c : field(hint, "conclusion")) {
    size_t cell = c.get<size_t>();
    if (board.cells().at(cell) != '_') throw RoadError("a hint concludes on a marked cell: " + hint.dump());
    if ((solution.count(cell) > 0) != mark_true) throw RoadError("a hint contradicts the solution: " + hint.dump());
    if (mark_true) board.mark_true(cell);
    else board.mark_false(cell);
  }
}

}  // namespace

Play play_quib(Out& out, Host& host, const Json& db, const Json& gameplay, const Json& hint, int64_t puzzle_id) {
  Json record = host.call("db-sql.scaffold-quib-puzzle", {host.call("db-sql.new", {db}), puzzle_id});
  const Json& clues = field(record, "clues");
  out.line("   Engine: " + std::to_string(clues.size()) + " clues, the first \"" +
           clip(clue_text(clues.at(0)), 40) + "\"; the grid reads:");
  draw_quote_grid(out, host.call("gameplay.grid-quote", {gameplay}).get<std::string>());
  draw_hint_menu(out, host, hint, "suggest-move", false);
  out.note("the player fills the grid without a hint");
  return {kQuibTime, 0};
}

Play play_dorv(Out& out, Host& host, const Json& db, const Json& gameplay, const Json& hint, int64_t puzzle_id) {
  Json record = host.call("scaffold-dorv.puzzle", {db, puzzle_id});
  Board board(host, record);
  std::set<size_t> solution = cell_set(field(record, "solution"));
  bool smart = host.call("scaffold-dorv.has-smart-hints?").get<bool>();
  out.line("   Engine: " + std::to_string(board.title_count()) + " categories of " +
           std::to_string(board.subtitle_count()) + ", " + std::to_string(field(record, "clues").size()) +
           " clues; smart hints " + (smart ? "on" : "off"));
  if (!smart) throw RoadError("this edition has no smart hints");
  Json effects = draw_hint_menu(out, host, hint, "suggest-move", true);
  if (effects.empty()) throw RoadError("the hint menu offers no suggest-move");

  int64_t hints = 0;
  double moves = 0;
  bool told_no_hint = false;
  std::string clued, last_message;
  while (!board.solved()) {
    Json found = host.call("dorv-board-hints.suggest-move", {board.title_count(), board.subtitle_count(), board.cells()});
    ++moves;
    if (found.is_null()) {
      if (!told_no_hint) {
        Json dialog = host.call("gameplay.no-board-hint-dialog", {gameplay});
        draw_dialog(out, text_of(dialog, "title"), text_of(dialog, "message"),
                    "[" + text_of(dialog, "cancel-button-title") + "]  [" + text_of(dialog, "confirm-button-title") + "]");
        out.note("the player cancels and reads the clues instead; so whenever no hint is found");
        told_no_hint = true;
      }
      auto open = std::find_if(solution.begin(), solution.end(), [&](size_t s) { return board.cells().at(s) == '_'; });
      if (open == solution.end()) throw RoadError("no hint and no open pair of the solution left");
      board.mark_true(*open);
      clued += (clued.empty() ? "" : ", ") + board.pair_name(*open);
      continue;
    }
    ++hints;
    host.call("scaffold-dorv.update-puzzle",
              {db, puzzle_id, "hints-taken", hints, "time-taken", moves * kDorvSecondsPerMove, "details", board.cells()});
    if (!clued.empty()) out.line("   From the clues: " + out.paint(Ink::good, clued) + " TRUE");
    clued.clear();
    std::string message = text_of(found, "message");
    std::string mark = message.find("as TRUE") != std::string::npos ? "TRUE" : "FALSE";
    if (hints == 1) {
      board.draw(out, cell_set(field(found, "reason")), cell_set(field(found, "conclusion")));
      out.line("   Hint 1: " + message);
      out.note(out.colour() ? "reason cells in green, the conclusion highlighted"
                            : "reason cells in (round) brackets, the conclusion in [square] ones");
    } else {
      // Later hints in one line each; the message only when it is a new one.
      if (message != last_message) out.line("   Hint message: " + message);
      out.line("   Hint " + std::to_string(hints) + ": " +
               names(out, board, field(found, "conclusion"), Ink::conclusion, kReasonNames) + " " + mark +
               ", from " + names(out, board, field(found, "reason"), Ink::reason, kReasonNames));
    }
    last_message = message;
    apply(board, found, solution);
  }
  if (!clued.empty()) out.line("   From the clues: " + out.paint(Ink::good, clued) + " TRUE");
  for (size_t cell = 0; cell < board.cells().size(); ++cell)
    if ((board.cells()[cell] == 'O') != (solution.count(cell) > 0)) throw RoadError("the board ends unlike the solution");
  out.line("   Hint menu: " + text_of(host.call("hint.item", {hint, 0}), "text") + "; the solved board:");
  board.draw(out);
  out.line("   Answer: " + clip(text_of(record, "answer"), 70));
  return {moves * kDorvSecondsPerMove, hints};
}

}  // namespace qz::demo
