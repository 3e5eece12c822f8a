// crawl: a simulated user that touches everything a host shows, through a
// SchemaWatch.
//
// crawl() opens the state database and every screen model of the app over
// the library that the environment names, then, round after round, reads
// the library's whole screen (tabs, both layers of each, every section,
// item and title-bar item) and touches one of the things that carry effects
// (a tab, a section header, a radio option, a toggle, a title-bar item, a
// puzzle), taking them in turn; between touches the host calls what a host
// calls by itself: on-show, the width, hiding, unhiding and clearing a
// puzzle, selecting one while the list selects, popping a layer. Every
// puzzle it meets is opened on the gameplay screen (with its story dialog
// and the dialog's switch), in the hint menu (every button pressed), and
// through the puzzle bridge; some are solved, so that the congratulations
// screen (both ways in, every row touched) and the badges show. The theme
// menu's rows are chosen in turn.
//
// Effects are carried out by testing::HostSim through the watch, so each
// callback and each dequeued effect is checked as it comes; what a host
// does itself on an effect (theme.set on "set-theme", the congratulations
// screen on "show-congrats", next-puzzle-id on "play-next-puzzle") the
// crawl does too. The crawl is deterministic: the same library gives the
// same road.

#ifndef QZ_HOST_TESTING_CRAWL_H_
#define QZ_HOST_TESTING_CRAWL_H_

#include <string>

#include "host/testing/schema_watch.h"

namespace qz::host {

// Walks `rounds` rounds over the state database at `state_path`.
void crawl(SchemaWatch& watch, const std::string& state_path, int rounds);

}  // namespace qz::host

#endif  // QZ_HOST_TESTING_CRAWL_H_
