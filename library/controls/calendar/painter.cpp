/*
 * Draws the month calendar on a canvas through references to the canvas, the layout, the month and
 * a grey pen, none of which the Painter owns. Paint draws, in order, the header box, the engraved
 * grid, the header title with the weekday row and day numbers, the arrows, and last the current
 * day's highlight, so that the highlight lies over its number. The header's month and year areas
 * are measured as the title is drawn and handed back. HighlightDay and UnHighlightDay touch only
 * the cell of the month's current date, so the old cell is unhighlighted before the date moves and
 * the new one highlighted after.
 */
#include "controls/calendar/painter.h"

#include <cstdio>

namespace qx::calendar {

namespace {

// Without DT_SINGLELINE the text sits at the top of its rectangle, which is why the day rectangles
// are pushed two pixels down.
constexpr UINT kCentred = DT_CENTER | DT_WORDBREAK;

HGDIOBJ Stock(int object) { return GetStockObject(object); }

std::string YearText(int year) {
  char buf[16];
  // "%4d" pads to at least four characters with leading blanks, so the measured year part is never
  // narrower than four digits.
  std::snprintf(buf, sizeof buf, "%4d", year);
  return buf;
}

}  // namespace

std::string Painter::DayText(Date d) {
  char buf[8];
  // Day 5 becomes " 5", so one- and two-digit days take the same width.
  std::snprintf(buf, sizeof buf, "%2d", rt::Day(d));
  return buf;
}

HeaderAreas Painter::Paint(const Words& words) {
  // The box ends one pixel above the grid's top, so its grey bottom edge lies just over the grid.
  Draw3DBox(0, 0, l_.gridRight, l_.gridTop - 1);
  DrawOutLine();
  HeaderAreas areas = DrawDays(words);
  DrawArrows();
  HighlightDay();
  return areas;
}

void Painter::Draw3DBox(int left, int top, int right, int bottom) {
  {
    // The white pen is released at the end of this block, before the grey one is selected; the
    // grey lines go on from (right, top), where the white ones ended.
    gui::SelectedObject pen(c_, Stock(WHITE_PEN));
    c_.MoveTo(left, bottom);
    c_.LineTo(left, top);
    c_.LineTo(right, top);
  }
  gui::SelectedObject pen(c_, grey_);
  c_.LineTo(right, bottom);
  c_.LineTo(left, bottom);
}

void Painter::DrawOutLine() {
  const int cw = l_.CellWidth(), rh = l_.RowHeight();
  auto line = [&](HGDIOBJ pen, int x1, int y1, int x2, int y2) {
    gui::SelectedObject selected(c_, pen);
    c_.MoveTo(x1, y1);
    c_.LineTo(x2, y2);
  };
  HGDIOBJ white = Stock(WHITE_PEN), grey = grey_.Handle();
  // Only i = 1 to 6: the lines between the seven rows and seven columns. Each white line has a
  // grey twin one pixel below or to the right, which gives the engraved look. With gridHeight 140,
  // rh is 20 and the lines fall at gridTop+20 to gridTop+120.
  for (int i = 1; i <= 6; ++i) {
    const int y = l_.gridTop + i * rh;
    line(white, l_.gridLeft, y, l_.gridRight, y);
    line(grey, l_.gridLeft, y + 1, l_.gridRight, y + 1);
  }
  for (int i = 1; i <= 6; ++i) {
    const int x = l_.gridLeft + i * cw;
    line(white, x, l_.gridTop, x, l_.gridBottom);
    line(grey, x + 1, l_.gridTop, x + 1, l_.gridBottom);
  }
}

HeaderAreas Painter::DrawDays(const Words& words) {
  const Date first = FirstOfMonth(m_.Current()), last = LastOfMonth(m_.Current());
  const RECT header{0, 0, l_.clientWidth, l_.headerHeight - 2};

  // The header is measured and written in whatever font the context holds now.
  const std::string monthPart = words.monthName + " ";
  const std::string yearPart = YearText(rt::Year(first));
  const std::string title = monthPart + yearPart;
  const SIZE size = c_.TextExtent(title);
  // Integer halves centre the title: a header 200 wide and a title 91 wide give x = 100 - 45 = 55.
  const int x = (header.right - header.left) / 2 - size.cx / 2;
  const int y = (header.bottom - header.top) / 2 - size.cy / 2;

  gui::TextState text(c_);
  c_.SetBkMode(TRANSPARENT);
  c_.SetBkColor(gui::Color::FromSystem(COLOR_BTNFACE));
  c_.SetTextColor(gui::Color::FromSystem(COLOR_WINDOWTEXT));
  // ETO_OPAQUE fills the whole header rectangle with the button-face background set above,
  // whatever the background mode, so the previous title is cleared; ETO_CLIPPED keeps the text
  // inside it.
  c_.ExtTextOut(header.left + x, header.top + y, ETO_OPAQUE | ETO_CLIPPED, &header, title);

  HeaderAreas areas;
  // Both areas are measured in the header's font, before the variable font is selected below; the
  // month area includes the blank after the name, and the year area starts where it ends.
  areas.month = {x, y, x + c_.TextExtent(monthPart).cx, header.bottom};
  areas.year = {areas.month.right, y, areas.month.right + c_.TextExtent(yearPart).cx,
                header.bottom};

  {
    gui::SelectedObject font(c_, Stock(ANSI_VAR_FONT));
    const int cw = l_.CellWidth(), rh = l_.RowHeight();
    for (int i = 0; i < 7; ++i) {
      // WeekdayOfColumn answers 1 for Sunday, so subtracting 1 indexes words.weekdays, whose [0]
      // is Sunday.
      const std::string& name = words.weekdays[m_.WeekdayOfColumn(i + 1) - 1];
      RECT r;
      // This left edge is (i * gridWidth) / 7 rather than i * cw: with gridWidth 200, the third
      // column starts at 400 / 7 = 57, while 2 * cw is 56.
      r.left = l_.gridLeft + (i * l_.gridWidth) / 7;
      r.top = l_.gridTop + 1;
      r.right = r.left + cw;
      r.bottom = r.top + rh;
      c_.SetTextColor(m_.IsWeekendColumn(i + 1) ? gui::Color::FromRGB(255, 0, 0)
                                                : gui::Color::FromRGB(0, 0, 0));
      c_.DrawText(name.substr(0, 3), r, kCentred);
    }

    c_.SetTextColor(gui::Color::FromRGB(0, 0, 0));
    // Julian day numbers give the month's length: for February 2024 the difference is 28, so 29
    // days.
    const int count = last.jd - first.jd + 1;
    // Day 1 goes in row 1 at its weekday's column, and each later day wraps to the next row after
    // column 7. A 31-day month starting in column 6 puts days 1-2 in row 1, days 3-30 in rows 2-5,
    // and day 31 in row 6.
    int row = 1, column = m_.Column(first);
    for (int day = 0; day < count; ++day) {
      RECT r;
      r.left = l_.gridLeft + (column - 1) * cw;
      r.top = l_.gridTop + row * rh + 2;
      r.right = r.left + cw;
      r.bottom = r.top + rh;
      c_.DrawText(DayText(first + day), r, kCentred);
      if (column == 7) {
        column = 1;
        ++row;
      } else {
        ++column;
      }
    }
  }
  return areas;
}

void Painter::DrawArrows() {
  gui::SelectedObject pen(c_, Stock(BLACK_PEN));
  gui::SelectedObject brush(c_, Stock(BLACK_BRUSH));
  // The fill mode is restored afterwards, so the change stays within the arrows.
  const int oldMode = c_.SetPolyFillMode(WINDING);
  const int r = l_.gridRight;
  // Fixed pixel coordinates: the left triangle points left with its tip at x 10, and the right one
  // mirrors it from gridRight; both have the tip at y 13 and the base from 9 to 17.
  c_.Polygon({{10, 13}, {14, 9}, {14, 17}});
  c_.Polygon({{r - 10, 13}, {r - 14, 9}, {r - 14, 17}});
  c_.SetPolyFillMode(oldMode);
}

void Painter::DrawDayNumber(const RECT& cell) {
  gui::SelectedObject font(c_, Stock(ANSI_VAR_FONT));
  gui::TextState state(c_);
  c_.SetBkMode(TRANSPARENT);
  // Same size and two-pixel offset as in DrawDays, so the number is redrawn exactly over the one
  // painted there.
  RECT text{cell.left, cell.top + 2, cell.left + l_.CellWidth(), cell.top + 2 + l_.RowHeight()};
  c_.DrawText(DayText(m_.Current()), text, kCentred);
}

void Painter::HighlightDay() {
  const RECT cell = l_.Cell(m_.CurrentRow(), m_.CurrentColumn());
  gui::Brush brush(gui::Color::FromSystem(COLOR_ACTIVECAPTION));
  // The fill is inset by a pixel on each side, leaving the grid lines around the cell standing.
  c_.FillRect({cell.left + 1, cell.top + 1, cell.right - 1, cell.bottom - 1}, brush);
  gui::TextState text(c_);
  // DrawDayNumber sets no colour itself, so it draws in this caption colour.
  c_.SetTextColor(gui::Color::FromSystem(COLOR_CAPTIONTEXT));
  DrawDayNumber(cell);
}

void Painter::UnHighlightDay() {
  const RECT cell = l_.Cell(m_.CurrentRow(), m_.CurrentColumn());
  gui::Brush brush(gui::Color::FromSystem(COLOR_BTNFACE));
  // One pixel more to the right and below than the highlight, which it thus covers.
  c_.FillRect({cell.left + 1, cell.top + 1, cell.left + l_.CellWidth(),
               cell.top + l_.RowHeight()},
              brush);
  // No colour is set here, so the number takes whatever text colour the canvas holds.
  DrawDayNumber(cell);
  // The whole grid is drawn again, over any line the wider fill covered.
  DrawOutLine();
}

}  // namespace qx::calendar
