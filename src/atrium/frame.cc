// The library model's life: making it, showing the screen, the review
// request, the queue and the callbacks the host reaches through effects.
//
// The review rule asks the platform for its rating prompt once the player
// has solved enough puzzles, at most once per app version and never twice
// within 90 days. Its marks are the settings "app-review-last-version" and
// "app-review-last-time"; a stored time that is not a number counts as no
// request yet, so a bad mark cannot make every on_show() fail.

#include <string>

#include "atrium/detail.h"
#include "atrium/lists.h"
#include "qz/clock.h"
#include "qz/db_sql_states.h"
#include "qz/env.h"
#include "qz/error.h"
#include "storage/award_passes.h"

namespace qz::atrium {
namespace {

constexpr std::string_view kReviewVersionKey = "app-review-last-version";
constexpr std::string_view kReviewTimeKey = "app-review-last-time";
constexpr int64_t kReviewInterval = 7'776'000;  // 90 days

int64_t solved_count(const Model& m) { return detail::award_counts(m).total(); }

// Whether the rule allows a request now. The marks are read before the
// awards are counted, which costs more and is needed only once they allow a
// request.
bool review_allowed(const Model& m, int64_t now, const Value& version) {
  Value last = db_sql::settings_get(m.db_sql, kReviewTimeKey);
  if (last.is_number() && static_cast<double>(now) - last.as_real() < kReviewInterval) return false;
  if (db_sql::settings_get(m.db_sql, kReviewVersionKey) == version) return false;
  return static_cast<double>(solved_count(m)) >= env::review_threshold();
}

// Tests the rule and, when it holds, stores the marks. The test runs again
// under the write lock, so that of two processes only one asks.
bool claim_review(const Model& m) {
  int64_t now = clock::now_seconds();
  Value version(env::app_version());
  if (!review_allowed(m, now, version)) return false;
  return db::write_transaction(*m.db_sql.db, [&] {
    if (!review_allowed(m, now, version)) return false;
    db_sql::settings_set(m.db_sql, kReviewVersionKey, version);
    db_sql::settings_set(m.db_sql, kReviewTimeKey, Value(now));
    return true;
  });
}

}  // namespace

std::shared_ptr<Model> make(std::shared_ptr<db::Database> db) {
  auto m = std::make_shared<Model>();
  m->db_sql = db_sql::open(std::move(db));
  reload_puzzles(*m);
  return m;
}

void reload(Model& m) { reload_puzzles(m); }

void on_show(Model& m) {
  int64_t tabs = count_tabs(m);
  if (m.did_show) {
    reload_puzzles(m);
    for (int64_t t = 0; t < tabs; ++t) m.pending_effects.enqueue(protocol::effect::recreate_sections(t, 1));
    for (int64_t t = 0; t < tabs; ++t) m.pending_effects.enqueue(protocol::effect::reload_title_bar(t, 1));
  }
  for (int64_t t = 0; t < tabs; ++t) detail::check_pushed_layer(m, t);
  m.pending_effects.enqueue(protocol::effect::show_tab(selected_tab(m)));
  if (claim_review(m)) m.pending_effects.enqueue(protocol::effect::request_app_review());
  m.did_show = true;
  // The library comes into view after a game: record what it changed, so
  // that the next launch re-checks those awards alone.
  award_passes::checkpoint(m.db_sql);
}

Value dequeue_pending_effect(Model& m) { return m.pending_effects.dequeue(); }

}  // namespace qz::atrium
