// dorv-board and dorv-board-hints across the host boundary: each request
// line and the exact response line that a host reads back.

#include <gtest/gtest.h>

#include <string>

#include "host/session.h"

namespace qz::host {
namespace {

// Both sides are raw JSON compared as text, so the order of keys, the spacing and the form of a
// number (3.0, not 3) are part of what is tested. A request without an id is answered with a null
// id.
struct Case {
  const char* request;
  const char* response;
};

// The cases share one session, so a request that ends in an error must leave it able to answer the
// next one. The request is printed on a mismatch because the cases have no names.
void run(std::span<const Case> cases) {
  Session s;
  for (const Case& c : cases) EXPECT_EQ(s.call(c.request), c.response) << c.request;
}

// Fills the board with open cells and then sets the marks at 0-based positions, unlike the board
// lambda of the Bands test, which counts from 1. A position must be below size, since operator[]
// does not check it.
std::string cells(size_t size, std::initializer_list<std::pair<size_t, char>> marks) {
  std::string out(size, '_');
  for (auto [i, mark] : marks) out[i] = mark;
  return out;
}

// A board of t titles has t - 1 groups per side. With 2 groups of 2, the first two rows cross both
// column groups and hold 4 cells, the last two cross only the first and hold 2, so the rows start
// at 1, 5, 9 and 11. Offsets and cell indexes count from 1: offset 7 over A, D, C in groups of 5
// is D2, and C4 over B, C, D is 5 + 4 = 9. Only solution-coordinates takes 0-based cells.
TEST(BoardOps, Geometry) {
  // Row C3 is the seventh row of the 48-cell board and starts at 41, so column B2 gives cell 42.
  // Columns of group C do not cross the C rows, hence null for C3 with C2. A place that does not
  // exist is null, not an error: offset 16 of 15, number 6 of 5, or C with the largest 64-bit
  // number, whose sum would overflow. The same largest number under B needs no addition beyond the
  // range and is encoded. Solution cell 48 lies past the last cell, 47, and is left out.
  const Case cases[] = {
      {R"({"call":"dorv-board.groups-per-side","args":[4]})", R"({"id":null,"ok":3})"},
      {R"({"call":"dorv-board.groups-per-side","args":[1]})", R"({"id":null,"error":"invalid title count: 1","code":"bad-argument","argument":"title count","value":1})"},
      {R"({"call":"dorv-board.groups-per-side","args":["3"]})", R"({"id":null,"error":"invalid title count: \"3\"","code":"bad-argument","argument":"title count","value":"3"})"},
      {R"({"call":"dorv-board.groups-per-side","args":[3.0]})", R"({"id":null,"error":"invalid title count: 3.0","code":"bad-argument","argument":"title count","value":3.0})"},
      {R"({"call":"dorv-board.groups-per-side"})",
       R"({"id":null,"error":"dorv-board.groups-per-side: missing argument title count","code":"bad-argument","argument":"title count"})"},
      {R"({"call":"dorv-board.row-letters","args":[3]})", R"({"id":null,"ok":["A","D","C"]})"},
      {R"({"call":"dorv-board.column-letters","args":[2]})", R"({"id":null,"ok":["B","C"]})"},
      {R"({"call":"dorv-board.row-letters","args":[4]})", R"({"id":null,"error":"unsupported groups-per-side: 4","code":"bad-argument","argument":"gps","value":4})"},
      {R"({"call":"dorv-board.cell-indices-for-rows","args":[2,2]})",
       R"({"id":null,"ok":[{"first":1,"count":4},{"first":5,"count":4},{"first":9,"count":2},{"first":11,"count":2}]})"},
      {R"({"call":"dorv-board.cell-indices-for-columns","args":[2,2]})",
       R"({"id":null,"ok":[[1,5,9,11],[2,6,10,12],[3,7],[4,8]]})"},
      {R"({"call":"dorv-board.encode-offset","args":[7,["A","D","C"],5]})",
       R"({"id":null,"ok":{"letter":"D","number":2}})"},
      {R"({"call":"dorv-board.encode-offset","args":[16,["A","D","C"],5]})", R"({"id":null,"ok":null})"},
      {R"({"call":"dorv-board.encode-offset","args":[1,["AD"],5]})",
       R"({"id":null,"error":"dorv-board.encode-offset: argument letters must be a list of one-letter texts","code":"bad-argument","argument":"letters","value":["AD"]})"},
      {R"({"call":"dorv-board.decode-offset","args":["C",4,["B","C","D"],5]})", R"({"id":null,"ok":9})"},
      {R"({"call":"dorv-board.decode-offset","args":["CC",4,["B","C","D"],5]})", R"({"id":null,"ok":null})"},
      {R"({"call":"dorv-board.decode-offset","args":["C",6,["B","C","D"],5]})", R"({"id":null,"ok":null})"},
      {R"({"call":"dorv-board.decode-offset","args":["C",9223372036854775807,["B","C"],9223372036854775807]})",
       R"({"id":null,"ok":null})"},
      {R"({"call":"dorv-board.encode-offset","args":[9223372036854775807,["B","C"],9223372036854775807]})",
       R"({"id":null,"ok":{"letter":"B","number":9223372036854775807}})"},
      {R"({"call":"dorv-board.index->row-column","args":[[{"first":1,"count":8},{"first":9,"count":8}],10]})",
       R"({"id":null,"ok":[2,2]})"},
      {R"({"call":"dorv-board.index->row-column","args":[[{"first":1,"count":8}],9]})", R"({"id":null,"ok":null})"},
      {R"({"call":"dorv-board.index->row-column","args":[[{"first":1}],9]})",
       R"({"id":null,"error":"dorv-board.index->row-column: argument row table lacks count","code":"bad-argument","argument":"row table","value":[{"first":1}]})"},
      {R"({"call":"dorv-board.coordinates->index","args":[{"row":{"letter":"C","number":3},"column":{"letter":"B","number":2}},2,4,[{"first":1,"count":8},{"first":9,"count":8},{"first":17,"count":8},{"first":25,"count":8},{"first":33,"count":4},{"first":37,"count":4},{"first":41,"count":4},{"first":45,"count":4}]]})",
       R"({"id":null,"ok":42})"},
      {R"({"call":"dorv-board.coordinates->index","args":[{"row":{"letter":"C","number":3},"column":{"letter":"C","number":2}},2,4,[]]})",
       R"({"id":null,"ok":null})"},
      {R"({"call":"dorv-board.coordinates->index","args":[{"row":{"letter":"A","number":1}},2,4,[]]})",
       R"({"id":null,"error":"dorv-board.coordinates->index: argument cell coordinate lacks column","code":"bad-argument","argument":"cell coordinate","value":{"row":{"letter":"A","number":1}}})"},
      {R"({"call":"dorv-board.solution-coordinates","args":[[0,47,48],3,4]})", R"({"id":null,"ok":["A1B1","C4B4"]})"},
      {R"({"call":"dorv-board.solution-coordinates","args":[[0],5,4]})",
       R"({"id":null,"error":"unsupported groups-per-side: 4","code":"bad-argument","argument":"title count","value":5})"},
      {R"({"call":"dorv-board.solution-coordinates","args":[[0.5],3,4]})",
       R"({"id":null,"error":"dorv-board.solution-coordinates: argument solution must be integer, got floating point","code":"bad-argument","argument":"solution","value":[0.5]})"},
  };
  // A malformed argument, by contrast, gives an error that names the argument and echoes the value
  // as it was sent, even when the fault lies in one field or element. A missing argument has no
  // value to echo. Five titles are reported as title count 5, though the message speaks of the 4
  // groups derived from it.
  run(cases);
}

TEST(BoardOps, Hints) {
  // Three titles with 4 subtitles make 48 cells. The first three cells are row A1 against B1 to
  // B3, so with those FALSE only B4 is left and cell index 3 must be TRUE.
  std::string board = cells(48, {{0, 'X'}, {1, 'X'}, {2, 'X'}});
  // find-hint also takes the cells as a list of states.
  std::string states = R"(["X","X","X")";
  // The three marks and these 45 open cells add up to the 48 that the board needs.
  for (int i = 0; i < 45; ++i) states += R"(,"_")";
  states += "]";
  // The same board is described in two ways: suggest-move takes the title count, 3, while
  // find-hint takes the groups per side, 2.
  std::string requests[] = {
      R"({"id":7,"call":"dorv-board-hints.suggest-move","args":[3,4,")" + board + R"("]})",
      R"({"call":"dorv-board-hints.find-hint","args":[2,4,")" + board + R"("]})",
      R"({"call":"dorv-board-hints.find-hint","args":[2,4,)" + states + "]}",
  };
  const char* message = "The green cells imply that you should mark the highlighted cell as TRUE.";
  Session s;
  const char* fields = R"(","mark":true,"technique":"missing-true"}})";
  // The two operations number cells differently: suggest-move answers from 0, ready to index the
  // cell string, and find-hint from 1. Here the same hint is [0,1,2] with [3] and then [1,2,3]
  // with [4]. The id 7 of the request comes back in the response.
  EXPECT_EQ(s.call(requests[0]), std::string(R"({"id":7,"ok":{"reason":[0,1,2],"conclusion":[3],"message":")") +
                                     message + fields);
  EXPECT_EQ(s.call(requests[1]), std::string(R"({"id":null,"ok":{"reason":[1,2,3],"conclusion":[4],"message":")") +
                                     message + fields);
  // The list of states must give the very response that the string gives, so the form of the cells
  // has no effect on the hint.
  EXPECT_EQ(s.call(requests[2]), s.call(requests[1]));

  // A cell string of the wrong length gives null where the board size is supported, as with 4
  // cells for a board of 48, but an unsupported size is an error whatever the string. Two titles
  // are a valid count that yields 1 group per side, which is refused, while one title is refused
  // as a count. The direct missing-true call uses groups of 2, where one FALSE at cell 1 already
  // forces cell 2, and it refuses a row table that does not match the size.
  const Case cases[] = {
      {R"({"call":"dorv-board-hints.suggest-move","args":[3,4,"____"]})", R"({"id":null,"ok":null})"},
      {R"({"call":"dorv-board-hints.suggest-move","args":[2,4,"____"]})",
       R"({"id":null,"error":"unsupported groups-per-side: 1","code":"bad-argument","argument":"title count","value":2})"},
      {R"({"call":"dorv-board-hints.suggest-move","args":[1,4,"____"]})",
       R"({"id":null,"error":"invalid title count: 1","code":"bad-argument","argument":"title count","value":1})"},
      {R"({"call":"dorv-board-hints.suggest-move","args":[4.0,4,"____"]})",
       R"({"id":null,"error":"invalid title count: 4.0","code":"bad-argument","argument":"title count","value":4.0})"},
      {R"({"call":"dorv-board-hints.suggest-move","args":[3,4]})",
       R"({"id":null,"error":"dorv-board-hints.suggest-move: missing argument cell string","code":"bad-argument","argument":"cell string"})"},
      {R"({"call":"dorv-board-hints.suggest-move","args":[3,65,""]})",
       R"({"id":null,"error":"unsupported subtitle count: 65","code":"bad-argument","argument":"subtitle count","value":65})"},
      {R"({"call":"dorv-board-hints.missing-true","args":[2,2,[{"first":1,"count":4},{"first":5,"count":4},{"first":9,"count":2},{"first":11,"count":2}],[[1,5,9,11],[2,6,10,12],[3,7],[4,8]],"X___________"]})",
       R"({"id":null,"ok":{"reason":[1],"conclusion":[2],"message":"The green cells imply that you should mark the highlighted cell as TRUE.","mark":true,"technique":"missing-true"}})"},
      {R"({"call":"dorv-board-hints.missing-true","args":[2,2,[{"first":1,"count":4}],[[1,5,9,11],[2,6,10,12],[3,7],[4,8]],"X"]})",
       R"({"id":null,"error":"row table does not fit the board","code":"bad-argument","argument":"row table","value":[{"first":1,"count":4}]})"},
      {R"({"call":"dorv-board-hints.try-both","args":[{"letter":"B","number":2},{"letter":"C","number":3},2,4,[{"first":1,"count":8},{"first":9,"count":8},{"first":17,"count":8},{"first":25,"count":8},{"first":33,"count":4},{"first":37,"count":4},{"first":41,"count":4},{"first":45,"count":4}],""]})",
       R"({"id":null,"ok":null})"},
      {R"({"call":"dorv-board-hints.find-locked-pair","args":[[[1,3],[2],[1,3]],3]})", R"({"id":null,"ok":[1,3,1,3]})"},
      {R"({"call":"dorv-board-hints.find-locked-triple","args":[[[1,2],[5],[2,3],[1,3],[]],5]})",
       R"({"id":null,"ok":[[1,3,4],[1,2,3]]})"},
      {R"({"call":"dorv-board-hints.find-locked-quad","args":[[[1,2],[2,3],[3,4],[1,2,3,4,5],[1,4]],5]})",
       R"({"id":null,"ok":[[1,2,3,5],[1,2,3,4]]})"},
      {R"({"call":"dorv-board-hints.find-locked-quad","args":[[[1,2],[2,3],[3,4],[1,2,3,4,5]],5]})",
       R"({"id":null,"error":"dorv-board-hints.find-locked-quad: argument block options must hold one list for each of the n lines","code":"bad-argument","argument":"block options","value":[[1,2],[2,3],[3,4],[1,2,3,4,5]]})"},
      {R"({"call":"dorv-board-hints.find-locked-pair","args":[[[1,4]],1]})",
       R"({"id":null,"error":"dorv-board-hints.find-locked-pair: argument block options holds slot 4, not 1 to n","code":"bad-argument","argument":"block options","value":[[1,4]]})"},
      {R"({"call":"dorv-board-hints.slots-union","args":[[3,1,3],[2,1]]})", R"({"id":null,"ok":[1,2,3]})"},
  };
  run(cases);
}

