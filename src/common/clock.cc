// The core's clock: the system time, unless a test has fixed it.

#include "qz/clock.h"

#include <ctime>

namespace qz::clock {
namespace {
std::optional<int64_t> fixed_now;
}

int64_t now_seconds() {
  if (fixed_now) return *fixed_now;
  return static_cast<int64_t>(std::time(nullptr));
}

FixedClock::FixedClock(int64_t seconds) : previous_(fixed_now) { fixed_now = seconds; }
FixedClock::~FixedClock() { fixed_now = previous_; }
void FixedClock::set(int64_t seconds) { fixed_now = seconds; }

}  // namespace qz::clock
