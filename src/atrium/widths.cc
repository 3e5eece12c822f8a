// The width of the host's list and the item widths derived from it.
//
// Hosts often report a width of 0 before their first layout pass, and on
// Android small negative widths are layout sentinels; so every computed
// width is at least 1, and a width that is not a finite number is refused.

#include <algorithm>
#include <cmath>

#include "atrium/detail.h"
#include "qz/error.h"

namespace qz::atrium {
namespace {

constexpr double kLargeWidth = 640;
constexpr double kFullItemWidth = 600;
constexpr double kPagePeek = 60;
constexpr double kColumnWidth = 342;

}  // namespace

namespace detail {

Value number(double d) {
  if (std::floor(d) == d && std::fabs(d) < 9e15) return Value(static_cast<int64_t>(d));
  return Value(d);
}

Value puzzle_item_width(const Model& m) {
  double room = m.width - kPagePeek;
  double columns = std::max(1.0, std::floor(room / kColumnWidth));
  return number(std::max(1.0, std::floor(room / columns)));
}

Value half_width(const Model& m) { return number(std::max(1.0, std::floor(m.width / 2))); }

}  // namespace detail

void set_width(Model& m, const Value& width) {
  if (!width.is_number() || !std::isfinite(width.as_real()))
    throw Error("width must be a finite number: " + width.to_display());
  m.width = width.as_real();
}

bool is_width_large(const Model& m) { return m.width >= kLargeWidth; }

Value full_item_width(const Model& m) { return detail::number(std::max(1.0, std::min(m.width, kFullItemWidth))); }

}  // namespace qz::atrium
