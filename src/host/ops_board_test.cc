// The board's forms across the boundary: the first bad argument of the
// building blocks, and what the forms hand the solver.

#include <gtest/gtest.h>

#include <string>

#include "host/session.h"

namespace qz::host {
namespace {

// The building blocks report the first bad argument as they always have:
// the board's size once both numbers are read, a cell index's range and
// the row table's fit after the arguments before them.
TEST(BoardForms, BuildingBlocksReportTheirFirstBadArgument) {
  // The four runs join without a gap: 1+4=5, 5+4=9, 9+2=11 and 11+2=13, so they cover cells 1 to
  // 12. That matches the twelve characters of the cells text passed with this table below. Keep
  // each first equal to the sum before it, or cases that need a fitting table would stop at the
  // row table.
  const std::string rows = R"([{"first":1,"count":4},{"first":5,"count":4},{"first":9,"count":2},{"first":11,"count":2}])";
  // Two objects with a comma between and no brackets around them: spliced into an args list they
  // count as two arguments, not one.
  const std::string items = R"({"letter":"B","number":1},{"letter":"C","number":1})";
  // The pieces are JSON text, not values, so a case can pass a wrong type or leave out the tail.
  // With rest as "4,2" the list ends after n, and the reply still names the board size, not the
  // absent row table.
  auto result = [&](const std::string& outer, const std::string& inner, const std::string& rest) {
    return R"({"call":"dorv-board-hints.transposition-result","args":[)" + outer + "," + inner + "," + items +
           ",true," + rest + "]}";
  };
  // The error text is left open here; each case adds the operation and message, then closes the
  // quote. The replies about the board's size and the row table's fit do not start with an
  // operation name, so those cases spell out the whole reply.
  const std::string prefix = R"({"id":null,"error":"dorv-board-hints.)";
  // Several cases hold more than one fault, and the reply shows which check comes first. With
  // inner cell 99999999999 and cells 7, the cells' type is reported before the range; with both
  // indexes out of range, the outer one is. For "4,\"x\"" the unreadable n wins over the
  // unsupported 4, since the size is judged after both numbers are read. An argument that is
  // absent gives a reply without a value member.
  struct {
    std::string request, response;
  } cases[] = {
      {result("1", "99999999999", "2,2," + rows + R"(,"O_O_________")"),
       prefix + R"(transposition-result: argument inner cell out of range","code":"bad-argument","argument":"inner cell","value":99999999999})"},
      {result("-99999999999", "3", "2,2," + rows + R"(,"O_O_________")"),
       prefix + R"(transposition-result: argument outer cell out of range","code":"bad-argument","argument":"outer cell","value":-99999999999})"},
      {result("-99999999999", "99999999999", "2,2," + rows + R"(,"O_O_________")"),
       prefix + R"(transposition-result: argument outer cell out of range","code":"bad-argument","argument":"outer cell","value":-99999999999})"},
      {result("1", "99999999999", "2,2," + rows + ",7"),
       prefix + R"(transposition-result: argument cells must be list, got number","code":"bad-argument","argument":"cells","value":7})"},
      {result("1", "3", R"(4,"x")"), prefix + R"(transposition-result: argument n must be integer, got text","code":"bad-argument","argument":"n","value":"x"})"},
      {result("1", "3", "4,2"), R"({"id":null,"error":"unsupported groups-per-side: 4","code":"bad-argument","argument":"gps","value":4})"},
      {result("1", "3", "2,65"), R"({"id":null,"error":"unsupported subtitle count: 65","code":"bad-argument","argument":"n","value":65})"},
      {R"({"call":"dorv-board-hints.try-empty","args":[{"row":{"letter":"A","number":1}},4,"x"]})",
       prefix + R"(try-empty: argument cell coordinate lacks column","code":"bad-argument","argument":"cell coordinate","value":{"row":{"letter":"A","number":1}}})"},
      {R"({"call":"dorv-board-hints.try-empty","args":[{"row":{"letter":"A","number":1},"column":{"letter":"B","number":1}},2,2,)" +
           rows + R"(,"_"]})",
       R"({"id":null,"ok":1})"},
      {R"({"call":"dorv-board-hints.try-both","args":[)" + items + R"(,2,2,"rows"]})",
       prefix + R"(try-both: argument row table must be list, got text","code":"bad-argument","argument":"row table","value":"rows"})"},
      {R"({"call":"dorv-board-hints.scan-axis","args":[[[1,2]],["BC"],2,2]})",
       prefix + R"(scan-axis: argument letters must be a list of one-letter texts","code":"bad-argument","argument":"letters","value":["BC"]})"},
      {R"({"call":"dorv-board-hints.scan-axis","args":[[[1,2]],["B","C"],2,2,)" + rows + "]}",
       prefix + R"(scan-axis: missing argument cells","code":"bad-argument","argument":"cells"})"},
      // make-bands checks the row table before it reads the column table.
      {R"({"call":"dorv-board-hints.make-bands","args":[2,2,[],"x"]})",
       R"({"id":null,"error":"row table does not fit the board","code":"bad-argument","argument":"row table","value":[]})"},
      {R"({"call":"dorv-board-hints.make-bands","args":[2,2,)" + rows + R"(,"x"]})",
       prefix + R"(make-bands: argument column table must be list, got text","code":"bad-argument","argument":"column table","value":"x"})"},
      {R"({"call":"dorv-board-hints.make-bands","args":[2,0,[],[]]})",
       R"({"id":null,"ok":[{"axis":"col","group-index":0,"n":0,"total":0,"line-letters":["A","C"]},)"
       R"({"axis":"col","group-index":1,"n":0,"total":0,"line-letters":["A","C"]},)"
       R"({"axis":"row","group-index":0,"n":0,"total":0,"line-letters":["B","C"]},)"
       R"({"axis":"row","group-index":1,"n":0,"total":0,"line-letters":["B","C"]}]})"},
      // The block options are read against n, which comes after them.
      {R"({"call":"dorv-board-hints.find-locked-triple","args":["x","y"]})",
       prefix + R"(find-locked-triple: argument n must be integer, got text","code":"bad-argument","argument":"n","value":"y"})"},
      {R"({"call":"dorv-board-hints.find-locked-triple","args":[[[1],[2]],3]})",
       prefix + R"(find-locked-triple: argument block options must hold one list for each of the n lines","code":"bad-argument","argument":"block options","value":[[1],[2]]})"},
      {R"({"call":"dorv-board-hints.find-locked-pair","args":[[[1],[2]],2]})", R"({"id":null,"ok":null})"},
  };
  // One session serves all the cases in turn, so a refused call must leave it able to answer the
  // next. Replies are compared as whole strings, which makes member order and spacing part of the
  // check. A mismatch does not stop the loop, and the request is printed to tell which case
  // failed.
  Session s;
  for (const auto& c : cases) EXPECT_EQ(s.call(c.request), c.response) << c.request;
}

}  // namespace
}  // namespace qz::host
