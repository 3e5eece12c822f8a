/* A host of the grid deduction app in C, over the C ABI (qz/qz.h), with
 * jansson for the JSON. It walks the road of one puzzle as the Android sample
 * host does (examples/android-host):
 *
 *   1. the library (tab 0) is drawn, and the user touches its first puzzle;
 *   2. the gameplay screen opens it, with its story dialog;
 *   3. the player plays it with smart hints (and, where the solver finds
 *      none, with the next pair that the clues give) until it is solved,
 *      storing progress after every move, then the award;
 *   4. the congratulations screen is drawn, and Play Next opens the next
 *      puzzle;
 *   5. back on the library, the solved puzzle has left the puzzles tab and
 *      the badges count it.
 *
 *   c_host LIB HOME
 *
 * LIB holds the library files (`qz sample LIB` writes a sample), HOME the
 * state database. Exits 1, saying why, when the core answers an error or the
 * library does not show the solve. */
#include <jansson.h>
#include <qz/qz.h>

#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

static qz_session *core;

static void fail(const char *what) {
  fprintf(stderr, "c_host: %s\n", what);
  exit(1);
}

/* Calls one operation with `args` (a JSON array, whose reference the call
 * takes). Answers the result, a new reference (json_null() for null); exits
 * on an error response. */
static json_t *call(const char *operation, json_t *args) {
  json_t *request = json_pack("{s:s, s:o}", "call", operation, "args", args);
  char *text = json_dumps(request, JSON_COMPACT);
  json_decref(request);
  char *response = qz_session_call(core, text);
  free(text);
  if (response == NULL) fail("out of memory");
  json_error_t error;
  json_t *answer = json_loads(response, 0, &error);
  qz_string_free(response);
  if (answer == NULL) fail(error.text);
  json_t *message = json_object_get(answer, "error");
  if (message != NULL) {
    fprintf(stderr, "c_host: %s: %s\n", operation, json_string_value(message));
    exit(1);
  }
  json_t *ok = json_incref(json_object_get(answer, "ok"));
  json_decref(answer);
  return ok;
}

/* The field of a record, or NULL. */
static json_t *field(json_t *record, const char *name) { return json_object_get(record, name); }
static const char *text(json_t *record, const char *name) { return json_string_value(field(record, name)); }
static json_int_t integer(json_t *record, const char *name) { return json_integer_value(field(record, name)); }
static int is(json_t *record, const char *kind) {
  const char *k = text(record, "kind");
  return k != NULL && strcmp(k, kind) == 0;
}

/* An item drawn as one line. */
static void draw(json_t *item) {
  if (is(item, "puzzle")) {
    printf("puzzle %lld: %s\n", (long long)integer(item, "puzzle-id"), text(item, "title"));
  } else if (is(item, "badge")) {
    printf("badge %s %s\n", text(item, "title"), text(item, "value"));
  } else if (is(item, "toggle")) {
    printf("switch %s: %s\n", text(item, "title"), json_is_true(field(item, "on")) ? "on" : "off");
  } else if (is(item, "button")) {
    printf("button %s\n", text(item, "title") != NULL ? text(item, "title") : text(item, "text"));
  } else if (is(item, "flexible-artwork")) {
    printf("picture %s\n", text(item, "asset"));
  } else if (is(item, "result") || is(item, "compound-result")) {
    printf("%s\n", json_is_true(field(item, "hidden")) ? "(hidden)" : "result");
  } else {
    printf("%s\n", text(item, "kind") != NULL ? text(item, "kind") : "row");
  }
}

/* A screen: the module of its model, and the model's handle. */
struct screen {
  const char *module;
  json_t *model;
};

static json_t *screen_call(const struct screen *s, const char *operation, json_t *args) {
  char name[128];
  snprintf(name, sizeof name, "%s.%s", s->module, operation);
  json_array_insert(args, 0, s->model);
  return call(name, args);
}

