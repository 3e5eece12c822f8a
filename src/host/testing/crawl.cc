// The simulated user that touches everything.

#include "host/testing/crawl.h"

#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "qz/app_profile.h"
#include "qz/error.h"
#include "testing/host_sim.h"

namespace qz::host {
namespace {

// Something the user can touch: the effects it carries and the model that
// made it.
struct Touch {
  // Module and handle go together to SchemaWatch::port() when the effects are carried out, so a
  // touch can be used long after the screen was read.
  std::string module;
  Value handle;
  List effects;
};

List list_of(const Value& v) { return v.is_list() ? v.as_list() : List(); }
// Anything that is not a record gives an absent value, and list_of() turns whatever is not a list
// into an empty one. Lookups can therefore be chained over error answers and missing fields
// without a test at each step.
Value field(const Value& v, std::string_view name) { return v.is_record() ? v.as_record().get(name) : Value(); }

// Plays a user against the host calls, each made through the SchemaWatch. Its choices depend only
// on the round number and on what the screens answered, with no random source of its own. The
// puzzles seen, opened and solved are remembered across rounds and steer later calls.
class Crawler {
 public:
  explicit Crawler(SchemaWatch& watch) : w_(watch) {}

  // The database comes first because the theme and the library are made from its handle, and it is
  // freed last for the same reason.
  void run(const std::string& state_path, int rounds) {
    db_ = call("db.new", {state_path});
    theme_ = call("theme.new", {db_});
    carry("theme", theme_, list_of(call("theme.launch-effects", {theme_})));
    library_ = call("atrium.new", {db_});
    host_call("atrium.on-show", {});
    for (int r = 0; r < rounds; ++r) round(r);
    theme_menu();
    call("session.free", {library_});
    call("db.free", {db_});
  }

 private:
  Value call(std::string_view op, const List& args) { return w_.call(op, args); }

  // A call the host makes by itself on the library, then the drain.
  void host_call(std::string_view op, List args) {
    // The library handle is the first argument of these calls, so callers pass only the rest.
    args.insert(args.begin(), library_);
    call(op, args);
    carry("atrium", library_, {});
  }

  // Carries out effects as a host does, then drains the model's queue, and
  // does what the host does on the effects that are the host's to act on.
  void carry(const std::string& module, const Value& handle, const List& effects) {
    // A new simulated host for each batch, so its log holds the effects of this batch alone.
    testing::HostSim host(w_.port(module, handle));
    try {
      host.carry_out_all(effects);
      host.drain();
    } catch (const Error&) {
      // A callback that failed: its answer was checked as an error.
    }
    // Effects logged before a failure are still acted on. act_on() can come back here through
    // open_puzzle() or a dialog, so the two call each other; opened_ and dialog_switched_ keep
    // those two paths from repeating without end.
    for (const Value& e : host.log()) act_on(module, handle, e);
  }

  void act_on(const std::string& module, const Value& handle, const Value& effect) {
    // An effect without a text kind gets an empty one, which matches none of the cases below.
    std::string kind = field(effect, "kind").is_text() ? field(effect, "kind").as_text() : "";
    Value id = field(effect, "puzzle-id");
    if (kind == "show-gameplay" && id.is_int()) open_puzzle(id.as_int());
    if (kind == "show-congrats" && id.is_int()) congrats(id.as_int(), true);
    if (kind == "set-theme") call("theme.set", {theme_, field(effect, "variant")});
    if (kind == "play-next-puzzle" && last_solved_) call("atrium.next-puzzle-id", {library_, *last_solved_});
    if (kind == "show-dialog" && !dialog_switched_) {
      // Set before the effects are carried out, because they may show a dialog again. The switch
      // of a dialog is thus followed once in the whole crawl.
      dialog_switched_ = true;
      carry(module, handle, list_of(field(field(effect, "switch"), "effects")));
    }
  }

  void add(std::vector<Touch>& out, const std::string& module, const Value& handle, const Value& effects) {
    // Items without effects are left out, so each entry that round() picks has something to carry
    // out.
    if (effects.is_list() && !effects.as_list().empty()) out.push_back({module, handle, effects.as_list()});
  }

