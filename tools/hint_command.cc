// qz hint TITLES SUBTITLES CELLS: the smart hint for one board.
//
// Prints the hint record exactly as the host boundary answers it (cell
// indices from 0), or "no hint found". A count that is not a decimal
// integer, or a board that the solver does not support, prints the error to
// standard error and exits with status 1.

#include <charconv>
#include <cstdint>
#include <iostream>
#include <string>

#include "commands.h"
#include "board/board_values.h"
#include "host/json.h"
#include "qz/dorv_board_hints.h"
#include "qz/error.h"

namespace qz::tools {

namespace {

struct HintArgs {
  std::string titles;
  std::string subtitles;
  std::string cells;
};

// The whole text as a decimal integer, or nullopt (also when out of range).
std::optional<int64_t> parse_count(const std::string& text) {
  int64_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

void print_hint(const HintArgs& args) {
  std::optional<int64_t> titles = parse_count(args.titles);
  // A title count that is no integer fails as groups-per-side does.
  if (!titles) throw Error("invalid title count: " + args.titles);
  std::optional<int64_t> subtitles = parse_count(args.subtitles);
  if (!subtitles) throw Error("SUBTITLES must be an integer: " + args.subtitles);
  std::optional<dorv_board_hints::Hint> hint = dorv_board_hints::suggest_move(*titles, *subtitles, args.cells);
  if (hint)
    std::cout << host::to_json(dorv_board::detail::to_value(*hint)).dump() << '\n';
  else
    std::cout << "no hint found\n";
}

}  // namespace

void add_hint_command(CLI::App& app, int& status) {
  auto args = std::make_shared<HintArgs>();
  CLI::App* cmd = app.add_subcommand("hint", "Print the smart hint for a grid deduction board");
  cmd->add_option("TITLES", args->titles, "Number of categories (3 or 4)")->required();
  cmd->add_option("SUBTITLES", args->subtitles, "Number of items in each category")->required();
  cmd->add_option("CELLS", args->cells, "The board, one character per cell: X FALSE, O TRUE, any other empty")
      ->required();
  cmd->callback([args, &status] { run_reporting_errors(status, "qz hint: ", [&] { print_hint(*args); }); });
}

}  // namespace qz::tools
