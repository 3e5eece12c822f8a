// The updates of one move: the old side, the new side, and how they are
// batched per tab. See move_updates.h for the rules; side() gives either
// side as one list of update records.

#include "atrium/move_updates.h"

#include "qz/error.h"
#include "qz/protocol.h"

namespace qz::atrium {
namespace {

namespace update = protocol::update;

// Apple's headers are told to read themselves again after a section was
// removed or inserted before them: `count` puzzle sections from `first` on.
void rebind_headers(List& updates, int64_t first, int64_t count) {
  for (int64_t k = 0; k < count; ++k) updates.push_back(update::rebind_section_header(first + k));
}

// One side of a move: the puzzle's item (or its one-item section) removed
// from the old spot or inserted at the new one. What follows it starts at
// the spot itself after a removal and one further on after an insertion;
// Android reloads what follows, Apple rebinds the headers that follow.
List side(const PuzzleSpot& s, bool android, bool inserted) {
  const int64_t after = inserted ? 1 : 0;
  List u;
  if (s.section_length == 1) {
    u.push_back(inserted ? update::insert_sections(s.section_index, 1) : update::remove_sections(s.section_index, 1));
    if (android) {
      const int64_t following = s.count_sections - s.section_index - 1;
      if (following > 0) u.push_back(update::reload_sections(s.section_index + after, following));
    } else {
      rebind_headers(u, s.section_index + after, s.puzzle_sections - s.section_offset - 1);
    }
    return u;
  }
  u.push_back(inserted ? update::insert_items(s.section_index, s.item_index, 1)
                       : update::remove_items(s.section_index, s.item_index, 1));
  const int64_t following = s.section_length - s.item_index - 1;
  if (android && following > 0) u.push_back(update::reload_items(s.section_index, s.item_index + after, following));
  u.push_back(update::rebind_section_header(s.section_index));
  return u;
}

// One tab's answer: a batch of updates, or (without one) a recreation.
struct TabAnswer {
  int64_t tab = 0;
  std::optional<List> batch{};
};

bool animates(const MoveInput& in, int64_t tab) {
  if (in.platform == Platform::android) return true;
  if (tab < 0 || static_cast<size_t>(tab) >= in.tabs.size()) {
    throw Error(ErrorCode::kInternal, "move updates: no view of tab " + std::to_string(tab));
  }
  const TabView& view = in.tabs[static_cast<size_t>(tab)];
  return view.selected && !view.had_pushed_layer;
}

void add_side(std::vector<TabAnswer>& answers, const MoveInput& in, int64_t tab, List updates) {
  const bool animated = animates(in, tab);
  for (TabAnswer& a : answers) {
    if (a.tab != tab) continue;
    // Same tab as the old side: both sides animate or neither does.
    if (a.batch && animated) a.batch->insert(a.batch->end(), updates.begin(), updates.end());
    return;
  }
  answers.push_back({tab, animated ? std::optional<List>(std::move(updates)) : std::nullopt});
}

}  // namespace

MoveUpdates move_updates(const MoveInput& in) {
  const bool android = in.platform == Platform::android;
  std::vector<TabAnswer> answers;
  add_side(answers, in, in.old_spot.tab, side(in.old_spot, android, false));
  if (in.new_spot) add_side(answers, in, in.new_spot->tab, side(*in.new_spot, android, true));

  MoveUpdates out;
  for (const MoveInput::BadgesReload& b : in.badges) {
    List reload{update::reload_sections(b.index, 1)};
    bool joined = false;
    for (TabAnswer& a : answers) {
      if (a.tab == b.tab && a.batch) {
        a.batch->push_back(reload.front());
        joined = true;
      }
    }
    if (!joined) out.later_effects.push_back(protocol::effect::perform_updates(b.tab, 1, std::move(reload), true));
  }
  for (TabAnswer& a : answers) {
    out.effects.push_back(a.batch ? protocol::effect::perform_updates(a.tab, 1, std::move(*a.batch), true)
                                  : protocol::effect::recreate_sections(a.tab, 1));
  }
  return out;
}

}  // namespace qz::atrium