  // Reads the whole library screen as a host draws it; answers what can be
  // touched on it.
  std::vector<Touch> read_library() {
    std::vector<Touch> touches;
    const Value& m = library_;
    for (const char* op : {"atrium.count-tabs", "atrium.selected-tab", "atrium.tab-bar-hidden?",
                           "atrium.width-large?", "atrium.full-item-width", "atrium.perspective"})
      call(op, {m});
    // Asked only when the app is quib.
    if (app_profile().is_quib()) call("atrium.language", {m});
    int64_t tabs = call("atrium.count-tabs", {m}).as_int();
    for (int64_t t = 0; t < tabs; ++t) {
      add(touches, "atrium", m, field(call("atrium.tab", {m, t}), "effects"));
      call("atrium.selecting?", {m, t});
      call("atrium.layer-2-title", {m, t});
      call("atrium.first-section-index", {m, t, "puzzles"});
      for (const Value& section : list_of(call("atrium.fetch-puzzles", {m, t})))
        call("atrium.describe-puzzle-section-key", {m, t, field(section, "key")});
      for (int64_t layer = 1; layer <= 2; ++layer) {
        // The side is left absent here, where select() names "left" or "right".
        for (const Value& item : list_of(call("atrium.title-bar-items", {m, t, Value(), layer})))
          add(touches, "atrium", m, field(item, "effects"));
        int64_t sections = call("atrium.count-sections", {m, t, layer}).as_int();
        for (int64_t s = 0; s < sections; ++s) read_section(touches, t, layer, s);
      }
    }
    return touches;
  }

  void read_section(std::vector<Touch>& touches, int64_t t, int64_t layer, int64_t s) {
    const Value& m = library_;
    Value section = call("atrium.section", {m, t, layer, s});
    // The same section again, this time with a path to a single field of it.
    call("atrium.section", {m, t, layer, s, "header", "title"});
    add(touches, "atrium", m, field(field(section, "header"), "effects"));
    Value items = field(section, "items");
    // The section gives its items as a count, not as a list. Anything else counts as 0, and item 0
    // is still asked for.
    int64_t n = items.is_int() ? items.as_int() : 0;
    for (int64_t i = 0; i <= n; ++i) {
      // One past the last: a badge section answers null there, others fail.
      Value item = call("atrium.item", {m, t, layer, s, i});
      if (field(item, "kind") == Value("puzzle")) {
        int64_t id = field(item, "puzzle-id").as_int();
        // The last puzzle read in the tab's second layer wins. The entry stays when the layer is
        // popped, so round() checks that the layer is there before it uses it.
        if (layer == 2) last_pushed_[t] = id;
        // seen_ keeps repeats out, while puzzles_ keeps the order of first sight, which round()
        // relies on to pick by index.
        if (seen_.insert(id).second) puzzles_.push_back(id);
      }
      add(touches, "atrium", m, field(item, "effects"));
      for (const Value& option : list_of(field(item, "options"))) add(touches, "atrium", m, field(option, "effects"));
    }
  }

  // Multiple selection in a pushed layer, through its title-bar items:
  // Select, one puzzle, Select All, Deselect All, one puzzle, then the
  // action, or the host ending the selection.
  void select(int64_t tab, int64_t id, bool act) {
    // Asks for the items again at each touch, since the title bar changes with the selection.
    // Touching "left" three times therefore means Select, then Select All, then Deselect All.
    auto touch_bar = [&](const char* side) {
      for (const Value& item : list_of(call("atrium.title-bar-items", {library_, tab, side, 2})))
        carry("atrium", library_, list_of(field(item, "effects")));
    };
    touch_bar("left");
    host_call("atrium.toggle-selected", {tab, id});
    touch_bar("left");
    touch_bar("left");
    // Everything has just been deselected, so this leaves one puzzle chosen for the action.
    host_call("atrium.toggle-selected", {tab, id});
    if (act) touch_bar("right");
    else host_call("atrium.end-selecting", {tab});
  }

