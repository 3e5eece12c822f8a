package qz;

import java.util.ArrayList;
import java.util.Arrays;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;

/**
 * The typed API over the sample library ({@code qz sample DIR}): values
 * cross as Java objects (integers as long, all 64 bits; text as UTF-8 both
 * ways), records, effects and handles arrive in their classes, errors as
 * QzException with their code, and the environment comes from
 * Session.setEnvironment, as the test runner leaves the core's variables
 * unset.
 *
 * <p>{@code TypedTest dorv|quib LIB HOME}. A failure prints what was checked,
 * what was wanted and what came.
 */
public final class TypedTest {
  private final String lib;
  private final String home;
  private int checks = 0;
  private int failures = 0;

  private TypedTest(String lib, String home) {
    this.lib = lib;
    this.home = home;
  }

  private void check(String what, Object want, Object got) {
    checks++;
    boolean same = want == null ? got == null : want.equals(got);
    if (!same) {
      failures++;
      System.err.println("FAIL " + what + "\n  want: " + show(want) + "\n  got:  " + show(got));
    }
  }

  private static String show(Object v) {
    return v == null ? "null" : v + " (" + v.getClass().getSimpleName() + ")";
  }

  /** What a call threw: its class and message, and for a QzException its code. */
  private interface Call {
    void run() throws Exception;
  }

  private static String thrown(Call call) {
    try {
      call.run();
      return "nothing thrown";
    } catch (QzException e) {
      return "QzException " + e.getCode() + ": " + e.getMessage();
    } catch (Exception e) {
      return e.getClass().getSimpleName() + ": " + e.getMessage();
    }
  }

  private static Map<String, String> environment(String... pairs) {
    Map<String, String> out = new LinkedHashMap<String, String>();
    for (int i = 0; i < pairs.length; i += 2) out.put(pairs[i], pairs[i + 1]);
    return out;
  }

  // The environment is set before the first session, may be set again
  // until then, and is refused once a session exists.
  private Session open(String... variables) {
    Session.setEnvironment(environment("QZ_APP", "unknown-until-set-again"));
    Map<String, String> env = environment(variables);
    env.put("QZ_LIB", lib);
    env.put("QZ_HOME", home);
    Session.setEnvironment(env);
    check("a bad name is refused", "IllegalArgumentException: qz: not an environment variable name: \"A=B\"",
          thrown(() -> Session.setEnvironment(environment("A=B", "1"))));
    Session core = new Session();
    check("the environment is fixed once a session exists",
          "IllegalStateException: qz.Session.setEnvironment: a session already exists in this process; "
              + "set the environment first",
          thrown(() -> Session.setEnvironment(environment("QZ_APP", "quib"))));
    check("the environment arrived", home + "/Database.sqlite", core.dbPath.create().getState());
    return core;
  }

  private void values(Session core, Database db) {
    // Integers stay 64-bit both ways, reals stay reals, absent is null.
    List<Object> row = core.db.stepOrNull(db, "SELECT 9007199254740993, -9223372036854775808, 1.5, 'x', NULL");
    check("integers beyond 2^53", Arrays.<Object>asList(9007199254740993L, Long.MIN_VALUE, 1.5, "x", null), row);
    check("an integer is a Long", Long.class, row.get(0).getClass());
    check("a large integer goes in whole", Arrays.<Object>asList(9007199254740993L, "integer"),
          core.db.stepOrNull(db, "SELECT ?1 + 0, typeof(?1)", 9007199254740993L));
    check("an Integer is an integer", Arrays.<Object>asList("integer", "real"),
          core.db.stepOrNull(db, "SELECT typeof(?1), typeof(?2)", 3, 2.0f));
    // Text: one to four bytes a character, a lone surrogate as "?", and
    // bytes that are not UTF-8 replaced as Java's decoder replaces them.
    check("UTF-8 both ways", Arrays.<Object>asList("aé€🧩", 4L, "61C3A9E282ACF09FA7A9"),
          core.db.stepOrNull(db, "SELECT ?1, length(?1), hex(?1)", "aé€🧩"));
    check("a lone surrogate", Arrays.<Object>asList("3F"), core.db.stepOrNull(db, "SELECT hex(?1)", "\uD83E"));
    check("text that is not UTF-8", Arrays.<Object>asList("a\uFFFDb"),
          core.db.stepOrNull(db, "SELECT CAST(x'61ff62' AS TEXT)"));
    check("NUL inside a text", Arrays.<Object>asList(3L), core.db.stepOrNull(db, "SELECT length(CAST(?1 AS BLOB))", "a\0b"));
    // Lists and records go in as the core's lists and records.
    check("a list argument", Arrays.asList("A1B3", "A1C2"),
          core.dorvBoard.solutionCoordinates(Arrays.asList(2L, 5L), 3, 4));
    Map<String, Object> a1 = fields("letter", "A", "number", 1);
    Map<String, Object> b2 = fields("letter", "B", "number", 2);
    CellCoordinate cell = new CellCoordinate(fields("row", a1, "column", b2));
    check("a record argument", 2L,
          core.dorvBoard.coordinatesToIndexOrNull(cell, 2, 4, core.dorvBoard.cellIndicesForRows(2, 4)));
    check("a map argument binds by name", Arrays.<Object>asList(42L),
          core.db.stepOrNull(db, "SELECT :a + 1", fields("a", 41L)));
    // What cannot cross says so, and the core is never reached.
    check("an object of no protocol kind", "IllegalArgumentException: qz: a java.lang.Object cannot cross to the core",
          thrown(() -> core.invoke("db.step", db, "SELECT ?1", new Object())));
    check("a number that is not finite",
          "IllegalArgumentException: qz: a number that is not finite cannot cross to the core: nan",
          thrown(() -> core.invoke("db.step", db, "SELECT ?1", Double.NaN)));
    List<Object> cycle = new ArrayList<Object>();
    cycle.add(cycle);
    check("a list that holds itself", "IllegalArgumentException: qz: arguments nest deeper than 128 levels",
          thrown(() -> core.invoke("db.step", db, "SELECT ?1", cycle)));
  }

