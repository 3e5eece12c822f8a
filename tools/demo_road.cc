// One app's road, step by step, as a host walks it.

#include "demo_road.h"

#include "demo_library.h"
#include "demo_screens.h"

namespace qz::demo {
namespace {

constexpr const char* kAwardNames[] = {"solved", "no hints", "expert"};

// The award the engine stores: no hints within the expert time is expert,
// no hints is no-hints, anything else plain solved.
int award_for(Bridge& bridge, int64_t id, const Play& play) {
  if (play.hints_taken > 0) return 0;
  Json expert = bridge.call("expert-time", {id});
  return expert.is_number() && play.time_taken <= expert.get<double>() ? 2 : 1;
}

// Touches the first puzzle of the puzzles tab: answers its "show-gameplay"
// effect's puzzle id.
int64_t touch_first_puzzle(Out& out, const LibraryView& view) {
  Json item = first_puzzle_item(view);
  if (item.is_null()) throw RoadError("the puzzles tab lists no puzzle");
  for (const Json& effect : item.value("effects", Json::array())) {
    if (text_of(effect, "kind") != "show-gameplay") continue;
    int64_t id = field(effect, "puzzle-id").get<int64_t>();
    out.note("the player touches \"" + text_of(item, "title") + "\": show-gameplay " + std::to_string(id));
    return id;
  }
  throw RoadError("the first puzzle item has no show-gameplay effect: " + item.dump());
}

// Carries out the button's effects as the host does; answers the puzzle
// that "play-next-puzzle" leads to.
std::optional<int64_t> touch_button(Out& out, Library& library, const Json& button, int64_t solved) {
  std::optional<int64_t> next;
  std::string kinds;
  for (const Json& effect : button.value("effects", Json::array())) {
    std::string kind = text_of(effect, "kind");
    kinds += (kinds.empty() ? "" : ", ") + kind;
    if (kind == "play-next-puzzle") next = library.next_puzzle_id(solved);
  }
  out.note("the player touches [" + text_of(button, "title") + "]: " + kinds + "; next-puzzle-id " +
           (next ? std::to_string(*next) : "none"));
  return next;
}

// App start: the set-up check, the state database where the core says it
// lies, and the theme's launch effects ("use-theme" once a theme other than
// the system's is chosen). Answers the database handle.
Json start_app(Out& out, Host& host) {
  Json problems = host.call("session.check");
  if (problems.empty()) out.note("app start: session.check finds the set-up sound");
  for (const Json& p : problems) out.note("app start: session.check: " + text_of(p, "code") + ": " + text_of(p, "text"));
  Json locations = host.call("db-path.new");
  Json db = host.call("db.new", {field(locations, "state")});
  Json theme = host.call("theme.new", {db});
  for (const Json& effect : host.call("theme.launch-effects", {theme}))
    out.note("app start: " + text_of(effect, "kind") + " " + text_of(effect, "variant"));
  return db;
}

// Step 4: the engine stores the award through the bridge, the host shows
// the congratulations screen. Answers its primary button.
Json solve(Out& out, Host& host, Library& library, Bridge& bridge, int64_t id, const Play& play) {
  std::vector<Json> badges_before = library.badges();
  int award = award_for(bridge, id, play);
  bridge.call("update-puzzle",
              {id, "time-taken", play.time_taken, "hints-taken", play.hints_taken, "details", nullptr, "award", award});
  if (!bridge.call("solved-puzzle?", {id}).get<bool>()) throw RoadError("the solved puzzle is not solved");
  out.note("the engine stores time, hints and award " + std::to_string(award) + " (" + kAwardNames[award] +
           ") through " + bridge.module() + ".update-puzzle");
  Json button = draw_congrats(out, host, host.call("congrats.new", {bridge.db(), id}));
  out.line("   Badges: " + badge_line(out, badges_before) + "  ->  " + badge_line(out, library.badges()));
  return button;
}

// Step 5: "Play Next" leads to the puzzle the library names; the player
// starts it, and a stale link shows the error a missing puzzle gives.
void play_next(Out& out, Host& host, Library& library, Bridge& bridge, const Json& gameplay, const Json& button,
               const Road& road, int64_t solved) {
  std::optional<int64_t> next = touch_button(out, library, button, solved);
  if (!next) throw RoadError("no puzzle follows " + std::to_string(solved));
  host.call("gameplay.set-puzzle", {gameplay, *next});
  if (!present_gameplay(out, host, gameplay, StorySwitch::leave) && !road.quib())
    out.note("no story dialog this time: the player switched Show Automatically off");
  bridge.call("update-puzzle", {*next, "time-taken", 42.0, "details", "[1]"});
  out.note("the player plays for 42 seconds, the engine stores the progress, and goes back");
  out.expected_error("a stale link opens puzzle 9999, which the catalog lacks", bridge.puzzle_error(9999));
}

}  // namespace

Json Bridge::call(const std::string& operation, Json args) {
  args.insert(args.begin(), db_);
  return host_.call(module() + "." + operation, std::move(args));
}

std::pair<std::string, Json> Bridge::puzzle_request(int64_t puzzle_id) {
  if (quib_) {
    if (queries_.is_null()) queries_ = host_.call("db-sql.new", {db_});
    return {"db-sql.scaffold-quib-puzzle", {queries_, puzzle_id}};
  }
  return {"scaffold-dorv.puzzle", {db_, puzzle_id}};
}

Json Bridge::puzzle(int64_t puzzle_id) {
  auto [operation, args] = puzzle_request(puzzle_id);
  return host_.call(operation, std::move(args));
}

std::string Bridge::puzzle_error(int64_t puzzle_id) {
  auto [operation, args] = puzzle_request(puzzle_id);
  return host_.call_expecting_error(operation, std::move(args));
}

void walk(Out& out, Host& host, const Road& road) {
  out.road(road.title);
  Bridge bridge(host, road, start_app(out, host));
  Library library(host, bridge.db());
  library.on_show();

  out.step(1, "Library");
  LibraryView view = library.read(1);
  draw_library(out, view);
  int64_t id = touch_first_puzzle(out, view);

  out.step(2, "Open the puzzle");
  Json gameplay = host.call("gameplay.new", {bridge.db(), id});
  present_gameplay(out, host, gameplay, road.quib() ? StorySwitch::leave : StorySwitch::flip);
  Json hint = host.call("hint.new", {bridge.db(), id});

  out.step(3, road.quib() ? "Play: the quotation grid and the hint menu" : "Play: the board and its smart hints");
  Play play = road.quib() ? play_quib(out, host, bridge, gameplay, hint, id)
                          : play_dorv(out, host, bridge, gameplay, hint, id);

  out.step(4, "Solve it");
  Json button = solve(out, host, library, bridge, id, play);
  if (!road.full) return;

  out.step(5, "Play the next puzzle");
  play_next(out, host, library, bridge, gameplay, button, road, id);

  out.step(6, "Library again, after on-show");
  library.on_show();
  draw_library(out, library.read(1));
}

}  // namespace qz::demo