  // What a host calls now and then besides the screens' effects.
  void extras() {
    const Value& m = library_;
    call("atrium.tab->string", {m, 1});
    call("atrium.string->tab", {m, "more"});
    call("atrium.assert-valid-tab", {m, 0});
    call("atrium.reload-puzzles", {m, 0});
    call("atrium.reload-puzzles", {m});
    call("atrium.reload", {m});
    // Sets the perspective to the value it already has, which exercises the call without asking
    // for a different one.
    call("atrium.set-perspective", {m, call("atrium.perspective", {m})});
    // The difficulty calls are tried with a number and with a text.
    for (const Value& d : List{2, "145"})
      for (const char* op : {"atrium.difficulty-text", "atrium.difficulty-description", "atrium.difficulty-color"})
        call(op, {d});
    if (!puzzles_.empty()) {
      int64_t id = puzzles_.front();
      call("atrium.puzzle-location", {m, id});
      call("atrium.next-puzzle-id", {m, id});
      // The models are made without a puzzle and given one afterwards; open_puzzle() takes the
      // other way and passes the id to the constructor call.
      call("hint.set-puzzle", {call("hint.new", {db_}), id});
      call("gameplay.set-puzzle", {call("gameplay.new", {db_}), id});
    }
    if (last_solved_) call("congrats.set-puzzle", {call("congrats.new", {db_}), *last_solved_});
    for (int64_t t = 0; t < 2; ++t)
      if (call("atrium.selecting?", {m, t}).truthy()) host_call("atrium.end-selecting", {t});
    // A language toggle, which the turns of the touches may pass over.
    for (const Touch& touch : read_library())
      if (names_callback(touch, "toggle-language")) {
        carry(touch.module, touch.handle, touch.effects);
        // One toggle is enough, and the remaining touches were read before the language changed.
        break;
      }
  }

  static bool names_callback(const Touch& touch, std::string_view function) {
    for (const Value& e : touch.effects)
      if (field(e, "kind") == Value("callback") && field(e, "function") == Value(function)) return true;
    return false;
  }

  void round(int r) {
    if (r % 9 == 8) extras();
    // In round 7 the selection ends with the action (7 % 18 is 7), in round 16 the host ends it,
    // and in round 25 the action comes again. Only tabs whose second layer has exactly one section
    // are used.
    if (r % 9 == 7)
      for (const auto& [tab, id] : last_pushed_)
        if (call("atrium.count-sections", {library_, tab, 2}) == Value(1)) select(tab, id, r % 18 == 7);
    std::vector<Touch> touches = read_library();
    if (!touches.empty()) {
      // The list is read anew each round and the number wraps around it: round 12 with five
      // touches takes index 2.
      const Touch& touch = touches[static_cast<size_t>(r) % touches.size()];
      carry(touch.module, touch.handle, touch.effects);
    }
    // The puzzle stays the same for six rounds, so that what case 2 hides case 3 shows again: with
    // more than one puzzle known, rounds 8 and 9 both use puzzles_[1]. Before any puzzle has been
    // seen the id is 0.
    int64_t puzzle = puzzles_.empty() ? 0 : puzzles_[static_cast<size_t>(r / 6) % puzzles_.size()];
    switch (r % 6) {
      case 0: host_call("atrium.on-show", {}); break;
      case 1:
        for (const auto& [tab, id] : last_pushed_)
          if (call("atrium.selecting?", {library_, tab}).truthy()) host_call("atrium.toggle-selected", {tab, id});
        break;
      case 2: host_call("atrium.hide-puzzle", {puzzle}); break;
      case 3: host_call("atrium.unhide-puzzle", {puzzle}); break;
      // The widths take turns: 800 in round 4, 300 in round 10, 800 in round 16.
      case 4: call("atrium.set-width", {library_, r % 12 == 4 ? 800 : 300}); break;
      case 5:
        // Likewise, round 5 clears a puzzle and round 11 pops a layer.
        if (r % 12 == 5) host_call("atrium.clear-puzzle", {puzzle});
        else host_call("atrium.pop-layer", {0});
        break;
    }
    if (!puzzles_.empty()) open_puzzle(puzzles_[static_cast<size_t>(r) % puzzles_.size()]);
  }

