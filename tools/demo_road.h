// The road of one app through the demo host: the library, a puzzle opened,
// played and solved through the bridge, the congratulations screen, the
// next puzzle and the library again.

#ifndef QZ_TOOLS_DEMO_ROAD_H_
#define QZ_TOOLS_DEMO_ROAD_H_

#include <cstdint>
#include <string>

#include "demo_host.h"
#include "demo_out.h"

namespace qz::demo {

// One road: the app it walks, the environment it runs in, and how far.
struct Road {
  std::string title;    // "quib: quotation puzzles (English)"
  std::string app;      // QZ_APP: "quib" or "dorv"
  std::string edition;  // QZ_APP_VARIANT, empty for none
  std::string locale;   // QZ_LOCALE
  std::string home;     // QZ_HOME, relative to the library directory
  bool full = true;     // also the next puzzle and the library again

  bool quib() const { return app == "quib"; }
};

// Walks the road over `host`, whose process environment the caller has set
// for the road's app. Throws RoadError when the core answers otherwise than
// the road expects.
void walk(Out& out, Host& host, const Road& road);

// The puzzle bridge as the app's engine calls it, over one database
// handle: "scaffold" in quib, "scaffold-dorv" in dorv.
class Bridge {
 public:
  Bridge(Host& host, const Road& road, Json db) : host_(host), quib_(road.quib()), db_(std::move(db)) {}

  const Json& db() const { return db_; }
  // "scaffold" or "scaffold-dorv".
  std::string module() const { return quib_ ? "scaffold" : "scaffold-dorv"; }

  // MODULE.OPERATION with the database and then `args`.
  Json call(const std::string& operation, Json args = Json::array());

  // The puzzle record the engine loads; the quotation record comes from
  // the query layer (db-sql.scaffold-quib-puzzle). The second form answers
  // the error a puzzle missing from the catalog gives.
  Json puzzle(int64_t puzzle_id);
  std::string puzzle_error(int64_t puzzle_id);

 private:
  // The operation and arguments that load a puzzle record.
  std::pair<std::string, Json> puzzle_request(int64_t puzzle_id);

  Host& host_;
  bool quib_;
  Json db_;
  Json queries_;  // the query layer's handle, opened at the first quotation record
};

// The part of the road that plays the puzzle (step 3), per app. Each
// answers what the engine stores when the puzzle is solved.
struct Play {
  double time_taken;
  int64_t hints_taken;
};
Play play_quib(Out& out, Host& host, Bridge& bridge, const Json& gameplay, const Json& hint, int64_t puzzle_id);
Play play_dorv(Out& out, Host& host, Bridge& bridge, const Json& gameplay, const Json& hint, int64_t puzzle_id);

}  // namespace qz::demo

#endif  // QZ_TOOLS_DEMO_ROAD_H_
