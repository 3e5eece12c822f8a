// state_rules: what a host can do when a write breaks a rule of the state
// table.
//
// The puzzle_states table keeps two rules itself, as CHECK constraints: a
// puzzle has saved details or an award, never both and never neither, and a
// hidden puzzle has no award. A write that breaks one fails with SQLite's
// text, which names the rule in SQL. explain_state_rule() keeps that text
// and adds the field "detail", a sentence that says what the call must do
// instead; other errors it leaves alone.

#ifndef QZ_STORAGE_STATE_RULES_H_
#define QZ_STORAGE_STATE_RULES_H_

#include "qz/error.h"

namespace qz::db_sql::detail {

void explain_state_rule(Error& e);

// Runs `write`; an error that breaks a rule of the state table leaves with
// its detail.
template <typename Write>
void explaining_state_rules(Write write) {
  try {
    write();
  } catch (Error& e) {
    explain_state_rule(e);
    throw;
  }
}

}  // namespace qz::db_sql::detail

#endif  // QZ_STORAGE_STATE_RULES_H_
