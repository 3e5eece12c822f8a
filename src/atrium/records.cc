// The library's plain structs as records, in the fields hosts read.

#include "qz/atrium.h"
#include "qz/atrium_moves.h"

namespace qz::atrium {

Record to_record(const PuzzleSection& section) {
  return Record{{"key", section.key}, {"ids", List(section.ids.begin(), section.ids.end())}};
}

Record to_record(const PuzzleLocation& at) {
  return Record{{"tab", at.tab},
                {"section-offset", at.section_offset},
                {"section-index", at.section_index},
                {"item-index", at.item_index}};
}

}  // namespace qz::atrium