// The building blocks that take plain values answer as the solver uses them.
TEST(BoardOps, TranspositionBlocks) {
  // Three categories, n 2: cells 1 (A1 B1) and 3 (A1 C1) TRUE, 1-based.
  const char* rows = R"([{"first":1,"count":4},{"first":5,"count":4},{"first":9,"count":2},{"first":11,"count":2}])";
  // A1 is matched with both B1 and C1, so B1 and C1 belong together. Their cell is row C1, which
  // starts at 9, against column B1, giving the conclusion 9.
  const char* true_hint =
      R"({"id":null,"ok":{"reason":[1,3],"conclusion":[9],"message":"The green cells imply that you should mark the highlighted cell as TRUE.","mark":true,"technique":"transposition"}})";
  // Here the lines to scan are passed in, the two A rows with cells 1 to 4 and 5 to 8, and the
  // operation has to find the two TRUE cells itself.
  std::string scan = std::string(R"({"call":"dorv-board-hints.scan-axis","args":[[[1,2,3,4],[5,6,7,8]],["B","C"],2,2,)") +
                     rows + R"(,"O_O_________"]})";
  // This call is handed the pair directly: cells 1 and 3, their column coordinates B1 and C1, and
  // the mark they lead to.
  std::string result =
      std::string(R"({"call":"dorv-board-hints.transposition-result","args":[1,3,{"letter":"B","number":1},{"letter":"C","number":1},true,2,2,)") +
      rows + R"(,"O_O_________"]})";
  // This call gets the whole row and column tables instead of chosen lines, and must still arrive
  // at the same hint.
  std::string check = std::string(R"({"call":"dorv-board-hints.check-transposition","args":[)") + rows +
                      R"(,[[1,5,9,11],[2,6,10,12],[3,7],[4,8]],2,2,"O_O_________"]})";
  Session s;
  EXPECT_EQ(s.call(scan), true_hint);
  EXPECT_EQ(s.call(result), true_hint);
  EXPECT_EQ(s.call(check), true_hint);
}

