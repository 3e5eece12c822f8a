package example.androidhost;

import qz.CongratsModel;
import qz.Effect;
import qz.Item;

/**
 * The congratulations screen after a solve: two sections of rows, and the
 * primary button, Play Next, which closes it and opens the next puzzle.
 */
final class CongratsActivity extends Activity {
  private final long puzzleId;
  private final CongratsModel model;

  CongratsActivity(App app, long puzzleId) {
    super(app);
    this.puzzleId = puzzleId;
    model = core.congrats.create(app.db, puzzleId);  // after solving: no "presented-from-atrium"
  }

  @Override
  void onResume() {
    App.log("congratulations:");
    for (long s = 0; s < core.congrats.countSections(model); s++) {
      for (long r = 0; r < core.congrats.section(model, s).getItems(); r++) {
        App.log("  " + draw(core.congrats.item(model, s, r)));
      }
    }
  }

  /** The user touches the primary button (section 1, row 5). */
  void touchPrimaryButton() {
    Item button = core.congrats.item(model, 1, 5);
    App.log("  (touches " + draw(button) + ")");
    touch(buttonEffects(button));
  }

  @Override
  Effect.Visitor<Void> effects() {
    return new Effects() {
      @Override
      public Void visit(Effect.Dismiss e) {
        app.dismissCongrats();
        return null;
      }

      @Override
      public Void visit(Effect.PlayNextPuzzle e) {
        Long next = core.atrium.nextPuzzleIdOrNull(app.library.model, puzzleId);
        if (next != null) app.showGameplay(next);
        return null;
      }

      @Override
      public Void visit(Effect.Callback e) {
        core.congrats.callback(model, e);
        return null;
      }
    };
  }
}