  private void errors(Session core, Database db, LibraryModel library) {
    check("an error of the core", "QzException bad-argument: tab too large: 7",
          thrown(() -> core.atrium.selectTab(library, 7L)));
    check("a missing argument", "QzException bad-argument: db-sql.settings-get: missing argument key",
          thrown(() -> core.invoke("db-sql.settings-get", core.dbSql.create(db))));
    check("an unknown operation", "unknown module: nomodule",
          thrown(() -> core.invoke("nomodule.x")).replaceFirst("^QzException [a-z-]+: ", ""));
    QueryLayer freed = core.dbSql.create(db);
    core.session.free(freed);
    check("a freed handle", "QzException not-open: db-sql.settings-get: argument db-sql: handle "
          + freed.getNumber() + " is not open", thrown(() -> core.dbSql.settingsGet(freed, "x")));
    QzException e = null;
    try {
      core.atrium.selectTab(library, "two");
    } catch (QzException x) {
      e = x;
    }
    check("the code as a constant", ErrorCode.BAD_ARGUMENT, e == null ? null : e.getCode());
    check("the fields of an error", true, e != null && e.getFields().keySet().stream()
        .allMatch(k -> Arrays.asList("sqlite", "path", "argument", "value", "detail").contains(k)));
  }

  private void screens(Session core, Database db, LibraryModel library) {
    core.atrium.onShow(library);
    Effect first = core.atrium.dequeuePendingEffectOrNull(library);
    check("a queued effect in its class", Effect.ShowTab.class, first == null ? null : first.getClass());
    check("its field", 0L, first instanceof Effect.ShowTab ? ((Effect.ShowTab) first).getTab() : null);
    check("the queue drained", null, core.atrium.dequeuePendingEffectOrNull(library));

    Section section = core.atrium.section(library, 0, 1, 2);
    check("a section", "Casual 3×4", section.getHeaderOrNull().getTitleOrNull());
    check("its items", 1L, section.getItemsOrNull());
    check("its kind", "puzzles", section.getKind());
    check("a key path", "Casual 3×4", core.atrium.sectionPath(library, 0, 1, 2, "header", "title"));
    Item item = core.atrium.itemOrNull(library, 0, 1, 2, 0);
    check("an item in its class", Item.Puzzle.class, item == null ? null : item.getClass());
    Item.Puzzle puzzle = (Item.Puzzle) item;
    check("an item's integer", 101L, puzzle.getPuzzleId());
    check("an item's real", 1.0, puzzle.getOpacity());
    check("an absent field", null, puzzle.getVolumeOrNull());
    check("an absent boolean", false, puzzle.isSelected() || puzzle.hasSelected());
    Effect touch = puzzle.getEffectsOrNull().get(0);
    check("an effect of an item", 101L, ((Effect.ShowGameplay) touch).getPuzzleId());
    check("past the last item", null, core.atrium.itemOrNull(library, 0, 1, 0, 5));

    // A callback effect, carried out through the module, queues its effects.
    Effect select = core.atrium.tab(library, 1).getEffects().get(0);
    core.atrium.callback(library, (Effect.Callback) select);
    check("a callback's effect", new Effect.ShowTab(fields("kind", "show-tab", "tab", 1L)),
          core.atrium.dequeuePendingEffectOrNull(library));

    // Several values answer a tuple.
    Tuple3<String, String, String> story = core.dbSql.puzzleStoryOrNull(core.dbSql.create(db), 101);
    check("a tuple", "The Allotment Rota", story.component1());
    check("a tuple as a list", 3, story.size());
    check("a row of a list query", Arrays.asList("034", 101L),
          core.dbSql.puzzlesDorvLibrary(core.dbSql.create(db), "mirl-unlimited").get(0));

    // The hint menu, the solver and the gameplay model's dialog.
    HintModel menu = core.hint.create(db, 101L);
    Item.Button suggest = (Item.Button) core.hint.itemOrNull(menu, 3);
    check("a button's effects", Arrays.asList(Effect.Dismiss.class, Effect.SuggestMove.class),
          Arrays.asList(suggest.getEffects().get(0).getClass(), suggest.getEffects().get(1).getClass()));
    Hint hint = core.dorvBoardHints.suggestMoveOrNull(3, 4, "XXX" + repeat('_', 45));
    check("a hint's reason", Arrays.asList(0L, 1L, 2L), hint.getReason());
    check("a hint's conclusion", Arrays.asList(3L), hint.getConclusion());
    check("no hint", null, core.dorvBoardHints.suggestMoveOrNull(3, 4, repeat('_', 48)));
    GameplayModel gameplay = core.gameplay.create(db, 101L);
    check("set-puzzle answers the model", gameplay, core.gameplay.setPuzzle(gameplay, 101));
    check("a record", "Show Answer", core.gameplay.noBoardHintDialog(gameplay).getConfirmButtonTitle());

    // Handles and the JSON road share one session.
    QueryLayer q = core.dbSql.create(db);
    core.dbSql.settingsSet(q, "nota", "¡Olé! 🧩");
    check("the JSON road sees the typed road's handles",
          "{\"id\":1,\"ok\":\"¡Olé! 🧩\"}",
          core.call("{\"id\":1,\"call\":\"db-sql.settings-get\",\"args\":[{\"handle\":" + q.getNumber() + "},\"nota\"]}"));
    check("a handle's kind", "query layer", q.getKind());
    check("a handle for any kind", LibraryModel.class, core.invoke("atrium.new", db).getClass());
  }

