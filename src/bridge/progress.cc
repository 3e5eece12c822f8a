// The bridge's statements on saved progress: writing a puzzle's row from
// key and value pairs, and the tests and lists the engine asks for.
//
// update-puzzle writes whole rows with INSERT OR REPLACE. SQLite's table
// constraints, not this code, keep the rules between details, award and
// hidden; a failed write is one failed statement, so the stored row stays as
// it was. The read of the stored row and the write of the merged one run in
// one write transaction, so another process (an app and its widget share the
// file) cannot change the row in between and have its change overwritten.
// This code only checks that each given value has a kind the column can
// hold, since SQLite would otherwise store a text where a time belongs.

#include <array>
#include <optional>
#include <string>

#include "bridge/puzzle_parts.h"
#include "qz/db_sql_states.h"
#include "qz/error.h"
#include "qz/scaffold.h"
#include "storage/state_rules.h"

namespace qz::db_sql {
namespace {

using bridge::detail::kProgressKeys;

// What each progress key accepts besides absent (absent is always taken as
// given; the columns that must not be NULL reject it themselves).
enum class Accepts { number, integer, text, boolean };
constexpr std::array<Accepts, 6> kAccepts = {Accepts::number, Accepts::number,  Accepts::integer,
                                             Accepts::text,   Accepts::integer, Accepts::boolean};
constexpr std::array<std::string_view, 4> kAcceptsName = {"number", "integer", "text", "boolean"};

bool accepts(Accepts what, const Value& v) {
  switch (what) {
    case Accepts::number: return v.is_number();
    case Accepts::integer: return v.is_int();
    case Accepts::text: return v.is_text();
    case Accepts::boolean: return v.is_bool();
  }
  return false;
}

int key_index(const Value& key) {
  if (!key.is_text()) return -1;
  for (size_t i = 0; i < kProgressKeys.size(); ++i)
    if (kProgressKeys[i] == key.as_text()) return static_cast<int>(i);
  return -1;
}

using Given = std::array<std::optional<Value>, 6>;

// Reads key, value, key, value ...: the later of two equal keys wins, a
// value missing at the end is absent, absent and unknown keys are skipped.
Given read_pairs(std::span<const Value> pairs) {
  Given given;
  for (size_t i = 0; i < pairs.size(); i += 2) {
    int k = key_index(pairs[i]);
    if (k < 0) continue;
    given[static_cast<size_t>(k)] = i + 1 < pairs.size() ? pairs[i + 1] : Value();
  }
  for (size_t k = 0; k < given.size(); ++k) {
    const Value& v = given[k].value_or(Value());
    if (v.is_absent() || accepts(kAccepts[k], v)) continue;
    throw Error("update-puzzle: " + std::string(kProgressKeys[k]) + " must be " +
                std::string(kAcceptsName[static_cast<size_t>(kAccepts[k])]) + ", got " +
                std::string(v.is_number() ? v.number_kind_name() : v.kind_name()));
  }
  return given;
}

db::Row stored_or_default_progress(const DbSql& q, int64_t puzzle_id) {
  auto row = db::step(*q.db,
                      "SELECT last_modified_at, time_taken, hints_taken, details, award, is_hidden "
                      "FROM main.puzzle_states WHERE puzzle_id = ?1",
                      {puzzle_id});
  if (!row) return bridge::detail::default_progress();
  (*row)[5] = Value(bridge::detail::is_one((*row)[5]));
  return *row;
}

bool has_row(const DbSql& q, const char* sql, int64_t puzzle_id) {
  return db::step(*q.db, sql, {puzzle_id}).has_value();
}

}  // namespace

void scaffold_update_puzzle(const DbSql& q, int64_t puzzle_id, std::span<const Value> pairs) {
  Given given = read_pairs(pairs);
  bool all_given = true;
  for (const auto& g : given) all_given = all_given && g.has_value();
  // A write that breaks a rule of the table says what to do instead.
  detail::explaining_state_rules([&] {
    db::write_transaction(*q.db, [&] {
      db::Row values = all_given ? db::Row(6) : stored_or_default_progress(q, puzzle_id);
      for (size_t k = 0; k < given.size(); ++k)
        if (given[k]) values[k] = *given[k];
      Value hidden(values[5].truthy() ? 1 : 0);
      db::step(*q.db,
               "INSERT OR REPLACE INTO main.puzzle_states "
               "(puzzle_id, last_modified_at, time_taken, hints_taken, details, award, is_hidden) "
               "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)",
               {puzzle_id, values[0], values[1], values[2], values[3], values[4], hidden});
    });
  });
}

List scaffold_puzzle_state_ids_and_last_modified(const DbSql& q) {
  List pairs;
  db::Rows rows = db::steps(
      *q.db, "SELECT puzzle_id, CAST(last_modified_at AS INTEGER) FROM main.puzzle_states ORDER BY puzzle_id");
  while (auto row = rows.next()) pairs.emplace_back(std::move(*row));
  return pairs;
}

Value scaffold_last_modified(const DbSql& q, int64_t puzzle_id) {
  auto row = db::step(*q.db, "SELECT CAST(last_modified_at AS INTEGER) FROM main.puzzle_states WHERE puzzle_id = ?1",
                      {puzzle_id});
  return row ? (*row)[0] : Value();
}

void scaffold_delete_puzzle_state(const DbSql& q, int64_t puzzle_id) {
  db::step(*q.db, "DELETE FROM main.puzzle_states WHERE puzzle_id = ?1", {puzzle_id});
}

void scaffold_delete_all_puzzle_states(const DbSql& q) { db::step(*q.db, "DELETE FROM main.puzzle_states"); }

bool scaffold_puzzle_exists(const DbSql& q, int64_t puzzle_id) {
  return has_row(q, "SELECT 1 FROM catalog.puzzles WHERE puzzle_id = ?1", puzzle_id);
}

bool scaffold_puzzle_state_exists(const DbSql& q, int64_t puzzle_id) { return puzzle_state_exists(q, puzzle_id); }

bool scaffold_started_puzzle(const DbSql& q, int64_t puzzle_id) {
  return has_row(q, "SELECT 1 FROM main.puzzle_states WHERE puzzle_id = ?1 AND award IS NULL", puzzle_id);
}

bool scaffold_solved_puzzle(const DbSql& q, int64_t puzzle_id) {
  return has_row(q, "SELECT 1 FROM main.puzzle_states WHERE puzzle_id = ?1 AND award IS NOT NULL", puzzle_id);
}

}  // namespace qz::db_sql