static json_int_t shown_tab = 0;
static struct screen library = {"atrium", NULL};
static struct screen gameplay = {"gameplay", NULL};
static struct screen congrats = {"congrats", NULL};
static json_int_t gameplay_puzzle = 0;

static json_t *database;

static void open_gameplay(json_int_t puzzle_id);
static void suggest_move(void);

/* Carries out one effect of a screen's record or queue. */
static void carry_out(const struct screen *s, json_t *effect) {
  if (is(effect, "callback")) {
    json_t *arguments = field(effect, "arguments");
    json_t *args = arguments != NULL ? json_copy(arguments) : json_array();
    json_decref(screen_call(s, text(effect, "function"), args));
  } else if (is(effect, "show-gameplay")) {
    open_gameplay(integer(effect, "puzzle-id"));
  } else if (is(effect, "show-tab")) {
    shown_tab = integer(effect, "tab");
  } else if (is(effect, "show-dialog")) {
    printf("  dialog \"%s\": %s [%s]\n", text(effect, "title"), text(effect, "text"),
           text(field(effect, "button"), "title"));
  } else if (is(effect, "suggest-move")) {
    suggest_move();
  } else if (is(effect, "dismiss") || is(effect, "recreate-sections") || is(effect, "reload-title-bar")) {
    /* the hint menu or the congratulations screen closes; lists are drawn again on resume */
  } else if (is(effect, "play-next-puzzle")) {
    json_t *next = screen_call(&library, "next-puzzle-id", json_pack("[I]", gameplay_puzzle));
    if (json_is_integer(next)) open_gameplay(json_integer_value(next));
    json_decref(next);
  } else {
    printf("  (this host does nothing on %s)\n", text(effect, "kind"));
  }
}

static void carry_out_all(const struct screen *s, json_t *effects) {
  size_t i;
  json_t *effect;
  json_array_foreach(effects, i, effect) carry_out(s, effect);
}

/* Drains a model's queue, carrying out each effect as it comes. */
static void drain(const struct screen *s) {
  for (;;) {
    json_t *effect = screen_call(s, "dequeue-pending-effect", json_array());
    int done = json_is_null(effect);
    if (!done) carry_out(s, effect);
    json_decref(effect);
    if (done) return;
  }
}

static void draw_library(json_int_t tab) {
  json_t *count = screen_call(&library, "count-sections", json_pack("[I,i]", tab, 1));
  printf("library, tab %lld:\n", (long long)tab);
  for (json_int_t s = 0; s < json_integer_value(count); s++) {
    json_t *section = screen_call(&library, "section", json_pack("[I,i,I]", tab, 1, s));
    json_t *header = field(section, "header");
    printf("  [%s] %s\n", text(section, "kind"), header != NULL && text(header, "title") ? text(header, "title") : "");
    for (json_int_t i = 0; i < integer(section, "items"); i++) {
      json_t *item = screen_call(&library, "item", json_pack("[I,i,I,I]", tab, 1, s, i));
      if (!json_is_null(item)) {
        printf("    ");
        draw(item);
      }
      json_decref(item);
    }
    json_decref(section);
  }
  json_decref(count);
}

static void resume_library(void) {
  json_decref(screen_call(&library, "on-show", json_array()));
  drain(&library);
  draw_library(shown_tab);
}

/* The first item of a tab's first puzzle section (new reference), or NULL. */
static json_t *first_puzzle(json_int_t tab) {
  json_t *index = screen_call(&library, "first-section-index", json_pack("[I,s]", tab, "puzzles"));
  json_t *item = NULL;
  if (json_is_integer(index)) item = screen_call(&library, "item", json_pack("[I,i,O,i]", tab, 1, index, 0));
  json_decref(index);
  return item;
}

static void open_gameplay(json_int_t puzzle_id) {
  json_decref(gameplay.model);
  gameplay.model = call("gameplay.new", json_pack("[O,I]", database, puzzle_id));
  gameplay_puzzle = puzzle_id;
  json_t *title = screen_call(&gameplay, "title", json_array());
  printf("gameplay: %s\n", json_string_value(title));
  json_decref(title);
  json_decref(screen_call(&gameplay, "on-show", json_array()));
  drain(&gameplay);
}

