// The puzzle bridge across the host boundary, as the engine drives it.

#include <gtest/gtest.h>

#include "host/session.h"
#include "qz/clock.h"
#include "testing/fixture.h"
#include "testing/host_script.h"

namespace qz::scaffold {
namespace {

using qz::testing::File;
using qz::testing::Library;

// Follows one puzzle from no progress to solved and back to none. The rows build on each other:
// the time stored by call 3 makes the puzzle started in call 4 and is still in the record of call
// 14, after the refused update of call 5.
TEST(BridgeHostOps, QuibProgressAndRecord) {
  // Declared before the session, so it is destroyed after the session that opens its state
  // database.
  Library lib("quib");
  // The whole number 60 comes back as 60.0, since expert time is answered as a floating-point
  // value, while difficulty stays the integer 2. Puzzle 6 is left out on purpose of the catalog
  // here: calls 9 and 15 ask for it to get null and a not-found error.
  lib.add_puzzle({.id = 5, .expert_time = 60, .difficulty = 2});
  // The empty second group of the solution tests the numbering: the record keys groups by their
  // place from 1 and leaves empty ones out, so the answer has "1" and "3" but no "2".
  lib.add_details({.puzzle_id = 5, .pretty_quote = "Hi there", .pretty_source = "Me", .clues = R"(["Greeting"])",
                   .solution = R"([["H","I"],[],["T"]])"});
  // Differs from the 5100 that call 6 passes as last-modified-at, so calls 8 and 14 show that a
  // time given by the caller wins over the clock.
  clock::FixedClock now(5000);
  host::Session s;
  // Quoted here because it is spliced into the request as a JSON string. Nothing is escaped, so
  // the path must not hold a quote or a backslash.
  std::string state = "\"" + lib.path(File::state) + "\"";
  // Handles are written into the script as the numbers the session gives out: 1 for the database,
  // 2 for the query layer. Opening another object earlier would shift them. Call 5 fails because
  // it sets details and an award together; call 6 sets the award and ends with a bare "details",
  // whose missing value clears the details.
  qz::testing::expect_host_script(s, {
      {R"({"id":1,"call":"db.new","args":[)" + state + "]}", R"({"id":1,"ok":{"handle":1}})"},
      {R"({"id":2,"call":"scaffold.puzzle-exists?","args":[{"handle":1},5]})", R"({"id":2,"ok":true})"},
      {R"({"id":3,"call":"scaffold.update-puzzle","args":[{"handle":1},5,"time-taken",12.5]})",
       R"({"id":3,"ok":null})"},
      {R"({"id":4,"call":"scaffold.started-puzzle?","args":[{"handle":1},5]})", R"({"id":4,"ok":true})"},
      {R"({"id":5,"call":"scaffold.update-puzzle","args":[{"handle":1},5,"details","[1]","award",0]})",
       R"({"id":5,"error":"CHECK constraint failed: (details IS NULL) <> (award IS NULL) [SQLite 275]","code":"storage","sqlite":275,"detail":"A puzzle holds saved details or an award, never both and never neither: store the award and clear the details (\"details\", null) in the same update-puzzle call, and give details without an award while it is unsolved."})"},
      {R"({"id":6,"call":"scaffold.update-puzzle","args":[{"handle":1},5,"award",1,"last-modified-at",5100,"details"]})",
       R"({"id":6,"ok":null})"},
      {R"({"id":7,"call":"scaffold.solved-puzzle?","args":[{"handle":1},5]})", R"({"id":7,"ok":true})"},
      {R"({"id":8,"call":"scaffold.ids-and-last-modified-for-puzzle-states","args":[{"handle":1}]})",
       R"({"id":8,"ok":[[5,5100]]})"},
      {R"({"id":9,"call":"scaffold.last-modified","args":[{"handle":1},6]})", R"({"id":9,"ok":null})"},
      {R"({"id":10,"call":"scaffold.expert-time","args":[{"handle":1},5]})", R"({"id":10,"ok":60.0})"},
      {R"({"id":11,"call":"scaffold.zen-enabled?","args":[{"handle":1}]})", R"({"id":11,"ok":false})"},
      {R"({"id":12,"call":"scaffold.has-smart-hints?"})", R"({"id":12,"ok":false})"},
      {R"({"id":13,"call":"db-sql.new","args":[{"handle":1}]})", R"({"id":13,"ok":{"handle":2}})"},
      {R"({"id":14,"call":"db-sql.scaffold-quib-puzzle","args":[{"handle":2},5]})",
       R"({"id":14,"ok":{"id":5,"difficulty":2,"expert-time":60.0,"ignore-numbers-in-quote":false,)"
       R"("clues":["Greeting"],"key-type":"letters","pretty-quote":"Hi there","pretty-source":"Me",)"
       R"("solution":{"1":["H","I"],"3":["T"]},"uses-text-in-round-brackets":false,)"
       R"("last-modified-at":5100,"time-taken":12.5,"hints-taken":0,"award":1,"hidden":false}})"},
      {R"({"id":15,"call":"db-sql.scaffold-quib-puzzle","args":[{"handle":2},6]})",
       R"({"id":15,"error":"puzzle not in catalog: 6","code":"not-found","argument":"puzzle-id","value":6})"},
      {R"({"id":16,"call":"db-sql.scaffold-quib-id-for-volume-with-puzzle","args":[{"handle":2},5]})",
       R"({"id":16,"ok":1})"},
      {R"({"id":17,"call":"scaffold.update-puzzle","args":[{"handle":1}]})",
       R"({"id":17,"error":"scaffold.update-puzzle: missing argument puzzle-id","code":"bad-argument","argument":"puzzle-id"})"},
      {R"({"id":18,"call":"scaffold.delete-puzzle-state","args":[{"handle":1},5]})", R"({"id":18,"ok":null})"},
      {R"({"id":19,"call":"scaffold.puzzle-state-exists?","args":[{"handle":1},5]})", R"({"id":19,"ok":false})"},
  });
}

// Covers the full record of a grid puzzle, the two ways in which it can be missing, and the
// progress operations under this module's own name.
TEST(BridgeHostOps, DorvRecordAndSharedOperations) {
  Library lib("dorv", "mirl");
  // The size is stored as a number but answered as the text "34", under the name difficulty.
  lib.add_puzzle({.id = 5, .title = "Garden", .level = 0, .size = 34, .artwork = "garden-party", .story = "Roses."});
  // No labels are given, so the A, B and C of the expected record are the fixture's own. Three
  // categories of four items make 3 * 16 = 48 cells, counted from 0: cells 0 and 47 are the first
  // and the last, A1B1 and C4B4.
  lib.add_details({.puzzle_id = 5, .clues = R"(["Ann is first"])", .solution = "[0,47]", .answer_text = "Ann."});
  // In the catalog but without details, so the record cannot be built. Calls 4 and 9 expect "no
  // details" for it through either handle, while puzzle 7, absent from the catalog, gets another
  // message.
  lib.add_puzzle({.id = 6});
  // Call 2 gives no time of its own, so this value must appear as last-modified-at in the record.
  clock::FixedClock now(5000);
  host::Session s;
  std::string state = "\"" + lib.path(File::state) + "\"";
  // Call 3 must follow call 2, whose hints and details it expects in the record; the time taken
  // was never written and reads 0.0. Call 11 then finds an empty list, not an error, once all
  // states are deleted.
  qz::testing::expect_host_script(s, {
      {R"({"id":1,"call":"db.new","args":[)" + state + "]}", R"({"id":1,"ok":{"handle":1}})"},
      {R"({"id":2,"call":"scaffold-dorv.update-puzzle","args":[{"handle":1},5,"hints-taken",2,"details","[4]"]})",
       R"({"id":2,"ok":null})"},
      {R"({"id":3,"call":"scaffold-dorv.puzzle","args":[{"handle":1},5]})",
       R"({"id":3,"ok":{"id":5,"title":"Garden","artwork":"garden-party","story":"Roses.","difficulty":"34",)"
       R"("labels":[{"title":"A","subtitles":["a1","a2","a3","a4"]},{"title":"B","subtitles":["b1","b2","b3","b4"]},)"
       R"({"title":"C","subtitles":["c1","c2","c3","c4"]}],"clues":["Ann is first"],"solution":[0,47],)"
       R"("solution-coordinates":["A1B1","C4B4"],"answer":"Ann.","last-modified-at":5000,"time-taken":0.0,)"
       R"("hints-taken":2,"details":"[4]","hidden":false}})"},
      {R"({"id":4,"call":"scaffold-dorv.puzzle","args":[{"handle":1},6]})",
       R"({"id":4,"error":"puzzle has no details: 6","code":"not-found","argument":"puzzle-id","value":6})"},
      {R"({"id":5,"call":"scaffold-dorv.puzzle","args":[{"handle":1},7]})",
       R"({"id":5,"error":"puzzle not in catalog: 7","code":"not-found","argument":"puzzle-id","value":7})"},
      {R"({"id":6,"call":"scaffold-dorv.has-smart-hints?"})", R"({"id":6,"ok":true})"},
      {R"({"id":7,"call":"scaffold-dorv.started-puzzle?","args":[{"handle":1},5]})", R"({"id":7,"ok":true})"},
      {R"({"id":8,"call":"db-sql.new","args":[{"handle":1}]})", R"({"id":8,"ok":{"handle":2}})"},
      {R"({"id":9,"call":"db-sql.scaffold-dorv-puzzle","args":[{"handle":2},6]})",
       R"({"id":9,"error":"puzzle has no details: 6","code":"not-found","argument":"puzzle-id","value":6})"},
      {R"({"id":10,"call":"scaffold-dorv.delete-all-puzzle-states","args":[{"handle":1}]})",
       R"({"id":10,"ok":null})"},
      {R"({"id":11,"call":"scaffold-dorv.ids-and-last-modified-for-puzzle-states","args":[{"handle":1}]})",
       R"({"id":11,"ok":[]})"},
  });
}

// The query layer's own progress operations, which the bridge modules
// delegate to, answer the same through the query-layer handle.
TEST(BridgeHostOps, QueryLayerProgressOperations) {
  Library lib("quib");
  // Puzzle 6 is not in the catalog, yet call 4 stores progress for it. Calls 7 and 8 then tell the
  // two questions apart: the puzzle does not exist, its state does.
  lib.add_puzzle({.id = 5});
  // Stamps puzzle 5 in call 3, which gives no time. Puzzle 6 gets 70.9 from the caller and keeps
  // 70, as the fraction is dropped.
  clock::FixedClock now(5000);
  host::Session s;
  std::string state = "\"" + lib.path(File::state) + "\"";
  // Call 10 sets the award and clears the details in one update, as a state may hold only one of
  // them. Types are strict one way: time-taken accepts the integer 2, but hints-taken refuses 1.0.
  // Call 13 deletes only puzzle 6, which call 14 confirms before call 15 deletes the rest. Call 17
  // passes the database handle where the query layer's is due, and the error names the kind found.
  qz::testing::expect_host_script(s, {
      {R"({"id":1,"call":"db.new","args":[)" + state + "]}", R"({"id":1,"ok":{"handle":1}})"},
      {R"({"id":2,"call":"db-sql.new","args":[{"handle":1}]})", R"({"id":2,"ok":{"handle":2}})"},
      {R"({"id":3,"call":"db-sql.scaffold-update-puzzle","args":[{"handle":2},5,"details","[1]","time-taken",2]})",
       R"({"id":3,"ok":null})"},
      {R"({"id":4,"call":"db-sql.scaffold-update-puzzle","args":[{"handle":2},6,"last-modified-at",70.9]})",
       R"({"id":4,"ok":null})"},
      {R"({"id":5,"call":"db-sql.scaffold-puzzle-state-ids-and-last-modified","args":[{"handle":2}]})",
       R"({"id":5,"ok":[[5,5000],[6,70]]})"},
      {R"({"id":6,"call":"db-sql.scaffold-last-modified","args":[{"handle":2},6]})", R"({"id":6,"ok":70})"},
      {R"({"id":7,"call":"db-sql.scaffold-puzzle-exists?","args":[{"handle":2},6]})", R"({"id":7,"ok":false})"},
      {R"({"id":8,"call":"db-sql.scaffold-puzzle-state-exists?","args":[{"handle":2},6]})", R"({"id":8,"ok":true})"},
      {R"({"id":9,"call":"db-sql.scaffold-started-puzzle?","args":[{"handle":2},5]})", R"({"id":9,"ok":true})"},
      {R"({"id":10,"call":"db-sql.scaffold-update-puzzle","args":[{"handle":2},5,"award",1,"details",null]})",
       R"({"id":10,"ok":null})"},
      {R"({"id":11,"call":"db-sql.scaffold-solved-puzzle?","args":[{"handle":2},5]})", R"({"id":11,"ok":true})"},
      {R"({"id":12,"call":"db-sql.scaffold-update-puzzle","args":[{"handle":2},5,"hints-taken",1.0]})",
       R"({"id":12,"error":"update-puzzle: hints-taken must be integer, got floating point","code":"bad-argument","argument":"pairs","value":["hints-taken",1.0]})"},
      {R"({"id":13,"call":"db-sql.scaffold-delete-puzzle-state","args":[{"handle":2},6]})", R"({"id":13,"ok":null})"},
      {R"({"id":14,"call":"db-sql.scaffold-puzzle-state-ids-and-last-modified","args":[{"handle":2}]})",
       R"({"id":14,"ok":[[5,5000]]})"},
      {R"({"id":15,"call":"db-sql.scaffold-delete-all-puzzle-states","args":[{"handle":2}]})",
       R"({"id":15,"ok":null})"},
      {R"({"id":16,"call":"db-sql.scaffold-puzzle-state-exists?","args":[{"handle":2},5]})",
       R"({"id":16,"ok":false})"},
      {R"({"id":17,"call":"db-sql.scaffold-update-puzzle","args":[{"handle":1},5]})",
       R"({"id":17,"error":"db-sql.scaffold-update-puzzle: argument db-sql: handle 1 is a database, not the kind this operation takes","code":"bad-argument","argument":"db-sql","value":{"handle":1}})"},
  });
}

}  // namespace
}  // namespace qz::scaffold
