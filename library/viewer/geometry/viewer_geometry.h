#pragma once
// The viewer window's rules without the window: the column ruler, the mapping of the scroll
// bars to moves of the view, and where a saved size puts the window.
#include <cstdint>
#include <optional>
#include <string>

namespace qx::viewer {

// 400 columns: "1" in column 1, each multiple of 10 written so that it ends in its column,
// dots between: "1.......10........20...".
std::string Ruler400();

// What a scroll event asks of the view.
struct ScrollMove {
  enum Kind { None, Up, Down, Record, Left, Right } kind = None;
  int64_t line = 0;    // Record: the line to bring to the top
  int64_t curPos = 0;  // Right after a released thumb: the column to step right from; 0: none
};

// Scroll codes of the bars.
enum ScrollCode { LineUp = 0, LineDown = 1, PageUp = 2, PageDown = 3, ThumbReleased = 4 };

// The vertical bar's range is 1 .. 100, a percentage of the document of `lenFile` lines.
ScrollMove VerticalScroll(int code, int position, int64_t lenFile);
// The horizontal bar's range is the view's columns; a released thumb puts CurPos on the
// 8-column step before the position (at least 1), and the view then steps right once.
ScrollMove HorizontalScroll(int code, int position);

// A saved window size is used only when both its sides are positive: a missing or 0 side
// would make a window that cannot be seen.
bool SavedSizeUsable(int width, int height);

struct Rect {
  int left = 0, top = 0, width = 0, height = 0;
};
// Where a viewer of a saved size goes: centred on its parent when that is larger both ways,
// else on the screen, where it is made 40 pixels lower than the screen at most. It never
// starts left of or above its reference.
Rect RestoredPlace(int savedWidth, int savedHeight, const std::optional<Rect>& parent,
                   int screenWidth, int screenHeight);

}  // namespace qx::viewer
