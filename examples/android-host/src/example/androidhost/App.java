package example.androidhost;

import qz.Database;
import qz.Item;
import qz.Session;

/**
 * The app: one session, one state database, and the activities it shows.
 * Every activity's model is made over the one database object.
 */
final class App {
  final Session core;
  final Database db;
  final LibraryActivity library;
  private GameplayActivity gameplay;
  private CongratsActivity congrats;

  App(Session core) {
    this.core = core;
    db = core.db.create(core.dbPath.create().getState());
    library = new LibraryActivity(this);
  }

  void run() {
    library.onResume();
    Item.Puzzle first = library.firstPuzzle();
    if (first == null) throw new IllegalStateException("the library has no puzzle");
    library.touch(first.getEffectsOrNull());  // "show-gameplay": showGameplay() below
    long solved = gameplay.puzzleId;
    gameplay.play();                            // until solved; then showCongrats()
    congrats.touchPrimaryButton();             // Play Next
    backToLibrary();
    library.expectSolved(solved);
    log("done: puzzle " + solved + " solved, the library shows it");
  }

  void showGameplay(long puzzleId) {
    gameplay = new GameplayActivity(this, puzzleId);
    gameplay.onResume();
  }

  void showCongrats(long puzzleId) {
    congrats = new CongratsActivity(this, puzzleId);
    congrats.onResume();
  }

  void dismissCongrats() {
    congrats = null;
    log("(the congratulations screen closes)");
  }

  void backToLibrary() {
    gameplay = null;
    log("(back to the library)");
    library.onResume();
  }

  static void log(String line) {
    System.out.println(line);
  }
}