/* The engine's board: one character per cell, "O" TRUE, "X" FALSE, "_" open. */
static char board[256];
static json_t *solution;
static json_int_t titles, subtitles, hints_taken;

static int in_solution(json_int_t cell) {
  size_t i;
  json_t *c;
  json_array_foreach(solution, i, c) if (json_integer_value(c) == cell) return 1;
  return 0;
}

static int solved(void) {
  size_t i;
  json_t *c;
  json_array_foreach(solution, i, c) if (board[json_integer_value(c)] != 'O') return 0;
  return 1;
}

/* The engine's answer to "suggest-move": the solver's hint, or where it
 * finds none, the no-hint dialog and the next pair as the clues give it. */
static void suggest_move(void) {
  json_t *hint = call("dorv-board-hints.suggest-move", json_pack("[I,I,s]", titles, subtitles, board));
  if (json_is_null(hint)) {
    json_t *dialog = screen_call(&gameplay, "no-board-hint-dialog", json_array());
    printf("  no hint: \"%s\"; the clues give the next pair\n", text(dialog, "title"));
    json_decref(dialog);
    size_t i;
    json_t *c;
    json_array_foreach(solution, i, c) {
      if (board[json_integer_value(c)] != 'O') {
        board[json_integer_value(c)] = 'O';
        break;
      }
    }
  } else {
    hints_taken++;
    json_t *mark = field(hint, "mark"); /* a core without `mark` leaves it to the engine's solution */
    size_t i;
    json_t *c;
    json_array_foreach(field(hint, "conclusion"), i, c) {
      int yes = mark != NULL ? json_is_true(mark) : in_solution(json_integer_value(c));
      board[json_integer_value(c)] = yes ? 'O' : 'X';
    }
    printf("  hint: %s\n", text(hint, "message"));
  }
  json_decref(hint);
}

/* The player's turns, until the board is solved; then the award, and the
 * congratulations screen. */
static void play(void) {
  json_t *db = database;
  json_t *puzzle = call("scaffold-dorv.puzzle", json_pack("[O,I]", db, gameplay_puzzle));
  json_t *labels = field(puzzle, "labels");
  titles = (json_int_t)json_array_size(labels);
  subtitles = (json_int_t)json_array_size(field(json_array_get(labels, 0), "subtitles"));
  solution = json_incref(field(puzzle, "solution"));
  json_int_t cells = titles * (titles - 1) / 2 * subtitles * subtitles;
  if (cells >= (json_int_t)sizeof board) fail("board too large for this host");
  memset(board, '_', (size_t)cells);
  board[cells] = '\0';
  json_decref(puzzle);

  struct screen menu = {"hint", call("hint.new", json_pack("[O,I]", db, gameplay_puzzle))};
  double time_taken = 0;
  for (json_int_t moves = 0; !solved(); moves++) {
    if (moves > cells) fail("the board does not get solved");
    /* The player opens the hint menu and touches its last row, Suggest Move. */
    json_t *count = screen_call(&menu, "count-items", json_array());
    json_t *button = screen_call(&menu, "item", json_pack("[I]", json_integer_value(count) - 1));
    carry_out_all(&gameplay, field(button, "effects"));
    json_decref(button);
    json_decref(count);
    time_taken += 20;
    json_decref(call("scaffold-dorv.update-puzzle", json_pack("[O,I,s,f,s,I,s,s]", db, gameplay_puzzle, "time-taken",
                                                              time_taken, "hints-taken", hints_taken, "details", board)));
  }
  printf("  solved in %.0f s with %lld hints: %s\n", time_taken, (long long)hints_taken, board);
  json_decref(menu.model);

  /* The engine computes the award and stores it with the solve, clearing the details. */
  json_t *expert = call("scaffold-dorv.expert-time", json_pack("[O,I]", db, gameplay_puzzle));
  int award = hints_taken > 0 ? 0 : json_is_number(expert) && time_taken <= json_number_value(expert) ? 2 : 1;
  json_decref(expert);
  json_decref(call("scaffold-dorv.update-puzzle", json_pack("[O,I,s,f,s,I,s,n,s,i]", db, gameplay_puzzle, "time-taken",
                                                            time_taken, "hints-taken", hints_taken, "details",
                                                            "award", award)));
  json_decref(solution);
}

