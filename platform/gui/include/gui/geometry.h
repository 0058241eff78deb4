#pragma once
// Positions and sizes as the class library hands them out: Y counts upwards from the bottom
// edge, and an origin is a bottom-left corner (of the owner's client area for a child window,
// of the screen for any other window). Everything inside the library stays top-down; the
// conversion happens only where these types cross its interface.

namespace gui {

struct Point {
  int x = 0;
  int y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

struct Dimension {
  int width = 0;
  int height = 0;
  friend bool operator==(const Dimension&, const Dimension&) = default;
};

}  // namespace gui
