// The library screen built from the query layer's list queries and puzzle
// items, in the records that the library screen model answers.
//
// The lists come from `db-sql` (one list query per tab, grouped into
// sections by their key), each drawn item from `puzzle-item`, every shown
// word from `assets.text`. The cached puzzles-tab list answers
// next_puzzle_id, as it was last read.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "demo_library.h"
#include "qz/build_settings.h"

namespace qz::demo {
namespace {

std::string env_or(const char* name, const char* fallback) {
  const char* v = std::getenv(name);
  return v != nullptr ? v : fallback;
}

struct PuzzleSection {
  Json key;
  std::vector<int64_t> ids;
};

// Groups the rows [key, id] of a list query into sections of equal keys.
std::vector<PuzzleSection> group(const Json& rows) {
  std::vector<PuzzleSection> out;
  for (const Json& row : rows) {
    if (out.empty() || out.back().key != row.at(0)) out.push_back({row.at(0), {}});
    out.back().ids.push_back(row.at(1).get<int64_t>());
  }
  return out;
}

constexpr const char* kLevelNames[] = {"Casual", "Challenging", "Extreme"};

}  // namespace

struct Library::State {
  Host& host;
  Json db_sql;
  std::string app = env_or("QZ_APP", "");
  std::vector<PuzzleSection> puzzles, more;

  State(Host& h, const Json& db) : host(h), db_sql(h.call("db-sql.new", {db})) {}

  std::string text(const std::string& term, Json count = nullptr, Json style = nullptr) {
    return host.call("assets.text", {term, count, style}).get<std::string>();
  }

  void fetch() {
    Json rows;
    if (app == "quib") {
      std::string locale = env_or("QZ_LOCALE", "");
      std::string pattern = locale == "en" || locale == "es" ? locale : "%";
      rows = host.call("db-sql.puzzles-quib-by-difficulty", {db_sql, pattern});
    } else {
      rows = host.call("db-sql.puzzles-dorv-library", {db_sql, std::string(build_settings::unlimited_key)});
    }
    puzzles = group(rows);
    more = group(host.call("db-sql.puzzle-states-more-puzzles", {db_sql}));
  }

  // The difficulty marks of a quotation section, or the level and size of
  // a grid section ("Casual 3×4").
  std::string difficulty_text(const Json& key) {
    if (key.is_number()) {
      std::string marks;
      for (int i = 0; i < key.get<int>(); ++i) marks += "\xe2\x96\xa0";
      return marks;
    }
    std::string k = key.get<std::string>();
    return std::string(kLevelNames[k.at(0) - '0']) + " " + k.at(1) + "\xc3\x97" + k.at(2);
  }

  Json section_record(const PuzzleSection& s, bool more_tab) {
    std::string title;
    Json header = Json::object();
    if (more_tab) {
      title = text(s.key == "solved" ? "Solved" : "Hidden");
    } else if (app == "quib") {
      title = text("Difficulty") + " " + s.key.dump();
      int marks = s.key.get<int>();
      const char* colour = marks <= 2 ? "green" : marks <= 4 ? "orange" : "red";
      header["trailer"] = {{"text", difficulty_text(s.key)}, {"color", host.call("assets.color", {colour})}};
    } else {
      title = difficulty_text(s.key);
    }
    size_t n = s.ids.size();
    header["title"] = title;
    header["subtitle"] = std::to_string(n) + " " + text("Puzzle", static_cast<int64_t>(n));
    return {{"kind", "puzzles"}, {"header", header}, {"items", n}};
  }

  Json puzzle_item(int64_t id, bool more_tab, const Json& key) {
    Json row = host.call("db-sql.puzzle-item", {db_sql, app, id});
    Json item = {{"kind", "puzzle"}, {"puzzle-id", id}};
    std::string title = row.at(1).is_string() ? row.at(1).get<std::string>()
                                              : text("Puzzle") + " #" + row.at(0).dump();
    std::string description = title;
    for (size_t part : {5u, 6u})
      if (row.at(part).is_string()) description += ", " + row.at(part).get<std::string>();
    bool started = row.at(7).is_number() && row.at(7).get<double>() > 0 && row.at(8).is_null();
    if (started) {
      description += ", " + text("Started");
      item["status"] = text("Started", nullptr, "upper");
    }
    int award = row.at(8).is_number() ? row.at(8).get<int>() : -1;
    if (award > 0) {
      item["result"] = text(award == 1 ? "No Hints" : "Expert");
      description += ", " + item["result"].get<std::string>();
    }
    item["title"] = title;
    item["description"] = description;
    if (!more_tab)
      item["effects"] = Json::array({{{"kind", "show-gameplay"}, {"puzzle-id", id}}});
    else if (key == "solved")
      item["effects"] = Json::array({{{"kind", "show-congrats"}, {"puzzle-id", id}}});
    return item;
  }

