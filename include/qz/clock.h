// clock: the core's one source of the current time.
//
// Every time the core stamps (a puzzle's last change, a review request) is
// whole seconds since the Unix epoch and comes from now_seconds(). Tests fix
// the clock with FixedClock; nothing else changes it.

#ifndef QZ_CLOCK_H_
#define QZ_CLOCK_H_

#include <cstdint>
#include <optional>

namespace qz::clock {

// The current time in whole seconds since the Unix epoch, or the fixed time
// while a FixedClock is alive.
int64_t now_seconds();

// Fixes the clock for its lifetime; restores the previous setting after.
class FixedClock {
 public:
  explicit FixedClock(int64_t seconds);
  ~FixedClock();
  FixedClock(const FixedClock&) = delete;
  FixedClock& operator=(const FixedClock&) = delete;
  void set(int64_t seconds);

 private:
  std::optional<int64_t> previous_;
};

}  // namespace qz::clock

#endif  // QZ_CLOCK_H_