  // The gameplay screen, the hint menu and the bridge for one puzzle; every
  // other puzzle is solved, and its congratulations screen shown.
  void open_puzzle(int64_t id) {
    // Each puzzle is opened once per crawl. The id is recorded before any effect is carried out,
    // so an effect that shows the same puzzle again returns here.
    if (!opened_.insert(id).second) return;
    bool quib = app_profile().is_quib();
    Value gameplay = call("gameplay.new", {db_, id});
    for (const char* op : {"gameplay.puzzle", "gameplay.title", "gameplay.initial-clue-list-message",
                           "gameplay.no-board-hint-dialog"})
      call(op, {gameplay});
    if (quib) call("gameplay.grid-quote", {gameplay});
    carry("gameplay", gameplay, list_of(field(call("gameplay.guide-title-bar-button", {gameplay}), "effects")));
    call("gameplay.on-show", {gameplay});
    carry("gameplay", gameplay, {});
    call("gameplay.show-story", {gameplay});
    carry("gameplay", gameplay, {});

    Value hint = call("hint.new", {db_, id});
    int64_t rows = call("hint.count-items", {hint}).as_int();
    // Goes one row past the last, so the answer for an index out of range is exercised too.
    for (int64_t i = 0; i <= rows; ++i) carry("hint", hint, list_of(field(call("hint.item", {hint, i}), "effects")));
    call("hint.item", {hint, 1, "icon", "name"});

    if (quib) {
      Value q = call("db-sql.new", {db_});
      call("db-sql.scaffold-quib-puzzle", {q, id});
    } else {
      Value puzzle = call("scaffold-dorv.puzzle", {db_, id});
      call("scaffold-dorv.has-smart-hints?", {});
      int64_t titles = static_cast<int64_t>(list_of(field(puzzle, "labels")).size());
      // Also guards the [0] below, which needs at least one label. The board text is 48 blanks for
      // three titles and 150 for more.
      if (titles >= 3)
        call("dorv-board-hints.suggest-move",
             {titles, static_cast<int64_t>(list_of(field(list_of(field(puzzle, "labels"))[0], "subtitles")).size()),
              std::string(titles == 3 ? 48 : 150, '_')});
    }
    std::string bridge = quib ? "scaffold." : "scaffold-dorv.";
    call(bridge + "update-puzzle", {db_, id, "time-taken", 30.0, "hints-taken", 1, "details", "[1]"});
    // The current puzzle is already counted, so the second, fourth, sixth and so on are solved,
    // and the others keep the unfinished state written above.
    if (opened_.size() % 2 == 0) {
      // The award cycles with the puzzles solved: with 2 opened it is 1, with 4 it is 2, with 6 it
      // is 0, with 8 it is 1 again. Hints are recorded as taken only with award 0.
      int64_t award = static_cast<int64_t>(opened_.size() / 2 % 3);
      call(bridge + "update-puzzle",
           {db_, id, "time-taken", 60.0, "hints-taken", award == 0 ? 1 : 0, "details", Value(), "award", award});
      last_solved_ = id;
      congrats(id, false);
    }
  }

  void congrats(int64_t id, bool from_library) {
    List args{db_, id};
    if (from_library) args.push_back("presented-from-atrium");
    Value c = call("congrats.new", args);
    // When the model could not be made, c is no handle and the counts below would not be integers.
    if (!last_error_free()) return;
    call("congrats.puzzle-set?", {c});
    call("congrats.random-seed", {c});
    int64_t sections = call("congrats.count-sections", {c}).as_int();
    for (int64_t s = 0; s < sections; ++s) {
      int64_t rows = field(call("congrats.section", {c, s}), "items").as_int();
      for (int64_t i = 0; i < rows; ++i)
        carry("congrats", c, list_of(field(call("congrats.item", {c, s, i}), "effects")));
    }
  }

  bool last_error_free() const { return w_.last_error().is_absent(); }

  void theme_menu() {
    call("theme.title", {theme_});
    call("theme.get", {theme_});
    for (int pass = 0; pass < 3; ++pass) {
      int64_t rows = call("theme.count-items", {theme_}).as_int();
      for (int64_t i = 0; i < rows; ++i) {
        Value row = call("theme.item", {theme_, i});
        // Each pass picks another row: with three rows these are 1, 2 and 0. The loop body runs
        // only when rows is above zero, so the remainder is defined.
        if (i == (pass + 1) % rows) carry("theme", theme_, list_of(field(row, "effects")));
      }
      carry("theme", theme_, list_of(call("theme.launch-effects", {theme_})));
    }
  }

  // Held by reference, so the watch must outlive the crawler; its last error is read after a call
  // to learn whether that call worked.
  SchemaWatch& w_;
  Value db_, theme_, library_;
  std::vector<int64_t> puzzles_;
  std::set<int64_t> seen_, opened_;
  std::map<int64_t, int64_t> last_pushed_;  // tab to a puzzle of its pushed layer
  std::optional<int64_t> last_solved_;
  bool dialog_switched_ = false;
};

}  // namespace

// Each crawl gets a new Crawler, so puzzles opened in one are opened again in the next.
void crawl(SchemaWatch& watch, const std::string& state_path, int rounds) { Crawler(watch).run(state_path, rounds); }

}  // namespace qz::host