  std::vector<Json> badges() {
    int64_t counts[3];
    for (int award = 0; award < 3; ++award)
      counts[award] = host.call("db-sql.puzzle-states-award-count", {db_sql, award}).get<int64_t>();
    int64_t total = counts[0] + counts[1] + counts[2];
    bool zen = !host.call("db-sql.settings-get", {db_sql, "zen"}).is_null();
    size_t shown = zen || total == 0 ? 0 : counts[2] > 0 ? 3 : counts[1] > 0 ? 2 : 1;
    auto percent = [&](int64_t part) {
      char buffer[16];
      std::snprintf(buffer, sizeof buffer, "%.0f%%", 100.0 * static_cast<double>(part) / static_cast<double>(total));
      return std::string(buffer);
    };
    std::vector<Json> out;
    const char* titles[] = {"Solved", "No Hints", "Expert"};
    std::string values[] = {std::to_string(total), percent(counts[1] + counts[2]), percent(counts[2])};
    for (size_t i = 0; i < shown; ++i)
      out.push_back({{"kind", "badge"}, {"value", values[i]}, {"title", text(titles[i], nullptr, "upper")}});
    return out;
  }

  Json tab_record(int tab) {
    const char* terms[] = {"Puzzles", "More"};
    const char* icons[] = {"sofa", "ellipsis"};
    return {{"title", text(terms[tab])},
            {"icon", host.call("assets.icon", {icons[tab]})},
            {"effects", Json::array({{{"kind", "callback"}, {"function", "select-tab"}, {"arguments", {tab}}}})}};
  }

  Json perspectives() {
    Json options = Json::array();
    bool first = true;
    for (const char* title : app == "quib" ? std::vector<const char*>{"By Difficulty", "By Publisher"}
                                           : std::vector<const char*>{"Library", "Unlimited"}) {
      options.push_back({{"title", app == "quib" ? text(title) : title}, {"selected", first}});
      first = false;
    }
    return {{"kind", "radio"}, {"options", options}};
  }

  SectionView about() {
    Json header = {{"title", host.call("assets.app", {nullptr, nullptr, "title"})},
                   {"subtitle", text("Version") + " " + env_or("QZ_APP_VERSION", "")}};
    Json banner = {{"kind", "banner"},
                   {"title", text("Get Help")},
                   {"action", {{"title", text("Contact Us", nullptr, "upper")}}}};
    return {{{"kind", "about"}, {"header", header}, {"items", 1}}, {banner}};
  }

  SectionView languages() {
    std::string locale = env_or("QZ_LOCALE", "");
    Json english = {{"kind", "toggle"}, {"title", text("English Puzzles")}, {"on", locale != "es"}};
    Json spanish = {{"kind", "toggle"}, {"title", text("Spanish Puzzles")}, {"on", locale != "en"}};
    return {{{"kind", "languages"}, {"items", 2}}, {english, spanish}};
  }

  void add_puzzles(TabView& tab, const std::vector<PuzzleSection>& sections, bool more_tab, size_t items) {
    for (const PuzzleSection& s : sections) {
      SectionView view{section_record(s, more_tab), {}};
      for (size_t i = 0; i < s.ids.size() && i < items; ++i) view.items.push_back(puzzle_item(s.ids[i], more_tab, s.key));
      tab.sections.push_back(std::move(view));
    }
  }
};

Library::Library(Host& host, const Json& db) : state_(std::make_unique<State>(host, db)) { state_->fetch(); }

Library::~Library() = default;

void Library::on_show() { state_->fetch(); }

LibraryView Library::read(size_t items_per_section) {
  LibraryView view;
  Json guide = {{"title", state_->text("Guide")}};
  TabView puzzles{state_->tab_record(0), Json::array({guide}), {}};
  std::vector<Json> badges = state_->badges();
  puzzles.sections.push_back({{{"kind", "badges"}, {"items", badges.size()}}, badges});
  puzzles.sections.push_back({{{"kind", "perspectives"}, {"items", 1}}, {state_->perspectives()}});
  state_->add_puzzles(puzzles, state_->puzzles, false, items_per_section);
  TabView more{state_->tab_record(1), Json::array(), {}};
  more.sections.push_back(state_->about());
  state_->add_puzzles(more, state_->more, true, items_per_section);
  if (state_->app == "quib") more.sections.push_back(state_->languages());
  view.tabs.push_back(std::move(puzzles));
  view.tabs.push_back(std::move(more));
  return view;
}

std::vector<Json> Library::badges() { return state_->badges(); }

std::optional<int64_t> Library::next_puzzle_id(int64_t puzzle_id) {
  const auto& sections = state_->puzzles;
  for (size_t s = 0; s < sections.size(); ++s) {
    const auto& ids = sections[s].ids;
    for (size_t i = 0; i < ids.size(); ++i) {
      if (ids[i] != puzzle_id) continue;
      if (i + 1 < ids.size()) return ids[i + 1];
      if (s + 1 < sections.size()) return sections[s + 1].ids.front();
      return std::nullopt;
    }
  }
  return std::nullopt;
}

}  // namespace qz::demo
