/*
 * Window-free rules of the text viewer: the 400-column ruler string, the mapping of scroll-bar
 * codes and positions to view moves, and where a restored window is placed. Each function depends
 * only on its arguments.
 */
#include "viewer/geometry/viewer_geometry.h"

#include <algorithm>

namespace qx::viewer {

std::string Ruler400() {
  std::string r(400, '.');
  r[0] = '1';
  for (int k = 10; k <= 400; k += 10) {
    const std::string digits = std::to_string(k);
    // k = 10 puts "10" at indexes 8 and 9, so it ends in column 10; k = 400 fills indexes 397 to
    // 399.
    r.replace(static_cast<size_t>(k) - digits.size(), digits.size(), digits);
  }
  return r;
}

ScrollMove VerticalScroll(int code, int position, int64_t lenFile) {
  ScrollMove m;
  auto record = [&] {
    m.kind = ScrollMove::Record;
    // The position divided by 100 first, then times the lines, as the percentage is meant.
    m.line = static_cast<int64_t>((position / 100.0) * static_cast<double>(lenFile));
    if (m.line < 1) m.line = 1;
  };
  switch (code) {
    case LineUp:
      m.kind = ScrollMove::Up;
      break;
    case LineDown:
      m.kind = ScrollMove::Down;
      break;
    case PageUp:
    case PageDown:
      // A page step at or past 100 is no move.
      if (position < 100) record();
      break;
    case ThumbReleased:
      if (position <= 100) record();
      break;
    default:
      break;
  }
  return m;
}

ScrollMove HorizontalScroll(int code, int position) {
  ScrollMove m;
  switch (code) {
    case LineUp:
    case PageUp:
      m.kind = ScrollMove::Left;
      break;
    case LineDown:
    case PageDown:
      m.kind = ScrollMove::Right;
      break;
    case ThumbReleased:
      m.kind = ScrollMove::Right;
      // Position 20 gives 20 / 8 = 2, so (2 - 1) * 8 = 8; position 5 gives -8, raised to 1.
      m.curPos = std::max<int64_t>(1, (static_cast<int64_t>(position / 8.0) - 1) * 8);
      break;
    default:
      break;
  }
  return m;
}

bool SavedSizeUsable(int width, int height) { return width > 0 && height > 0; }

Rect RestoredPlace(int savedWidth, int savedHeight, const std::optional<Rect>& parent,
                   int screenWidth, int screenHeight) {
  Rect r{0, 0, savedWidth, savedHeight};
  Rect ref;
  if (parent && parent->width > r.width && parent->height > r.height) {
    ref = *parent;
  } else {
    ref = Rect{0, 0, screenWidth, screenHeight};
    // On a 768-pixel screen a saved height of 760 becomes 728.
    if (r.height + 40 > ref.height) r.height = std::max(1, ref.height - 40);
  }
  // A window wider than its reference gets a negative offset, which max turns into the reference's
  // left edge.
  r.left = std::max(ref.left, ref.left + (ref.width - r.width) / 2);
  r.top = std::max(ref.top, ref.top + (ref.height - r.height) / 2);
  return r;
}

}  // namespace qx::viewer
