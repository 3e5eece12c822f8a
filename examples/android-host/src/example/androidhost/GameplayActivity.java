package example.androidhost;

import java.util.List;
import qz.DorvPuzzle;
import qz.Effect;
import qz.GameplayModel;
import qz.Hint;
import qz.HintModel;

/**
 * The gameplay screen and its puzzle engine. The screen model gives the
 * title, the story dialog and the no-hint dialog; the engine (Board) keeps
 * the marks, asks the smart-hint solver for moves and stores progress
 * through the bridge after each one.
 */
final class GameplayActivity extends Activity {
  final long puzzleId;
  private final GameplayModel model;
  private Board board;
  private double timeTaken = 0;
  private long hintsTaken = 0;

  GameplayActivity(App app, long puzzleId) {
    super(app);
    this.puzzleId = puzzleId;
    model = core.gameplay.create(app.db, puzzleId);
  }

  @Override
  void onResume() {
    App.log("gameplay: " + core.gameplay.titleOrNull(model));
    String message = core.gameplay.initialClueListMessageOrNull(model);
    if (message != null) App.log("  " + message);
    core.gameplay.onShow(model);
    drain();
  }

  private void drain() {
    for (Effect e = core.gameplay.dequeuePendingEffectOrNull(model); e != null;
         e = core.gameplay.dequeuePendingEffectOrNull(model)) {
      e.accept(effects());
    }
  }

  @Override
  Effect.Visitor<Void> effects() {
    return new Effects() {
      @Override
      public Void visit(Effect.Callback e) {
        core.gameplay.callback(model, e);
        drain();
        return null;
      }

      @Override
      public Void visit(Effect.ShowDialog e) {
        App.log("  dialog \"" + e.getTitle() + "\": " + e.getText() + " [" + e.getButton().getTitle() + "]");
        return null;  // the user closes it with its button and leaves its switch alone
      }

      @Override
      public Void visit(Effect.Dismiss e) {
        return null;  // the hint menu closes
      }

      @Override
      public Void visit(Effect.SuggestMove e) {
        suggestMove();
        return null;
      }
    };
  }

  /** The player's turn, over and over: a hint from the menu, until the board is solved. */
  void play() {
    DorvPuzzle puzzle = core.scaffoldDorv.puzzle(app.db, puzzleId);
    board = new Board(puzzle);
    HintModel menu = core.hint.create(app.db, puzzleId);
    for (int moves = 0; !board.isSolved(); moves++) {
      if (moves > board.size()) throw new IllegalStateException("the board does not get solved");
      // The player opens the hint menu and touches its last row, Suggest Move:
      // "dismiss", then "suggest-move" for the engine.
      touch(buttonEffects(core.hint.itemOrNull(menu, core.hint.countItems(menu) - 1)));
      timeTaken += 20;
      core.scaffoldDorv.updatePuzzle(app.db, puzzleId, "time-taken", timeTaken, "hints-taken", hintsTaken,
                                     "details", board.text());
    }
    App.log("  solved in " + (long) timeTaken + " s with " + hintsTaken + " hints: " + board.text());
    // The engine computes the award and stores it with the solve, clearing the details.
    Double expert = core.scaffoldDorv.expertTimeOrNull(app.db, puzzleId);
    long award = hintsTaken > 0 ? 0 : expert != null && timeTaken <= expert ? 2 : 1;
    core.scaffoldDorv.updatePuzzle(app.db, puzzleId, "time-taken", timeTaken, "hints-taken", hintsTaken,
                                   "details", null, "award", award);
    app.showCongrats(puzzleId);
  }

  // The engine's answer to "suggest-move": the solver's hint, or where it
  // finds none, the no-hint dialog and the next pair as the clues give it.
  private void suggestMove() {
    Hint hint = core.dorvBoardHints.suggestMoveOrNull(board.titles, board.subtitles, board.text());
    if (hint == null) {
      // The no-hint dialog would offer the worked answer; this player reads the clues instead.
      App.log("  no hint: \"" + core.gameplay.noBoardHintDialog(model).getTitle() + "\"; the clues give the next pair");
      board.playNextPair();
      return;
    }
    hintsTaken++;
    List<Long> cells = hint.getConclusion();
    for (long cell : cells) {
      // The hint says the mark; a core without `mark` leaves it to the engine's own solution.
      board.mark(cell, hint.hasMark() ? hint.isMark() : board.inSolution(cell));
    }
    App.log("  hint: " + hint.getMessage() + " " + cells);
  }

  /**
   * The marks on the board, one character per cell in the core's cell order:
   * "O" TRUE, "X" FALSE, "_" not decided. Solved when every pair of the
   * solution is TRUE.
   */
  static final class Board {
    final long titles, subtitles;
    private final char[] cells;
    private final List<Long> solution;

    Board(DorvPuzzle puzzle) {
      titles = puzzle.getLabels().size();
      subtitles = puzzle.getLabels().get(0).getSubtitles().size();
      cells = new char[(int) (titles * (titles - 1) / 2 * subtitles * subtitles)];
      java.util.Arrays.fill(cells, '_');
      solution = puzzle.getSolution();
    }

    int size() {
      return cells.length;
    }

    String text() {
      return new String(cells);
    }

    boolean inSolution(long cell) {
      return solution.contains(cell);
    }

    void mark(long cell, boolean yes) {
      cells[(int) cell] = yes ? 'O' : 'X';
    }

    void playNextPair() {
      for (long cell : solution) {
        if (cells[(int) cell] != 'O') {
          mark(cell, true);
          return;
        }
      }
    }

    boolean isSolved() {
      for (long cell : solution) {
        if (cells[(int) cell] != 'O') return false;
      }
      return true;
    }
  }
}
