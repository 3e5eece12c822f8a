// The rows of the congratulations screen, one builder each.
//
// Every builder reads what it shows (settings, catalog, progress) when it is
// called, and returns the row record, or absent where the row has nothing to
// show (an app kind without a picture, a puzzle whose data is gone).

#ifndef QZ_SCREENS_CONGRATS_ROWS_H_
#define QZ_SCREENS_CONGRATS_ROWS_H_

#include "qz/congrats.h"

namespace qz::congrats::detail {

// The "toggle-item-hidden" updates of the rows that zen mode hides, in the
// order of the content table (congrats.cc).
List zen_updates();

// Section 0.
Value badges_switch(const Model& m);
Value picture(const Model& m);
// Section 1.
Value flexible_space(const Model& m);
Value solving_time(const Model& m);
Value hints(const Model& m);
Value secondary_button(const Model& m);
Value primary_button(const Model& m);

}  // namespace qz::congrats::detail

#endif  // QZ_SCREENS_CONGRATS_ROWS_H_