static void show_congrats(json_int_t puzzle_id) {
  congrats.model = call("congrats.new", json_pack("[O,I]", database, puzzle_id));
  printf("congratulations:\n");
  json_t *count = screen_call(&congrats, "count-sections", json_array());
  for (json_int_t s = 0; s < json_integer_value(count); s++) {
    json_t *section = screen_call(&congrats, "section", json_pack("[I]", s));
    for (json_int_t r = 0; r < integer(section, "items"); r++) {
      json_t *item = screen_call(&congrats, "item", json_pack("[I,I]", s, r));
      printf("  ");
      draw(item);
      json_decref(item);
    }
    json_decref(section);
  }
  json_decref(count);
  /* The user touches the primary button (section 1, row 5): Play Next. */
  json_t *button = screen_call(&congrats, "item", json_pack("[i,i]", 1, 5));
  printf("  (touches button %s)\n", text(button, "title"));
  carry_out_all(&congrats, field(button, "effects"));
  json_decref(button);
}

static void expect(int condition, const char *what) {
  if (!condition) {
    fprintf(stderr, "c_host: expected: %s\n", what);
    exit(1);
  }
  printf("seen: %s\n", what);
}

int main(int argc, char **argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: c_host LIB HOME\n");
    return 2;
  }
  /* The host creates its home folder, and sets the environment before the first session. */
  if (mkdir(argv[2], 0700) != 0 && errno != EEXIST) fail("cannot create the home folder");
  setenv("QZ_APP", "dorv", 1);
  setenv("QZ_APP_VARIANT", "mirl", 1);
  setenv("QZ_LIB", argv[1], 1);
  setenv("QZ_HOME", argv[2], 1);
  setenv("QZ_LOCALE", "en", 1);
  core = qz_session_new();
  if (core == NULL) fail("out of memory");

  json_t *locations = call("db-path.new", json_array());
  database = call("db.new", json_pack("[s]", text(locations, "state")));
  json_decref(locations);
  library.model = call("atrium.new", json_pack("[O]", database));

  resume_library();
  json_t *first = first_puzzle(0);
  if (first == NULL || !is(first, "puzzle")) fail("the library has no puzzle");
  json_int_t solved_id = integer(first, "puzzle-id");
  carry_out_all(&library, field(first, "effects")); /* "show-gameplay" */
  json_decref(first);
  play();
  show_congrats(solved_id);

  printf("(back to the library)\n");
  resume_library();
  json_t *badge = screen_call(&library, "item", json_pack("[i,i,i,i]", 0, 1, 0, 0));
  expect(is(badge, "badge") && strcmp(text(badge, "title"), "SOLVED") == 0 && strcmp(text(badge, "value"), "1") == 0,
         "the badges count the solved puzzle");
  json_decref(badge);
  json_t *next = first_puzzle(0);
  expect(next == NULL || integer(next, "puzzle-id") != solved_id, "the solved puzzle left the puzzles tab");
  json_decref(next);
  json_t *more = first_puzzle(1);
  expect(more != NULL && integer(more, "puzzle-id") == solved_id, "the more tab lists it as solved");
  json_decref(more);
  draw_library(1);
  printf("done: puzzle %lld solved, the library shows it\n", (long long)solved_id);

  json_decref(congrats.model);
  json_decref(gameplay.model);
  json_decref(library.model);
  json_decref(database);
  qz_session_free(core);
  return 0;
}
