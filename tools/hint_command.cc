// qz hint TITLES SUBTITLES CELLS: the smart hint for one board.
//
// Prints the hint record exactly as the host boundary answers it (cell
// indices from 0), or "no hint found". A bad argument or an unsupported
// board prints the error to standard error and exits with status 1.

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
  int64_t titles = 0;
  int64_t subtitles = 0;
  std::string cells;
};

}  // namespace

void add_hint_command(CLI::App& app, int& status) {
  auto args = std::make_shared<HintArgs>();
  CLI::App* cmd = app.add_subcommand("hint", "Print the smart hint for a grid deduction board");
  cmd->add_option("TITLES", args->titles, "Number of categories (3 or 4)")->required();
  cmd->add_option("SUBTITLES", args->subtitles, "Number of items in each category")->required();
  cmd->add_option("CELLS", args->cells, "The board, one character per cell: X FALSE, O TRUE, any other empty")
      ->required();
  cmd->callback([args, &status] {
    try {
      std::optional<dorv_board_hints::Hint> hint =
          dorv_board_hints::suggest_move(args->titles, args->subtitles, args->cells);
      if (hint)
        std::cout << host::to_json(dorv_board::detail::to_value(*hint)).dump() << '\n';
      else
        std::cout << "no hint found\n";
      status = 0;
    } catch (const Error& e) {
      std::cerr << "qz hint: " << e.what() << '\n';
      status = 1;
    }
  });
}

}  // namespace qz::tools
