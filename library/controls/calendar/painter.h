#pragma once
// The month calendar's drawing on a canvas: the header box with the month and year and two
// arrows, the engraved grid lines, the weekday row, the day numbers and the highlighted day.
// The control paints through it; tests paint on a recording canvas.
#include <windows.h>

#include <array>
#include <string>

#include "controls/calendar/month.h"
#include "gui/canvas.h"
#include "gui/graphics.h"

namespace qx::calendar {

// Texts the drawing needs from the library's Russian date words.
struct Words {
  std::string monthName;               // nominative name of the shown month
  std::array<std::string, 7> weekdays;  // names by weekday, [0] Sunday ... [6] Saturday
};

// The hot areas of the header that each full painting sets.
struct HeaderAreas {
  RECT month{};
  RECT year{};
};

class Painter {
 public:
  Painter(gui::Canvas& canvas, const Layout& layout, const Month& month, const gui::Pen& grey)
      : c_(canvas), l_(layout), m_(month), grey_(grey) {}

  // The whole control, in painting order; answers the header's hot areas.
  HeaderAreas Paint(const Words& words);

  // A raised box outline: white left and top, grey right and bottom.
  void Draw3DBox(int left, int top, int right, int bottom);
  // The engraved lines between the rows and columns; no outer border.
  void DrawOutLine();
  // Header text, weekday row and day numbers.
  HeaderAreas DrawDays(const Words& words);
  // The two header triangles.
  void DrawArrows();
  // The current date's cell highlighted, or plain again (with the grid lines restored).
  void HighlightDay();
  void UnHighlightDay();

  // Two characters, right-aligned (" 1" ... "31").
  static std::string DayText(Date d);

 private:
  void DrawDayNumber(const RECT& cell);

  gui::Canvas& c_;
  const Layout& l_;
  const Month& m_;
  const gui::Pen& grey_;
};

}  // namespace qx::calendar
