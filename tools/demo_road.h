// The road of one app through the demo host: the library, a puzzle opened,
// played and solved through the bridge, the congratulations screen, the
// next puzzle and the library again.

#ifndef QZ_TOOLS_DEMO_ROAD_H_
#define QZ_TOOLS_DEMO_ROAD_H_

#include <string>

#include "demo_host.h"
#include "demo_out.h"

namespace qz::demo {

struct Road {
  std::string title;             // "quib (English)"
  std::string app;               // QZ_APP: "quib" or "dorv"
  std::string edition;           // QZ_APP_VARIANT, empty for none
  std::string locale;            // QZ_LOCALE
  bool full = true;              // also the next puzzle and the library again
};

// Walks the road over `host`, whose process environment the caller has set
// for the road's app. Throws RoadError when the core answers otherwise than
// the road expects.
void walk(Out& out, Host& host, const Road& road);

// The part of the road that plays the puzzle (step 3), per app. Each
// answers what the engine stores when the puzzle is solved.
struct Play {
  double time_taken;
  int64_t hints_taken;
};
Play play_quib(Out& out, Host& host, const Json& db, const Json& gameplay, const Json& hint, int64_t puzzle_id);
Play play_dorv(Out& out, Host& host, const Json& db, const Json& gameplay, const Json& hint, int64_t puzzle_id);

}  // namespace qz::demo

#endif  // QZ_TOOLS_DEMO_ROAD_H_