  private static Map<String, Object> fields(Object... pairs) {
    Map<String, Object> out = new LinkedHashMap<String, Object>();
    for (int i = 0; i < pairs.length; i += 2) out.put((String) pairs[i], pairs[i + 1]);
    return out;
  }

  private static String repeat(char c, int n) {
    char[] out = new char[n];
    Arrays.fill(out, c);
    return new String(out);
  }

  private void dorv() {
    Session core = open("QZ_APP", "dorv", "QZ_APP_VARIANT", "mirl", "QZ_LOCALE", "en");
    try {
      Database db = core.db.create(core.dbPath.create().getState());
      check("a handle in its class", "database 1", db.toString());
      check("the classes come from this core's schema", Session.version(), Modules.SCHEMA_VERSION);
      LibraryModel library = core.atrium.create(db);
      values(core, db);
      errors(core, db, library);
      screens(core, db, library);
    } finally {
      core.close();
    }
    check("a closed session", "IllegalStateException: qz.Session is closed",
          thrown(() -> core.session.version()));
  }

  // The quotation app: a map with integer keys, Spanish texts, and
  // progress stored with key and value pairs, absent values included.
  private void quib() {
    try (Session core = open("QZ_APP", "quib", "QZ_LOCALE", "es")) {
      Database db = core.db.create(core.dbPath.create().getState());
      QuibPuzzle puzzle = core.dbSql.scaffoldQuibPuzzle(core.dbSql.create(db), 2001);
      check("a map with integer keys", Arrays.asList(1L, 2L, 3L, 4L), new ArrayList<Long>(puzzle.getSolution().keySet()));
      check("its lists", Arrays.<Object>asList(5L, 3L, 7L, 8L, 9L), puzzle.getSolution().get(1L));
      check("a boolean field", true, puzzle.isIgnoreNumbersInQuote());
      check("an absent award", null, puzzle.getAwardOrNull());
      check("a Spanish text", "Resueltos", core.assets.text("Solved"));
      core.scaffold.updatePuzzle(db, 2001, "time-taken", 12.5, "details", "[1]");
      check("progress stored", true, core.scaffold.startedPuzzle(db, 2001));
      core.scaffold.updatePuzzle(db, 2001, "details", null, "award", 1L);
      check("solved with an absent value", true, core.scaffold.solvedPuzzle(db, 2001));
      check("the award read back", 1L, core.dbSql.scaffoldQuibPuzzle(core.dbSql.create(db), 2001).getAwardOrNull());
      check("a constraint error", true,
            thrown(() -> core.scaffold.updatePuzzle(db, 2001, "details", "[2]")).contains("CHECK constraint failed"));
    }
  }

  public static void main(String[] args) {
    if (args.length != 3 || !(args[0].equals("dorv") || args[0].equals("quib"))) {
      System.err.println("usage: TypedTest dorv|quib LIB HOME");
      System.exit(2);
    }
    TypedTest test = new TypedTest(args[1], args[2]);
    if (args[0].equals("dorv")) {
      test.dorv();
    } else {
      test.quib();
    }
    System.out.println("typed " + args[0] + ": " + test.checks + " checks, " + test.failures + " failures");
    System.exit(test.failures == 0 ? 0 : 1);
  }
}
