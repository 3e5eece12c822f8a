// The mirror host over a stand-in library: it accepts the batches that a
// move's updates make, and catches the faults it exists to catch (two
// batches for one list, a stale header, an update outside the list).

#include "atrium/testing/mirror.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "atrium/move_updates.h"
#include "testing/error_of.h"
#include "qz/protocol.h"

namespace qz::testing {
namespace {

using atrium::Platform;
using atrium::PuzzleSpot;
namespace effect = protocol::effect;
namespace update = protocol::update;

// A library of one tab's layer 1 (tab 1 is empty): a badges section, then
// puzzle sections whose headers carry their offset, as the real ones do.
struct FakeLibrary {
  // The port's functions read this at call time, so a test changes the model beneath a mirror
  // already shown just by assigning to it. Section s here is section s + 1 of the list, since the
  // badges come first.
  std::vector<std::vector<int64_t>> sections;  // ids of each puzzle section
  List queue;

  // The lambdas capture this object by pointer, so it must stay in place and outlive the mirror
  // that holds the port. The selecting, tab-bar and selected-tab functions stay empty, which skips
  // those checks.
  LibraryPort port() {
    LibraryPort p;
    p.count_sections = [this](int64_t tab, int64_t layer) -> int64_t {
      return tab == 0 && layer == 1 ? 1 + static_cast<int64_t>(sections.size()) : 0;
    };
    p.section = [this](int64_t, int64_t, int64_t index) -> Value {
      if (index == 0) return Record{{"kind", "badges"}, {"items", 0}};
      const auto& ids = sections.at(static_cast<size_t>(index - 1));
      // The header depends on the section's place as well as its rows: taking {1} out of {{1}, {4,
      // 5}} turns the offset in the header of {4, 5} from 1 to 0, though its rows stay the same.
      Record header{{"subtitle", std::to_string(ids.size())},
                    {"effects", List{effect::callback("push-layer", List{0, "puzzles", index - 1})}}};
      return Record{{"kind", "puzzles"}, {"items", static_cast<int64_t>(ids.size())}, {"header", header}};
    };
    p.item = [this](int64_t, int64_t, int64_t s, int64_t i) -> Value {
      return Record{{"kind", "puzzle"},
                    {"puzzle-id", sections.at(static_cast<size_t>(s - 1)).at(static_cast<size_t>(i))}};
    };
    p.call = [](std::string_view, std::span<const Value>) {};
    // An absent value tells the mirror's drain that the queue is empty.
    p.dequeue = [this]() -> Value {
      if (queue.empty()) return Value();
      Value e = queue.front();
      queue.erase(queue.begin());
      return e;
    };
    return p;
  }
};

// Searches the library as it stands at the call, so the old spot must be taken before the sections
// are replaced and the new one after. For id 5 in {{1, 2, 3}, {4, 5}} the result is {0, 1, 2, 1,
// 2, 3, 2}: offset 1, list index 2, row 1 of 2, in a list of 3 sections, 2 of them puzzle
// sections.
PuzzleSpot spot_of(const FakeLibrary& lib, int64_t id) {
  for (size_t s = 0; s < lib.sections.size(); ++s) {
    for (size_t i = 0; i < lib.sections[s].size(); ++i) {
      if (lib.sections[s][i] == id) {
        return {0, static_cast<int64_t>(s), static_cast<int64_t>(s) + 1, static_cast<int64_t>(i),
                static_cast<int64_t>(lib.sections[s].size()), 1 + static_cast<int64_t>(lib.sections.size()),
                static_cast<int64_t>(lib.sections.size())};
      }
    }
  }
  ADD_FAILURE() << "no puzzle " << id;
  return {};
}

struct MoveCase {
  const char* what;
  std::vector<std::vector<int64_t>> before, after;
  int64_t id;
};

// Every move within the one tab, on both platforms: the merged batch keeps
// the mirror equal to the model.
TEST(MirrorTest, MovesWithinATabKeepTheMirrorExact) {
  const MoveCase cases[] = {
      {"within a section", {{1, 2, 3}, {4, 5}}, {{2, 3, 1}, {4, 5}}, 1},
      {"into the next section", {{1, 2, 3}, {4, 5}}, {{2, 3}, {4, 1, 5}}, 1},
      {"the last of a section, into a later one", {{1}, {4, 5}, {6}}, {{4, 5}, {6, 1}}, 1},
      {"into a new section before the others", {{1, 2}, {4, 5}}, {{2}, {1}, {4, 5}}, 2},
      {"a section removed and a new one at the end", {{1}, {4, 5}}, {{4, 5}, {1}}, 1},
  };
  for (const Platform platform : {Platform::apple, Platform::android}) {
    for (const MoveCase& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (platform == Platform::apple ? " (apple)" : " (android)"));
      FakeLibrary lib{c.before, {}};
      Mirror mirror(lib.port());
      // The mirror has to read the list while the library still holds the old sections; otherwise
      // the batch would be applied to rows that have already moved.
      mirror.show();
      atrium::MoveInput in{platform, spot_of(lib, c.id), std::nullopt, {{true, false}, {false, false}}};
      lib.sections = c.after;
      in.new_spot = spot_of(lib, c.id);
      lib.queue = atrium::move_updates(in).effects;
      EXPECT_EQ(error_of([&] {
                  mirror.drain();
                  mirror.check();
                }),
                "no error");
      // The mirror compares row counts with the final model after each batch, so a move between
      // sections split over two batches would fail at the first, as the first faulty case below
      // shows.
      EXPECT_EQ(mirror.batches(), 1);
    }
  }
}

struct FaultCase {
  const char* what;
  std::vector<std::vector<int64_t>> before, after;
  List effects;
  const char* error;
};

TEST(MirrorTest, CatchesFaultyBatches) {
  // Case one: after the first batch section 1 holds 2 rows as the model says, but section 2 still
  // has 2 where the model has 3. Case three: reloading row 1 of [1, 2, 3] reads 3 from the model's
  // [1, 3, 2], and the untouched last row still shows 3. Case four: a section of 2 rows has
  // indexes 0 and 1, so index 2 is outside.
  const FaultCase cases[] = {
      {"two batches for one list: the first meets the final counts",
       {{1, 2, 3}, {4, 5}},
       {{2, 3}, {4, 1, 5}},
       {effect::perform_updates(0, 1, {update::remove_items(1, 0, 1), update::rebind_section_header(1)}, true),
        effect::perform_updates(0, 1, {update::insert_items(2, 1, 1), update::rebind_section_header(2)}, true)},
       "mirror: batch leaves 2 rows in section 2 of tab 0 layer 1, the model has 3"},
      {"a header after a removed section keeps its offset",
       {{1}, {4, 5}},
       {{4, 5}},
       {effect::perform_updates(0, 1, {update::remove_sections(1, 1)}, true)},
       "mirror: tab 0 layer 1 section 1: shows header {subtitle: 2, effects: [{kind: callback, function: "
       "push-layer, arguments: [0, puzzles, 1]}]}, the model {subtitle: 2, effects: [{kind: callback, "
       "function: push-layer, arguments: [0, puzzles, 0]}]}"},
      {"a row that moved up is not read again",
       {{1, 2, 3}},
       {{1, 3, 2}},
       {effect::perform_updates(0, 1, {update::reload_items(1, 1, 1)}, true)},
       "mirror: tab 0 layer 1 section 1: shows rows [1, 3, 3], the model [1, 3, 2]"},
      {"an update outside the list",
       {{1, 2}},
       {{1}},
       {effect::perform_updates(0, 1, {update::remove_items(1, 2, 1)}, true)},
       "mirror: remove-items: index 2 count 1 outside 2"},
      {"a batch for a list not shown",
       {{1}},
       {{1}},
       {effect::perform_updates(0, 2, {}, true)},
       "mirror: perform-updates for a list not shown: tab 0 layer 2"},
  };
  for (const FaultCase& c : cases) {
    FakeLibrary lib{c.before, {}};
    Mirror mirror(lib.port());
    mirror.show();
    lib.sections = c.after;
    lib.queue = c.effects;
    // The stale header and the stale row leave every count right, so draining accepts them and
    // only check() finds them; the other faults raise while draining.
    EXPECT_EQ(error_of([&] {
                mirror.drain();
                mirror.check();
              }),
              c.error)
        << c.what;
  }
}

}  // namespace
}  // namespace qz::testing