// Bands cross as their data fields, and come back to the checks that take
// one band.
TEST(BoardOps, Bands) {
  // The four A rows cross both column groups and have 8 cells each; the four C rows cross only
  // group B and have 4, which makes 32 + 16 = 48.
  const std::string rows =
      R"([{"first":1,"count":8},{"first":9,"count":8},{"first":17,"count":8},{"first":25,"count":8},)"
      R"({"first":33,"count":4},{"first":37,"count":4},{"first":41,"count":4},{"first":45,"count":4}])";
  // A B column runs through all eight rows, so its step changes from 8 to 4 after cell 25 to 28. A
  // C column ends with the A rows and has 4 cells.
  const std::string columns =
      R"([[1,9,17,25,33,37,41,45],[2,10,18,26,34,38,42,46],[3,11,19,27,35,39,43,47],[4,12,20,28,36,40,44,48],)"
      R"([5,13,21,29],[6,14,22,30],[7,15,23,31],[8,16,24,32]])";
  // A band is one group of lines on an axis. The group index counts from 0, n is the group size,
  // and total is how many crossing lines meet the band: 8 for column group B, from the A and C
  // rows.
  const std::string col_b = R"({"axis":"col","group-index":0,"n":4,"total":8,"line-letters":["A","C"]})";
  // Only the A rows meet column group C, so total is 4, yet line-letters still names both row
  // groups. It follows the axis, not the total.
  const std::string col_c = R"({"axis":"col","group-index":1,"n":4,"total":4,"line-letters":["A","C"]})";
  const std::string row_a = R"({"axis":"row","group-index":0,"n":4,"total":8,"line-letters":["B","C"]})";
  const std::string row_c = R"({"axis":"row","group-index":1,"n":4,"total":4,"line-letters":["B","C"]})";
  // Column bands come before row bands. The make-bands response is compared as text, so this order
  // is fixed, and check-skewed below tries its targets in the order given.
  const std::string bands = "[" + col_b + "," + col_c + "," + row_a + "," + row_c + "]";
  // 1-based cells, all others empty.
  auto board = [](std::initializer_list<size_t> falses, std::initializer_list<size_t> trues = {}) {
    // Returns the cells with their JSON quotes, ready to be put in a request. Cells must be 1 to
    // 48, since c - 1 would wrap around for 0. A cell in both lists ends up TRUE because the trues
    // are written last.
    std::string out(48, '_');
    for (size_t c : falses) out[c - 1] = 'X';
    for (size_t c : trues) out[c - 1] = 'O';
    return '"' + out + '"';
  };
  // Every hint of these checks but missing-true's asks FALSE.
  auto hint = [](const char* reason, const char* conclusion, const char* message, const char* technique) {
    const bool mark = std::string_view(technique) == "missing-true";
    // The reason and conclusion are given as JSON lists and inserted unquoted, in the exact key
    // order of the response.
    return std::string(R"({"id":null,"ok":{"reason":)") + reason + R"(,"conclusion":)" + conclusion +
           R"(,"message":")" + message + R"(","mark":)" + (mark ? "true" : "false") + R"(,"technique":")" + technique +
           R"("}})";
  };
  const char* skewed =
      "By skewed cross-elimination: the remaining options for one value are all ruled out along a perpendicular "
      "line, so they can't be paired.";
  // The text stops inside the operation name, so each case continues with the rest of the name,
  // its closing quote and the arguments.
  const std::string call = R"({"call":"dorv-board-hints.)";
  // In check-cross-elim, A1 is open only at B1 and B2 and C1 only at B3 and B4, so A1 cannot be C1
  // and cell 5 is FALSE. In check-skewed, A1 can only be C1 or C2, and cells 33 and 37 rule both
  // out for B1, so cell 1 is FALSE; with column band C as the sole target there is nothing to
  // conclude. In check-pseudo-pair, A1 and A2 share B1 and B2, so A3 and A4 lose them; its reason
  // lists the open cells, not the FALSE ones.
  struct {
    // These texts are joined at run time, so they must be owned strings; the pointers in Case
    // would be left dangling once the temporaries are gone.
    std::string request, response;
  } cases[] = {
      {call + R"(make-bands","args":[2,4,)" + rows + "," + columns + "]}", R"({"id":null,"ok":)" + bands + "}"},
      {call + R"(make-bands","args":[2,4,)" + rows + ",[]]}",
       R"({"id":null,"error":"column table does not fit the board","code":"bad-argument","argument":"column table","value":[]})"},
      // Row A1 in column band B: FALSE at B3, open at B1, B2, B4; a TRUE
      // cell leaves it no options.
      {call + R"(remaining","args":[)" + col_b + ",1," + board({3}) + "]}", R"({"id":null,"ok":[[1,2,4],[1,2,4]]})"},
      {call + R"(remaining","args":[)" + col_b + ",1," + board({3}, {1}) + "]}", R"({"id":null,"ok":null})"},
      {call + R"(remaining","args":[)" + col_b + ",9," + board({}) + "]}", R"({"id":null,"ok":null})"},
      {call + R"(check-missing-true","args":[)" + row_a + "," + board({9, 17, 25}) + "]}",
       hint("[9,17,25]", "[1]", "The green cells imply that you should mark the highlighted cell as TRUE.",
            "missing-true")},
      {call + R"(check-missing-true","args":[)" + col_b + "," + board({9, 17, 25}) + "]}", R"({"id":null,"ok":null})"},
      {call + R"(check-cross-elim","args":[)" + col_b + ",2,4," + rows + "," + board({3, 4, 33, 34}) + "]}",
       hint("[3,4,33,34]", "[5]",
            "By cross-elimination: the remaining options for one value are all ruled out for another, so they "
            "can't be paired.",
            "cross-elimination")},
      // The targets are the bands given, in their order.
      {call + R"(check-skewed","args":[)" + col_c + "," + bands + ",2,4," + rows + "," + board({7, 8, 33, 37}) + "]}",
       hint("[7,8,33,37]", "[1]", skewed, "skewed-cross-elimination")},
      {call + R"(check-skewed","args":[)" + col_c + ",[" + col_c + "],2,4," + rows + "," + board({7, 8, 33, 37}) +
           "]}",
       R"({"id":null,"ok":null})"},
      {call + R"(check-pseudo-pair","args":[)" + col_b + "," + board({3, 4, 11, 12}) + "]}",
       hint("[1,2,9,10]", "[17,18,25,26]",
            "By pseudo-true pair: two values share the same two remaining options, locking them together. No other "
            "value can use either option.",
            "pseudo-true-pair")},
      // Band records that no board has, or of another board than the tables.
      {call + R"(check-pseudo-pair","args":[{"axis":"col","group-index":0,"n":4,"total":7,"line-letters":["A","C"]},"_"]})",
       R"({"id":null,"error":"dorv-board-hints.check-pseudo-pair: argument band is not a band of a board","code":"bad-argument","argument":"band","value":{"axis":"col","group-index":0,"n":4,"total":7,"line-letters":["A","C"]}})"},
      {call + R"(check-pseudo-pair","args":[{"axis":"row","group-index":0,"n":4,"total":8,"line-letters":["A","C"]},"_"]})",
       R"({"id":null,"error":"dorv-board-hints.check-pseudo-pair: argument band is not a band of a board","code":"bad-argument","argument":"band","value":{"axis":"row","group-index":0,"n":4,"total":8,"line-letters":["A","C"]}})"},
      {call + R"(check-missing-true","args":[{"axis":"col","n":4},"_"]})",
       R"({"id":null,"error":"dorv-board-hints.check-missing-true: argument band lacks group-index","code":"bad-argument","argument":"band","value":{"axis":"col","n":4}})"},
      {call + R"(check-cross-elim","args":[)" + col_b + ",2,4,[]," + board({}) + "]}",
       R"({"id":null,"error":"row table does not fit the board","code":"bad-argument","argument":"row table","value":[]})"},
      {call + R"(check-cross-elim","args":[)" + col_b + ",3,4,[]," + board({}) + "]}",
       R"({"id":null,"error":"row table does not fit the board","code":"bad-argument","argument":"row table","value":[]})"},
      {call + R"(check-skewed","args":[)" + col_c +
           R"(,[{"axis":"col","group-index":0,"n":3,"total":6,"line-letters":["A","C"]}],2,4,)" + rows + "," +
           board({}) + "]}",
       R"({"id":null,"error":"dorv-board-hints.check-skewed: argument bands does not fit the board","code":"bad-argument","argument":"bands","value":[{"axis":"col","group-index":0,"n":3,"total":6,"line-letters":["A","C"]}]})"},
  };
  // Check-missing-true depends on the band's direction: cells 9, 17 and 25 fill column B1 of row
  // band A up to one cell, but in column band B they are one FALSE in each of three rows. Among
  // the refused bands, a total of 7 is no multiple of 4, and a row band must name B and C. The
  // last band, with n 3 and total 6, is sound in itself but belongs to a smaller board than the
  // one given.
  Session s;
  for (const auto& c : cases) EXPECT_EQ(s.call(c.request), c.response) << c.request;
}

}  // namespace
}  // namespace qz::host
