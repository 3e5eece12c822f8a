package example.androidhost;

import qz.Effect;
import qz.Header;
import qz.Item;
import qz.LibraryModel;
import qz.Section;

/**
 * The library: two tabs of sections of items. Each time it comes into view
 * it calls on-show and drains the queue; "recreate-sections" makes it read
 * the tab's list again, from count-sections on.
 */
final class LibraryActivity extends Activity {
  static final long PUZZLES_TAB = 0, MORE_TAB = 1, LAYER = 1;

  final LibraryModel model;
  private long shownTab = PUZZLES_TAB;

  LibraryActivity(App app) {
    super(app);
    model = core.atrium.create(app.db);
  }

  @Override
  void onResume() {
    core.atrium.onShow(model);
    drain();
    draw(shownTab);
  }

  private void drain() {
    for (Effect e = core.atrium.dequeuePendingEffectOrNull(model); e != null;
         e = core.atrium.dequeuePendingEffectOrNull(model)) {
      e.accept(effects());
    }
  }

  @Override
  Effect.Visitor<Void> effects() {
    return new Effects() {
      @Override
      public Void visit(Effect.ShowTab e) {
        shownTab = e.getTab();
        return null;
      }

      @Override
      public Void visit(Effect.RecreateSections e) {
        App.log("  (tab " + e.getTab() + " is read again)");  // drawn again in onResume
        return null;
      }

      @Override
      public Void visit(Effect.ReloadTitleBar e) {
        return null;  // this host draws no title bar
      }

      @Override
      public Void visit(Effect.Callback e) {
        core.atrium.callback(model, e);
        drain();
        return null;
      }

      @Override
      public Void visit(Effect.ShowGameplay e) {
        app.showGameplay(e.getPuzzleId());
        return null;
      }
    };
  }

  void draw(long tab) {
    App.log("library, tab " + core.atrium.tab(model, tab).getTitle() + ":");
    long sections = core.atrium.countSections(model, tab, LAYER);
    for (long s = 0; s < sections; s++) {
      Section section = core.atrium.section(model, tab, LAYER, s);
      Header header = section.getHeaderOrNull();
      String title = header != null && header.getTitleOrNull() != null ? " " + header.getTitleOrNull() : "";
      App.log("  [" + section.getKind() + "]" + title);
      long items = section.getItemsOrNull() == null ? 0 : section.getItemsOrNull();
      for (long i = 0; i < items; i++) {
        Item item = core.atrium.itemOrNull(model, tab, LAYER, s, i);
        if (item != null) App.log("    " + draw(item));
      }
    }
  }

  /** The first puzzle item of the puzzles tab, as the user sees it, or null. */
  Item.Puzzle firstPuzzle() {
    Long start = core.atrium.firstSectionIndexOrNull(model, PUZZLES_TAB, "puzzles");
    Item item = start == null ? null : core.atrium.itemOrNull(model, PUZZLES_TAB, LAYER, start, 0);
    return item == null ? null : item.accept(new Item.Visitor<Item.Puzzle>() {
      @Override
      public Item.Puzzle visit(Item.Puzzle p) {
        return p;
      }

      @Override
      public Item.Puzzle otherwise(Item other) {
        return null;
      }
    });
  }

  /** What the host must now see: the puzzle solved on the more tab, counted by the badges, gone from the list. */
  void expectSolved(long puzzleId) {
    Item badge = core.atrium.itemOrNull(model, PUZZLES_TAB, LAYER, 0, 0);
    expect(badge != null && "badge SOLVED 1".equals(draw(badge)), "the badges count the solved puzzle");
    Item.Puzzle first = firstPuzzle();
    expect(first == null || first.getPuzzleId() != puzzleId, "the solved puzzle left the puzzles tab");
    Long solved = core.atrium.firstSectionIndexOrNull(model, MORE_TAB, "puzzles");
    Item moreFirst = solved == null ? null : core.atrium.itemOrNull(model, MORE_TAB, LAYER, solved, 0);
    expect(moreFirst != null && draw(moreFirst).startsWith("puzzle " + puzzleId + ":"), "the more tab lists it as solved");
    draw(MORE_TAB);
  }

  private static void expect(boolean condition, String what) {
    if (!condition) throw new IllegalStateException("expected: " + what);
    App.log("seen: " + what);
  }
}
