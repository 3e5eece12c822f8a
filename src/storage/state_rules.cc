// The sentences for the state table's rules.

#include "storage/state_rules.h"

#include <string_view>

namespace qz::db_sql::detail {
namespace {

struct Rule {
  std::string_view sql;  // what SQLite's message quotes of the constraint
  std::string_view detail;
};

// Each first string must match the text of the table's CHECK character for character, since SQLite
// quotes that expression in its message. Rewording a constraint there without changing it here
// silently drops the detail.
constexpr Rule kRules[] = {
    {"(details IS NULL) <> (award IS NULL)",
     "A puzzle holds saved details or an award, never both and never neither: store the award and clear the "
     "details (\"details\", null) in the same update-puzzle call, and give details without an award while it "
     "is unsolved."},
    {"is_hidden = 0 OR award IS NULL",
     "A hidden puzzle takes no award: unhide it (\"hidden\", false) before storing an award, and do not hide a "
     "solved puzzle."},
};

}  // namespace

void explain_state_rule(Error& e) {
  // Other errors pass through unchanged, even if their text happens to contain a rule's SQL.
  if (e.message().find("CHECK constraint failed") == std::string::npos) return;
  for (const Rule& rule : kRules)
    if (e.message().find(rule.sql) != std::string::npos) {
      // The first match ends the search, so an error gets one detail.
      e.with("detail", rule.detail);
      return;
    }
}

}  // namespace qz::db_sql::detail
