// Selection, a bulk action and a single move as a host sends them: JSON
// requests through a session and the exact JSON answers, errors included.

#include "atrium/testing/atrium_test_util.h"
#include "host/session.h"

namespace qz::atrium {
namespace {

using testing::expect_host_script;

// Adds nothing to the base fixture; it gives these tests a suite name of their own.
class MovesHostTest : public AtriumTest {};

// Runs one continuous script in which each step relies on the state left by those before it:
// select and hide puzzles 2 and 4, drain the effects, pop the layer, then unhide 2. The pop has to
// come before the unhide, since on Apple a tab with a pushed layer is recreated instead of getting
// a batch.
TEST_F(MovesHostTest, BulkHideAndOneMoveAcrossTheBoundary) {
  library("quib");
  // Hiding 2 and 4 leaves 1, 3 and 5, so puzzle 2 returns at item index 1. No puzzle has id 6,
  // which the "puzzle not found" step needs.
  for (int64_t id = 1; id <= 5; ++id) lib->add_puzzle({.id = id, .position = id});
  // The handles in the script are literals: the database must be created first to be 1 and the
  // model second to be 2.
  host::Session s;
  const std::string db = R"({"call":"db.new","args":[")" + lib->path(testing::File::state) + R"("]})";
  // Takes one effect per call and answers null once the queue is empty, so a null step proves that
  // the calls before it queued nothing more.
  const std::string dequeue = R"({"call":"atrium.dequeue-pending-effect","args":[{"handle":2}]})";
  // A sync effect has an "id" field of its own, so its step echoes a request id.
  const std::string dequeue_sync = R"({"id":9,"call":"atrium.dequeue-pending-effect","args":[{"handle":2}]})";
  // In the unhide, tab 1 is left first and is not the selected tab, so it is recreated; tab 0 gets
  // the insertion and its header rebind, and the sync follows both. The sync says "cleared"
  // because no stored progress remains for puzzle 2. The closing null covers four calls: the
  // malformed ids and the unknown puzzle fail before their database step, and clearing puzzle 1,
  // which has no stored state, returns before any move begins.
  expect_host_script(s, {
      {db, R"({"ok":{"handle":1}})"},
      {R"({"call":"atrium.new","args":[{"handle":1}]})", R"({"ok":{"handle":2}})"},
      {R"({"call":"atrium.begin-selecting","args":[{"handle":2},0]})", R"({"error":"no pushed layer","code":"bad-state"})"},
      {R"({"call":"atrium.push-layer","args":[{"handle":2},0,"puzzles",0]})", R"({"ok":null})"},
      {R"({"call":"atrium.toggle-selected","args":[{"handle":2},0,2]})", R"({"error":"not selecting","code":"bad-state"})"},
      {R"({"call":"atrium.begin-selecting","args":[{"handle":2},0]})", R"({"ok":null})"},
      {R"({"call":"atrium.toggle-selected","args":[{"handle":2},0]})",
       R"({"error":"atrium.toggle-selected: missing argument puzzle-id","code":"bad-argument","argument":"puzzle-id"})"},
      {R"({"call":"atrium.toggle-selected","args":[{"handle":2},0,2]})", R"({"ok":null})"},
      {R"({"call":"atrium.toggle-selected","args":[{"handle":2},0,4]})", R"({"ok":null})"},
      {R"({"call":"atrium.bulk-action","args":[{"handle":2},0]})", R"({"ok":null})"},
      {dequeue, R"({"ok":{"kind":"push-layer","tab":0,"layer":2,"title":"Difficulty 1"}})"},
      {dequeue, R"({"ok":{"kind":"set-tab-bar-hidden","hidden":true}})"},
      {dequeue, R"({"ok":{"kind":"reload-title-bar","tab":0,"layer":2,"title":"Select Items"}})"},
      {dequeue, R"({"ok":{"kind":"begin-selecting","tab":0,"layer":2}})"},
      {dequeue, R"({"ok":{"kind":"recreate-sections","tab":0,"layer":2}})"},
      {dequeue, R"({"ok":{"kind":"reload-title-bar","tab":0,"layer":2,"title":"1 Selected"}})"},
      {dequeue, R"({"ok":{"kind":"reload-title-bar","tab":0,"layer":2,"title":"2 Selected"}})"},
      {dequeue, R"({"ok":{"kind":"set-tab-bar-hidden","hidden":false}})"},
      {dequeue, R"({"ok":{"kind":"reload-title-bar","tab":0,"layer":2,"title":"Difficulty 1"}})"},
      {dequeue, R"({"ok":{"kind":"end-selecting","tab":0,"layer":2}})"},
      {dequeue, R"({"ok":{"kind":"recreate-sections","tab":0,"layer":2}})"},
      {dequeue, R"({"ok":{"kind":"recreate-sections","tab":0,"layer":1}})"},
      {dequeue, R"({"ok":{"kind":"recreate-sections","tab":1,"layer":1}})"},
      {dequeue, R"({"ok":{"kind":"recreate-sections","tab":0,"layer":2}})"},
      {dequeue_sync, R"({"id":9,"ok":{"kind":"sync-updated-puzzle","id":2}})"},
      {dequeue_sync, R"({"id":9,"ok":{"kind":"sync-updated-puzzle","id":4}})"},
      {dequeue, R"({"ok":null})"},
      {R"({"call":"atrium.pop-layer","args":[{"handle":2},0]})", R"({"ok":null})"},
      {dequeue, R"({"ok":{"kind":"pop-layer","tab":0}})"},
      {R"({"call":"atrium.puzzle-location","args":[{"handle":2},2]})",
       R"({"ok":{"tab":1,"section-offset":0,"section-index":1,"item-index":0}})"},
      {R"({"call":"atrium.unhide-puzzle","args":[{"handle":2},2]})", R"({"ok":null})"},
      {dequeue, R"({"ok":{"kind":"recreate-sections","tab":1,"layer":1}})"},
      {dequeue, R"({"ok":{"kind":"perform-updates","tab":0,"layer":1,"updates":[)"
                R"({"kind":"insert-items","section":2,"index":1,"count":1},)"
                R"({"kind":"rebind-section-header","index":2}],"animated":true}})"},
      {dequeue_sync, R"({"id":9,"ok":{"kind":"sync-cleared-puzzle","id":2}})"},
      {R"({"call":"atrium.hide-puzzle","args":[{"handle":2},2.5]})",
       R"({"error":"puzzle identifier not integer: 2.5","code":"bad-argument","argument":"puzzle-id","value":2.5})"},
      {R"({"call":"atrium.hide-puzzle","args":[{"handle":2},"2"]})",
       R"({"error":"puzzle identifier not number: text","code":"bad-argument","argument":"puzzle-id","value":"2"})"},
      {R"({"call":"atrium.hide-puzzle","args":[{"handle":2},6]})", R"({"error":"puzzle not found: 6","code":"not-found","argument":"puzzle-id","value":6})"},
      {R"({"call":"atrium.clear-puzzle","args":[{"handle":2},1]})", R"({"ok":null})"},
      {dequeue, R"({"ok":null})"},
  });
}

}  // namespace
}  // namespace qz::atrium
