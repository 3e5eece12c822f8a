// The catalog and puzzle-state queries across the host boundary: the same
// answers as the C++ operations, as JSON, through the query-layer handle.

#include <gtest/gtest.h>

#include "host/session.h"
#include "testing/fixture.h"
#include "testing/host_script.h"

namespace qz::db_sql {
namespace {

using qz::testing::File;
using qz::testing::Library;

// Plays one host session over a quib library and checks each JSON reply against the exact expected
// text. The script is a single story: rows written by one call are what later calls read, so
// moving or dropping a call changes the replies after it. It also covers the refusals a host sees,
// such as a bad app name, a missing argument, a wrong type and a wrong kind of handle.
TEST(QueryHostOps, QuibLibraryAndStates) {
  Library lib("quib");
  // Reply 9 reads this name by its id, and reply 3 returns it inside the item of puzzle 11, so a
  // new name here has to be changed in both.
  lib.add_publisher({.id = 1, .name = "Harbor Press"});
  lib.add_volume_set({.id = 1, .publisher_id = 1});
  lib.add_volume({.id = 1, .title = "Classic Lines", .artwork = "volume-classic"});
  // Expert time goes in as the integer 30 and comes out as 30.0 in replies 8 and 32. Reply 32 also
  // needs a state row for puzzle 11, which call 28 creates.
  lib.add_puzzle({.id = 11, .position = 1, .expert_time = 30, .difficulty = 1});
  // Puzzle 12 gets a row from call 21 and loses it in call 22, so calls 31 and 33 find no state
  // and answer null. It has no details record either, hence the null of call 27.
  lib.add_puzzle({.id = 12, .position = 2, .title = "Tide", .difficulty = 2});
  // The flag 1 is the first element of reply 26, before the quote. The brackets inside the quote
  // come back untouched in replies 25 and 26.
  lib.add_details({.puzzle_id = 11, .pretty_quote = "Sea (and) sky", .pretty_source = "Anon",
                   .uses_text_in_round_brackets = 1});
  host::Session s;
  // The path is pasted between plain quotes with no escaping, so it must hold no character that
  // JSON would need escaped.
  std::string state = "\"" + lib.path(File::state) + "\"";
  // Handles are numbered as they are made: the database is 1 and the query layer on it is 2, which
  // is why call 36, passing 1, is refused by kind. Call 13 hides puzzle 11, so call 16 lists only
  // puzzle 12 and call 17 reports 11 as hidden. Call 18 unhides it with time 0, which deletes the
  // row, and call 19 then answers null. A hide accepts a time that is left out (call 21) or null
  // (call 28), but text is refused in call 20. Clearing twice gives true, then null.
  qz::testing::expect_host_script(s, {
      {R"({"id":1,"call":"db.new","args":[)" + state + "]}", R"({"id":1,"ok":{"handle":1}})"},
      {R"({"id":2,"call":"db-sql.new","args":[{"handle":1}]})", R"({"id":2,"ok":{"handle":2}})"},
      {R"({"id":3,"call":"db-sql.puzzle-item","args":[{"handle":2},"quib",11]})",
       R"({"id":3,"ok":[1,null,"volume-classic",1,null,"Classic Lines","Harbor Press",null,null]})"},
      {R"({"id":4,"call":"db-sql.puzzle-item","args":[{"handle":2},"quib",99]})", R"({"id":4,"ok":null})"},
      {R"({"id":5,"call":"db-sql.puzzle-item","args":[{"handle":2},"other",11]})",
       R"({"id":5,"error":"invalid app","code":"bad-argument","argument":"app","value":"other"})"},
      {R"({"id":6,"call":"db-sql.puzzle-item","args":[{"handle":2},"quib"]})",
       R"({"id":6,"error":"db-sql.puzzle-item: missing argument puzzle-id","code":"bad-argument","argument":"puzzle-id"})"},
      {R"({"id":7,"call":"db-sql.puzzle-quib-title","args":[{"handle":2},12]})",
       R"({"id":7,"ok":["Tide","Classic Lines",2]})"},
      {R"({"id":8,"call":"db-sql.puzzle-expert-time","args":[{"handle":2},11]})", R"({"id":8,"ok":30.0})"},
      {R"({"id":9,"call":"db-sql.publisher-name","args":[{"handle":2},1]})", R"({"id":9,"ok":"Harbor Press"})"},
      {R"({"id":10,"call":"db-sql.puzzles-quib-by-difficulty","args":[{"handle":2},"%"]})",
       R"({"id":10,"ok":[[1,11],[2,12]]})"},
      {R"({"id":11,"call":"db-sql.puzzles-quib-by-publisher","args":[{"handle":2},"es"]})",
       R"({"id":11,"ok":[]})"},
      {R"({"id":12,"call":"db-sql.puzzle-state-assert-solved","args":[{"handle":2},11]})",
       R"-({"id":12,"error":"puzzle not solved: 11 (no state)","code":"bad-state"})-"},
      {R"({"id":13,"call":"db-sql.puzzle-state-hide","args":[{"handle":2},11,500]})", R"({"id":13,"ok":null})"},
      {R"({"id":14,"call":"db-sql.puzzle-state-hidden-state","args":[{"handle":2},11]})",
       R"({"id":14,"ok":[1,0.0]})"},
      {R"({"id":15,"call":"db-sql.puzzle-state-exists?","args":[{"handle":2},11]})", R"({"id":15,"ok":true})"},
      {R"({"id":16,"call":"db-sql.puzzles-quib-by-difficulty","args":[{"handle":2},"%"]})",
       R"({"id":16,"ok":[[2,12]]})"},
      {R"({"id":17,"call":"db-sql.puzzle-states-more-puzzles","args":[{"handle":2}]})",
       R"({"id":17,"ok":[["hidden",11]]})"},
      {R"({"id":18,"call":"db-sql.puzzle-state-unhide-with-time","args":[{"handle":2},11,0]})",
       R"({"id":18,"ok":null})"},
      {R"({"id":19,"call":"db-sql.puzzle-state-hints-and-award","args":[{"handle":2},11]})",
       R"({"id":19,"ok":null})"},
      {R"({"id":20,"call":"db-sql.puzzle-state-hide","args":[{"handle":2},12,"now"]})",
       R"({"id":20,"error":"db-sql.puzzle-state-hide: argument time must be number, got text","code":"bad-argument","argument":"time","value":"now"})"},
      {R"({"id":21,"call":"db-sql.puzzle-state-hide","args":[{"handle":2},12]})", R"({"id":21,"ok":null})"},
      {R"({"id":22,"call":"db-sql.puzzle-state-clear","args":[{"handle":2},12]})", R"({"id":22,"ok":true})"},
      {R"({"id":23,"call":"db-sql.puzzle-state-clear","args":[{"handle":2},12]})", R"({"id":23,"ok":null})"},
      {R"({"id":24,"call":"db-sql.puzzle-states-award-count","args":[{"handle":2},0]})", R"({"id":24,"ok":0})"},
      {R"({"id":25,"call":"db-sql.puzzle-details-quote-text","args":[{"handle":2},11]})",
       R"({"id":25,"ok":["Sea (and) sky","Anon"]})"},
      {R"({"id":26,"call":"db-sql.puzzle-details-grid-quote","args":[{"handle":2},11]})",
       R"({"id":26,"ok":[1,"Sea (and) sky"]})"},
      {R"({"id":27,"call":"db-sql.puzzle-details-grid-quote","args":[{"handle":2},12]})", R"({"id":27,"ok":null})"},
      {R"({"id":28,"call":"db-sql.puzzle-state-hide","args":[{"handle":2},11,null]})", R"({"id":28,"ok":null})"},
      {R"({"id":29,"call":"db-sql.puzzle-state-hints-taken","args":[{"handle":2},11]})", R"({"id":29,"ok":0})"},
      {R"({"id":30,"call":"db-sql.puzzle-state-time-taken","args":[{"handle":2},11]})", R"({"id":30,"ok":0.0})"},
      {R"({"id":31,"call":"db-sql.puzzle-state-time-taken","args":[{"handle":2},12]})", R"({"id":31,"ok":null})"},
      {R"({"id":32,"call":"db-sql.puzzle-state-hints-time-award-and-expert-time","args":[{"handle":2},11]})",
       R"({"id":32,"ok":[0,0.0,null,30.0]})"},
      {R"({"id":33,"call":"db-sql.puzzle-state-hints-time-award-and-expert-time","args":[{"handle":2},12]})",
       R"({"id":33,"ok":null})"},
      {R"({"id":34,"call":"db-sql.puzzle-state-unhide-with-time","args":[{"handle":2},11]})",
       R"({"id":34,"error":"db-sql.puzzle-state-unhide-with-time: missing argument time-taken","code":"bad-argument","argument":"time-taken"})"},
      {R"({"id":35,"call":"db-sql.puzzle-states-award-count","args":[{"handle":2},"0"]})",
       R"({"id":35,"error":"db-sql.puzzle-states-award-count: argument award must be integer, got text","code":"bad-argument","argument":"award","value":"0"})"},
      {R"({"id":36,"call":"db-sql.puzzles-quib-by-difficulty","args":[{"handle":1},"%"]})",
       R"({"id":36,"error":"db-sql.puzzles-quib-by-difficulty: argument db-sql: handle 1 is a database, not the kind this operation takes","code":"bad-argument","argument":"db-sql","value":{"handle":1}})"},
  });
}

// Covers the dorv side of the same boundary: the two puzzle lists, which split on the product of a
// volume, and the repeated-story answer, which depends on which puzzles have been played.
TEST(QueryHostOps, DorvListsAndStory) {
  Library lib("dorv", "mirl");
  lib.add_volume({.id = 1});
  // The product decides which list puzzle 2 appears in. Passing this key to puzzles-dorv-library
  // leaves the puzzle out (reply 3), while null keeps it in (reply 4). The unlimited list needs
  // the key to show it: reply 5, without one, is empty, and reply 6 holds puzzle 2.
  lib.add_volume({.id = 2, .product = "mirl-unlimited"});
  // Level 1 and size 45 form the code "145" in the library lists. Puzzle 2 sets neither and shows
  // as "034", which sorts ahead of it in reply 4.
  lib.add_puzzle({.id = 1, .title = "Garden", .level = 1, .size = 45, .artwork = "garden", .story = "Roses.",
                  .story_id = 7});
  // Sharing story 7 with puzzle 1 is what calls 9 and 10 rely on. Title, artwork and story text
  // are left to the fixture, whose defaults appear in reply 14.
  lib.add_puzzle({.id = 2, .volume_id = 2, .story_id = 7});
  // This one row makes puzzle 1 a repeat of a story already played, so reply 9 is true. Puzzle 2
  // has a row of its own, so reply 10 is false. The 10.0 in reply 14 is the fixture's default time
  // taken.
  lib.add_progress({.puzzle_id = 2});
  host::Session s;
  std::string state = "\"" + lib.path(File::state) + "\"";
  // Replies are compared with their order and number form, so 45 and 10.0 are not interchangeable
  // with 45.0 and 10. Call 15 shows that the key may be null or text but not an integer.
  qz::testing::expect_host_script(s, {
      {R"({"id":1,"call":"db.new","args":[)" + state + "]}", R"({"id":1,"ok":{"handle":1}})"},
      {R"({"id":2,"call":"db-sql.new","args":[{"handle":1}]})", R"({"id":2,"ok":{"handle":2}})"},
      {R"({"id":3,"call":"db-sql.puzzles-dorv-library","args":[{"handle":2},"mirl-unlimited"]})",
       R"({"id":3,"ok":[["145",1]]})"},
      {R"({"id":4,"call":"db-sql.puzzles-dorv-library","args":[{"handle":2},null]})",
       R"({"id":4,"ok":[["034",2],["145",1]]})"},
      {R"({"id":5,"call":"db-sql.puzzles-dorv-unlimited","args":[{"handle":2}]})", R"({"id":5,"ok":[]})"},
      {R"({"id":6,"call":"db-sql.puzzles-dorv-unlimited","args":[{"handle":2},"mirl-unlimited"]})",
       R"({"id":6,"ok":[["034",2]]})"},
      {R"({"id":7,"call":"db-sql.puzzle-story","args":[{"handle":2},1]})",
       R"({"id":7,"ok":["Garden","garden","Roses."]})"},
      {R"({"id":8,"call":"db-sql.puzzle-size","args":[{"handle":2},1]})", R"({"id":8,"ok":45})"},
      {R"({"id":9,"call":"db-sql.puzzle-state-repeated-story?","args":[{"handle":2},1]})",
       R"({"id":9,"ok":true})"},
      {R"({"id":10,"call":"db-sql.puzzle-state-repeated-story?","args":[{"handle":2},2]})",
       R"({"id":10,"ok":false})"},
      {R"({"id":11,"call":"db-sql.puzzle-title","args":[{"handle":2},1]})", R"({"id":11,"ok":"Garden"})"},
      {R"({"id":12,"call":"db-sql.puzzle-artwork","args":[{"handle":2},1]})", R"({"id":12,"ok":"garden"})"},
      {R"({"id":13,"call":"db-sql.puzzle-expert-time","args":[{"handle":2},1]})", R"({"id":13,"ok":null})"},
      {R"({"id":14,"call":"db-sql.puzzle-item","args":[{"handle":2},"dorv",2]})",
       R"({"id":14,"ok":[1,"Puzzle 2","puzzle-artwork","034","A story.",null,null,10.0,null]})"},
      {R"({"id":15,"call":"db-sql.puzzles-dorv-library","args":[{"handle":2},7]})",
       R"({"id":15,"error":"db-sql.puzzles-dorv-library: argument unlimited-key must be text, got integer","code":"bad-argument","argument":"unlimited-key","value":7})"},
  });
}

}  // namespace
}  // namespace qz::db_sql
