// The month calendar without its window: the exported date functions, the moves of the current
// date, the grid mapping both ways for Monday and Sunday first, the hit tests, and what the
// painting draws (through the recording canvas).
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "controls/calendar/month.h"
#include "controls/calendar/painter.h"
#include "gui/recorder.h"
#include "quarnex/dates.h"
#include "quarnex/zarncalendar.h"
#include "quarnex/monthdates.h"
#include "rt/dates.h"

namespace {

using namespace qx::calendar;

// Builds every test date through rt::MakeDate, so the rows read as year, month and day.
Date D(int y, int m, int d) { return rt::MakeDate(y, m, d); }

// Iso renders a date in the compact form the expectations use, for example "20240229", and renders
// the empty date as "empty", so failures print readable values.
std::string Iso(Date d) { return d.empty() ? "empty" : rt::DToS(d); }

TEST(CalendarDates, LeapYearsMonthEndsAndFirstWeekdays) {
  // Century years are leap only when divisible by 400, so 1900 and 2100 are not leap and 2000 is;
  // 1752 is expected to be leap.
  for (auto [year, leap] : {std::pair{1900, false}, {2000, true}, {2023, false}, {2024, true},
                            {1752, true}, {2100, false}})
    EXPECT_EQ(IsLeapYear(year), leap) << year;

  // Each row pairs a date with its month's first and last day, so the day of the month in the
  // input does not matter.
  struct Row {
    Date in;
    Date first, last;
  } rows[] = {
      {D(2024, 2, 10), D(2024, 2, 1), D(2024, 2, 29)},
      {D(2023, 2, 10), D(2023, 2, 1), D(2023, 2, 28)},
      {D(2024, 12, 5), D(2024, 12, 1), D(2024, 12, 31)},
      {D(2024, 4, 30), D(2024, 4, 1), D(2024, 4, 30)},
      {D(9999, 12, 31), D(9999, 12, 1), D(9999, 12, 31)},  // no next year to go through
  };
  for (const Row& r : rows) {
    EXPECT_EQ(Iso(FirstDayofMonth(r.in)), Iso(r.first)) << Iso(r.in);
    EXPECT_EQ(Iso(LastDayofMonth(r.in)), Iso(r.last)) << Iso(r.in);
  }
  // DateDec counts days backwards: one day before 1 March 2024 is the leap day. 366 days back
  // reaches 1 March 2023, because the span holds 29 February. Zero returns the date unchanged.
  EXPECT_EQ(Iso(DateDec(D(2024, 3, 1), 1)), "20240229");
  EXPECT_EQ(Iso(DateDec(D(2024, 3, 1), 366)), "20230301");
  EXPECT_EQ(Iso(DateDec(D(2024, 3, 1), 0)), "20240301");
  // 1 September 2024 was a Sunday, 1 January 2024 a Monday.
  for (int day : {1, 15, 30}) EXPECT_EQ(FirstDayOfWeek(D(2024, 9, day)), 1);
  // FirstDayOfWeek gives the weekday of the month's first day, numbered from Sunday as 1. Any day
  // of January 2024 therefore gives 2, for Monday 1 January.
  EXPECT_EQ(FirstDayOfWeek(D(2024, 1, 31)), 2);
  // The empty date stays empty.
  EXPECT_TRUE(FirstDayofMonth(Date{}).empty());
  // Each date function passes the empty date through, and FirstDayOfWeek answers 0, outside the
  // range 1 to 7.
  EXPECT_TRUE(LastDayofMonth(Date{}).empty());
  EXPECT_TRUE(DateDec(Date{}, 1).empty());
  EXPECT_EQ(FirstDayOfWeek(Date{}), 0);
}

TEST(CalendarDates, MonthMenuCommandsAndPointInSide) {
  // Menu commands 3001 to 3012 map to months 1 to 12, and their neighbours 3000 and 3013 map to 0.
  EXPECT_EQ(GetMonth(3001), 1);
  EXPECT_EQ(GetMonth(3012), 12);
  EXPECT_EQ(GetMonth(3000), 0);
  EXPECT_EQ(GetMonth(3013), 0);
  // PointInSide includes all four edges, so both corners count as inside and a point one pixel
  // past any edge is outside.
  const RECT r{10, 20, 30, 40};
  for (auto [x, y] : {std::pair{10, 20}, {30, 40}, {10, 40}, {30, 20}, {20, 30}})
    EXPECT_TRUE(PointInSide(r, x, y)) << x << "," << y;
  for (auto [x, y] : {std::pair{9, 30}, {31, 30}, {20, 19}, {20, 41}})
    EXPECT_FALSE(PointInSide(r, x, y)) << x << "," << y;
}

// The day is clamped to the target month's length. Moving 31 January on by one month gives 28
// February 2023. A leap day one year on becomes 28 February, and four years on it stays 29
// February.
TEST(CalendarMoves, MonthsAndYearsAcrossMonthEndsAndLeapDays) {
  struct Row {
    const char* what;
    Date from;
    int n;
    bool years;
    Date to;
  } rows[] = {
      {"month on from 31 Jan", D(2023, 1, 31), 1, false, D(2023, 2, 28)},
      {"month back to a leap February", D(2024, 3, 31), -1, false, D(2024, 2, 29)},
      {"month back over the year", D(2024, 1, 15), -1, false, D(2023, 12, 15)},
      {"month on over the year", D(2023, 12, 31), 1, false, D(2024, 1, 31)},
      {"month on to a 30-day month", D(2024, 5, 31), 1, false, D(2024, 6, 30)},
      {"a menu pick within the year", D(2024, 1, 31), 8, false, D(2024, 9, 30)},
      {"leap day, one year on", D(2024, 2, 29), 1, true, D(2025, 2, 28)},
      {"leap day, four years on", D(2024, 2, 29), 4, true, D(2028, 2, 29)},
      {"a year back", D(2023, 3, 31), -1, true, D(2022, 3, 31)},
  };
  for (const Row& r : rows) {
    Month m(r.from, 2);
    const Change c = r.years ? m.MoveYears(r.n) : m.MoveMonths(r.n);
    EXPECT_EQ(Iso(m.Current()), Iso(r.to)) << r.what;
    // Every month or year move reports Repaint, because the whole grid changes.
    EXPECT_EQ(c, Change::Repaint) << r.what;
  }
}

// Highlight means the new date stays in the same month, so only the old and new cells are redrawn.
// Repaint means the month changed. None means the date did not move, as with End on the last day
// or an unhandled key.
TEST(CalendarMoves, KeysRedrawTwoCellsInsideTheMonthAndRepaintAcrossIt) {
  struct Row {
    Date from;
    int vk;
    Date to;
    Change change;
  } rows[] = {
      {D(2024, 12, 30), VK_RIGHT, D(2024, 12, 31), Change::Highlight},
      {D(2024, 12, 31), VK_RIGHT, D(2025, 1, 1), Change::Repaint},
      {D(2024, 3, 1), VK_LEFT, D(2024, 2, 29), Change::Repaint},
      {D(2024, 9, 10), VK_UP, D(2024, 9, 3), Change::Highlight},
      {D(2024, 9, 3), VK_UP, D(2024, 8, 27), Change::Repaint},
      {D(2024, 9, 24), VK_DOWN, D(2024, 10, 1), Change::Repaint},
      {D(2025, 1, 15), VK_PRIOR, D(2024, 12, 15), Change::Repaint},
      {D(2024, 1, 31), VK_NEXT, D(2024, 2, 29), Change::Repaint},
      {D(2024, 9, 17), VK_HOME, D(2024, 9, 1), Change::Highlight},
      {D(2024, 9, 17), VK_END, D(2024, 9, 30), Change::Highlight},
      {D(2024, 9, 30), VK_END, D(2024, 9, 30), Change::None},
      {D(2024, 9, 17), 'A', D(2024, 9, 17), Change::None},
  };
  // Up from 3 September goes seven days back into August, so it repaints. PageDown from 31 January
  // clamps to 29 February.
  for (const Row& r : rows) {
    Month m(r.from, 2);
    EXPECT_EQ(m.Key(r.vk), r.change) << Iso(r.from) << " key " << r.vk;
    EXPECT_EQ(Iso(m.Current()), Iso(r.to)) << Iso(r.from) << " key " << r.vk;
  }
}

// ApplyYear accepts digits with surrounding spaces and applies the year only from 1752 to 2999.
// Empty text, non-digits, a minus sign, 0, 1751 and 3000 all leave 17 May 2024 untouched.
TEST(CalendarMoves, TheTypedYearAppliesOnlyWithinTheSpinnersRange) {
  struct Row {
    const char* text;
    Date to;
  } rows[] = {
      {"2030", D(2030, 5, 17)}, {" 1752 ", D(1752, 5, 17)}, {"2999", D(2999, 5, 17)},
      {"1751", D(2024, 5, 17)}, {"3000", D(2024, 5, 17)},   {"", D(2024, 5, 17)},
      {"20x0", D(2024, 5, 17)}, {"-2024", D(2024, 5, 17)},  {"0", D(2024, 5, 17)},
  };
  for (const Row& r : rows) {
    Month m(D(2024, 5, 17), 2);
    m.ApplyYear(r.text);
    EXPECT_EQ(Iso(m.Current()), Iso(r.to)) << '"' << r.text << '"';
  }
  // An empty date assigned changes nothing.
  Month m(D(2024, 5, 17), 2);
  // MoveTo ignores the empty date and reports None.
  EXPECT_EQ(m.MoveTo(Date{}), Change::None);
  EXPECT_EQ(Iso(m.Current()), "20240517");
}

TEST(CalendarGrid, FirstDayOfWeekFromEveryLocaleAnswerAndAssignment) {
  const std::pair<const char*, int> answers[] = {{"0", 2}, {"1", 3}, {"4", 6}, {"5", 7},
                                                 {"6", 1}, {"7", 2}, {"", 2},  {"x", 2}};
  // Locale answers "0" to "6" map to 2 to 7 and then wrap to 1, in the Sunday-is-1 numbering.
  // Every other answer shown, including "7", empty and "x", gives 2.
  for (auto [answer, day] : answers) EXPECT_EQ(FirstDayFromLocale(answer), day) << answer;
  // ValidFirstDay keeps 1 to 7 and replaces any other value with 2.
  for (long n : {0L, 8L, 99L, -1L}) EXPECT_EQ(ValidFirstDay(n), 2) << n;
  for (long n = 1; n <= 7; ++n) EXPECT_EQ(ValidFirstDay(n), n);
}

// Week rows run 1 to 6, and row 0 is the weekday row. The column is the weekday counted on from
// firstDay. For example, with firstDay 4, Sunday (1) gives (1 - 4 + 7) % 7 + 1 = 5.
TEST(CalendarGrid, DatesAndCellsBothWaysWithMondayAndWithSundayFirst) {
  struct Row {
    int firstDay;
    Date d;
    int row, column;
  } rows[] = {
      // September 2024 begins on a Sunday.
      {2, D(2024, 9, 1), 1, 7},  {2, D(2024, 9, 2), 2, 1},  {2, D(2024, 9, 30), 6, 1},
      {1, D(2024, 9, 1), 1, 1},  {1, D(2024, 9, 30), 5, 2}, {1, D(2024, 9, 28), 4, 7},
      // February 2021 fills exactly four rows from Monday.
      {2, D(2021, 2, 1), 1, 1},  {2, D(2021, 2, 28), 4, 7},
      // A Wednesday-first locale: 1 September 2024 (Sunday) is in column 5.
      {4, D(2024, 9, 1), 1, 5},
  };
  for (const Row& r : rows) {
    // Each row is checked both ways: CurrentRow and CurrentColumn from the date, then DateAt back
    // from the cell.
    Month m(r.d, r.firstDay);
    EXPECT_EQ(m.CurrentRow(), r.row) << Iso(r.d) << " first " << r.firstDay;
    EXPECT_EQ(m.CurrentColumn(), r.column) << Iso(r.d) << " first " << r.firstDay;
    EXPECT_EQ(Iso(m.DateAt(r.row, r.column)), Iso(r.d)) << " first " << r.firstDay;
  }
  // Cells outside the month hold the neighbouring months' days.
  Month monday(D(2024, 9, 15), 2);
  // With Monday first, row 1 column 1 lies six days before Sunday 1 September, which is 26 August.
  EXPECT_EQ(Iso(monday.DateAt(1, 1)), "20240826");
  // Row 6 holds Monday 30 September, so column 2 is the next day, 1 October.
  EXPECT_EQ(Iso(monday.DateAt(6, 2)), "20241001");
  Month sunday(D(2024, 9, 15), 1);
  // With Sunday first, the grid starts exactly on 1 September.
  EXPECT_EQ(Iso(sunday.DateAt(1, 1)), "20240901");
}

// IsWeekendColumn marks whichever columns fall on Saturday and Sunday. They are 6 and 7 for Monday
// first, 1 and 7 for Sunday first, and 1 and 2 for Saturday first.
TEST(CalendarGrid, WeekendColumnsFollowSaturdayAndSunday) {
  auto weekend = [](int firstDay) {
    Month m(D(2024, 9, 1), firstDay);
    std::vector<int> cols;
    for (int c = 1; c <= 7; ++c)
      if (m.IsWeekendColumn(c)) cols.push_back(c);
    return cols;
  };
  EXPECT_EQ(weekend(2), (std::vector<int>{6, 7}));
  EXPECT_EQ(weekend(1), (std::vector<int>{1, 7}));
  EXPECT_EQ(weekend(7), (std::vector<int>{1, 2}));
}

// The calendar of the dialog: 150 x 87 dialog units at 8-point "MS Shell Dlg" on Wine.
const Layout kLayout = Layout::For(225, 142);

// Cell(2, 3) traced: left is (3 - 1) × 14 = 28 and top is 25 + 2 × 7 = 39. Row 0 therefore starts
// at gridTop, and the columns start at x 0.
TEST(CalendarGrid, GeometryIsTakenInWholeColumnsAndRows) {
  const Layout l = Layout::For(100, 80);
  EXPECT_EQ(l.gridTop, 25);
  EXPECT_EQ(l.gridWidth, 98);
  EXPECT_EQ(l.gridRight, 98);
  EXPECT_EQ(l.gridHeight, 54);  // a multiple of 6
  EXPECT_EQ(l.gridBottom, 79);
  EXPECT_EQ(l.CellWidth(), 14);
  EXPECT_EQ(l.RowHeight(), 7);
  const RECT c = l.Cell(2, 3);
  EXPECT_EQ(c.left, 28);
  EXPECT_EQ(c.top, 39);
  EXPECT_EQ(c.right, 42);
  EXPECT_EQ(c.bottom, 46);
}

// kLayout is used so the hit tests share the painting tests' geometry.
TEST(CalendarHits, ClicksOnCellsHeaderArrowsAndEdges) {
  Month m(D(2024, 9, 15), 2);  // Monday first: 1 September in row 1, column 7
  const Layout& l = kLayout;
  const int cw = l.CellWidth(), rh = l.RowHeight();
  auto centre = [&](int row, int col) {
    RECT c = l.Cell(row, col);
    return std::pair{(c.left + c.right) / 2, (c.top + c.bottom) / 2};
  };
  auto [x1, y1] = centre(1, 7);
  EXPECT_EQ(Iso(m.ClickedDay(l, x1, y1).value_or(Date{})), "20240901");
  auto [x2, y2] = centre(6, 1);
  EXPECT_EQ(Iso(m.ClickedDay(l, x2, y2).value_or(Date{})), "20240930");
  // A cell of August, the weekday row and the strip right of the seventh column: nothing.
  auto [x3, y3] = centre(1, 1);
  // Cells holding another month's days give no date.
  EXPECT_FALSE(m.ClickedDay(l, x3, y3));
  auto [x4, y4] = centre(0, 3);
  // The weekday row, row 0, gives no date.
  EXPECT_FALSE(m.ClickedDay(l, x4, y4));
  // This guards that a strip exists right of the seventh column. Its first pixel, x = 7 × cw,
  // gives nothing, while one pixel to the left is still Sunday 8 September in row 2.
  ASSERT_GT(l.clientWidth, 7 * cw);
  EXPECT_FALSE(m.ClickedDay(l, 7 * cw, centre(2, 7).second));
  EXPECT_EQ(Iso(m.ClickedDay(l, 7 * cw - 1, centre(2, 7).second).value_or(Date{})), "20240908");
  // The first pixel row of the week rows is a click but no double-click.
  const int top = l.gridTop + rh;
  EXPECT_TRUE(m.ClickedDay(l, x1, top));
  EXPECT_FALSE(m.PickedDay(l, x1, top));
  EXPECT_EQ(Iso(m.PickedDay(l, x1, top + 1).value_or(Date{})), "20240901");

  // These header rectangles share the edge x = 120 and span y 4 to 23.
  const RECT month{60, 4, 120, 23}, year{120, 4, 150, 23};
  // An arrow is hit within 19 pixels of the left edge or of gridRight, and missed at 20.
  EXPECT_EQ(m.HitHeader(l, month, year, 19, 10), HeaderHit::PreviousMonth);
  EXPECT_EQ(m.HitHeader(l, month, year, 20, 10), HeaderHit::None);
  EXPECT_EQ(m.HitHeader(l, month, year, l.gridRight - 19, 10), HeaderHit::NextMonth);
  EXPECT_EQ(m.HitHeader(l, month, year, l.gridRight - 20, 10), HeaderHit::None);
  EXPECT_EQ(m.HitHeader(l, month, year, 60, 23), HeaderHit::MonthName);
  // The shared edge belongs to the month, which is tested first.
  EXPECT_EQ(m.HitHeader(l, month, year, 120, 10), HeaderHit::MonthName);
  // The year rectangle also includes its edges, top and right.
  EXPECT_EQ(m.HitHeader(l, month, year, 121, 4), HeaderHit::Year);
  EXPECT_EQ(m.HitHeader(l, month, year, 150, 23), HeaderHit::Year);
  EXPECT_EQ(m.HitHeader(l, month, year, 151, 10), HeaderHit::None);
  // y = 24 lies just below both rectangles.
  EXPECT_EQ(m.HitHeader(l, month, year, 100, 24), HeaderHit::None);
}

// --- Painting ---

Words RussianWords(Date d) {
  // The weekday names start at 20 October 1996, which was a Sunday. Index 0 is therefore Sunday,
  // matching the Sunday-is-1 numbering.
  Words w;
  w.monthName = RusCmonth(d);
  for (int i = 0; i < 7; ++i) w.weekdays[i] = RusCDoW(rt::Value(D(1996, 10, 20) + i));
  return w;
}

// Painted keeps the canvas together with the hot areas that Paint returns.
struct Painted {
  gui::RecordingCanvas canvas;
  HeaderAreas areas;
};

const gui::Color kRed = gui::Color::FromRGB(255, 0, 0);
const gui::Color kBlack = gui::Color::FromRGB(0, 0, 0);

// The weekday row: the DrawText items whose rectangle is on the grid's first row.
std::vector<gui::Drawn> WeekdayRow(const gui::RecordingCanvas& c, const Layout& l) {
  // The weekday labels are told apart from the day numbers by their top, gridTop + 1, alone.
  std::vector<gui::Drawn> out;
  for (const gui::Drawn& d : c.Of(gui::Drawn::DrawnText))
    if (d.rect.top == l.gridTop + 1) out.push_back(d);
  return out;
}

// red holds the zero-based indexes of the weekend columns, which is IsWeekendColumn's column minus
// one.
TEST(CalendarPainting, WeekdayRowAndRedColumnsForMondayAndForSundayFirst) {
  const gui::Pen grey(gui::Color::FromRGB(128, 128, 128));
  struct Row {
    int firstDay;
    std::vector<std::string> names;
    std::vector<int> red;
  } rows[] = {
      {2, {"Пон", "Вто", "Сре", "Чет", "Пят", "Суб", "Вос"}, {5, 6}},
      {1, {"Вос", "Пон", "Вто", "Сре", "Чет", "Пят", "Суб"}, {0, 6}},
  };
  for (const Row& r : rows) {
    Month m(D(2024, 9, 15), r.firstDay);
    gui::RecordingCanvas c;
    Painter(c, kLayout, m, grey).Paint(RussianWords(m.Current()));
    const auto row = WeekdayRow(c, kLayout);
    ASSERT_EQ(row.size(), 7u);
    for (int i = 0; i < 7; ++i) {
      EXPECT_EQ(row[i].text, r.names[i]) << "first " << r.firstDay << " column " << i + 1;
      const bool red = std::find(r.red.begin(), r.red.end(), i) != r.red.end();
      EXPECT_EQ(row[i].textColor, red ? kRed : kBlack) << "first " << r.firstDay << " " << i;
      // Each label starts at gridLeft + i × gridWidth / 7, using integer division.
      EXPECT_EQ(row[i].rect.left, kLayout.gridLeft + i * kLayout.gridWidth / 7);
      EXPECT_EQ(row[i].options, static_cast<UINT>(DT_CENTER | DT_WORDBREAK));
    }
    // The day numbers: thirty in black, 1 September where the grid puts it, then the
    // highlighted day once more.
    std::vector<gui::Drawn> days;
    // The day numbers are 30 September days in black plus the highlighted 15 drawn once more,
    // last. That makes 31, and weekends are red only in the label row.
    for (const gui::Drawn& d : c.Of(gui::Drawn::DrawnText))
      if (d.rect.top != kLayout.gridTop + 1) days.push_back(d);
    ASSERT_EQ(days.size(), 31u);
    for (int i = 0; i < 30; ++i) EXPECT_EQ(days[i].textColor, kBlack) << i;
    EXPECT_EQ(days[30].text, "15");
    // A one-digit day is padded with a leading space.
    EXPECT_EQ(days[0].text, " 1");
    EXPECT_EQ(days[29].text, "30");
    const RECT first = kLayout.Cell(1, m.Column(D(2024, 9, 1)));
    EXPECT_EQ(days[0].rect.left, first.left);
    // Day numbers are written 2 pixels below their cell's top.
    EXPECT_EQ(days[0].rect.top, first.top + 2);
  }
}

// The title is the one plain Text item, drawn opaque on button face across the band from 0 to 23.
TEST(CalendarPainting, HeaderTitleIsCentredAndItsHotAreasCoverMonthAndYear) {
  const gui::Pen grey(gui::Color::FromRGB(128, 128, 128));
  Month m(D(2024, 1, 20), 2);
  Painted p;
  p.areas = Painter(p.canvas, kLayout, m, grey).Paint(RussianWords(m.Current()));
  std::vector<gui::Drawn> texts = p.canvas.Of(gui::Drawn::Text);
  ASSERT_EQ(texts.size(), 1u);
  const gui::Drawn& t = texts[0];
  EXPECT_EQ(t.text, "Январь 2024");
  EXPECT_EQ(t.options, static_cast<UINT>(ETO_OPAQUE | ETO_CLIPPED));
  EXPECT_EQ(t.rect.right, kLayout.clientWidth);
  EXPECT_EQ(t.rect.bottom, 23);
  EXPECT_EQ(t.bkColor, gui::Color::FromSystem(COLOR_BTNFACE));
  // Centred in the band as measured in the context's font.
  const SIZE size = p.canvas.TextExtent("Январь 2024");
  // The title is centred with integer halves of the band and of the extent measured by the canvas.
  EXPECT_EQ(t.x, kLayout.clientWidth / 2 - size.cx / 2);
  EXPECT_EQ(t.y, 23 / 2 - size.cy / 2);
  // The month area covers "Январь " including the trailing space, and the year area starts where
  // it ends. This is why HitHeader gives the shared edge to the month.
  EXPECT_EQ(p.areas.month.left, t.x);
  EXPECT_EQ(p.areas.month.right, t.x + p.canvas.TextExtent("Январь ").cx);
  EXPECT_EQ(p.areas.year.left, p.areas.month.right);
  EXPECT_EQ(p.areas.year.right, p.areas.month.right + p.canvas.TextExtent("2024").cx);
  EXPECT_EQ(p.areas.year.bottom, 23);
  // Both arrows, filled black with the winding rule.
  const auto polys = p.canvas.Of(gui::Drawn::Polygon);
  // The left arrow begins at x 10, and the right arrow mirrors it from gridRight.
  ASSERT_EQ(polys.size(), 2u);
  EXPECT_EQ(polys[0].points[0].x, 10);
  EXPECT_EQ(polys[1].points[0].x, kLayout.gridRight - 10);
  EXPECT_EQ(polys[1].polyFillMode, WINDING);
  EXPECT_EQ(polys[1].brush, kBlack);
}

// DrawOutLine draws six separators each way, each as a white line with a grey line one pixel
// further on. That makes 12 horizontal lines and then 12 vertical ones, none on the outer border.
TEST(CalendarPainting, GridLinesAreEngravedWhiteOverGreyWithoutOuterBorder) {
  const gui::Pen grey(gui::Color::FromRGB(128, 128, 128));
  Month m(D(2024, 1, 20), 2);
  gui::RecordingCanvas c;
  Painter(c, kLayout, m, grey).DrawOutLine();
  const auto lines = c.Of(gui::Drawn::Line);
  ASSERT_EQ(lines.size(), 24u);
  const int rh = kLayout.RowHeight(), cw = kLayout.CellWidth();
  // The first pair lies under the weekday row, at gridTop + rh and one pixel lower.
  EXPECT_EQ(lines[0].points[0].y, kLayout.gridTop + rh);
  EXPECT_EQ(lines[0].pen, gui::Color::FromRGB(255, 255, 255));
  EXPECT_EQ(lines[1].points[0].y, kLayout.gridTop + rh + 1);
  EXPECT_EQ(lines[1].pen, gui::Color::FromRGB(128, 128, 128));
  // The verticals start at index 12: the first at x = cw down to gridBottom, and the last grey one
  // at 6 × cw + 1.
  EXPECT_EQ(lines[12].points[0].x, cw);
  EXPECT_EQ(lines[12].points[1].y, kLayout.gridBottom);
  EXPECT_EQ(lines[23].points[0].x, 6 * cw + 1);
}

// The control paints its steps one after another on one canvas, and hands that canvas on.
TEST(CalendarPainting, EachStepHandsTheCanvasBackWithItsTextColoursAndMode) {
  // The canvas starts with its own colours and OPAQUE mode. Each step draws its texts TRANSPARENT
  // and must leave the three settings as it found them.
  const gui::Pen grey(gui::Color::FromRGB(128, 128, 128));
  const Month m(D(2024, 9, 10), 2);
  const gui::Color text = gui::Color::FromRGB(10, 20, 30), back = gui::Color::FromRGB(40, 50, 60);
  struct Step {
    const char* name;
    std::function<void(Painter&)> paint;
  } steps[] = {
      {"the whole control", [&](Painter& p) { p.Paint(RussianWords(m.Current())); }},
      {"the days", [&](Painter& p) { p.DrawDays(RussianWords(m.Current())); }},
      {"the highlight", [](Painter& p) { p.HighlightDay(); }},
      {"the highlight taken off", [](Painter& p) { p.UnHighlightDay(); }},
  };
  for (const Step& s : steps) {
    gui::RecordingCanvas c;
    c.SetTextColor(text);
    c.SetBkColor(back);
    c.SetBkMode(OPAQUE);
    Painter p(c, kLayout, m, grey);
    s.paint(p);
    ASSERT_FALSE(c.Of(gui::Drawn::DrawnText).empty()) << s.name;
    EXPECT_EQ(c.Of(gui::Drawn::DrawnText).back().bkMode, TRANSPARENT) << s.name;
    EXPECT_EQ(c.GetTextColor(), text) << s.name;
    EXPECT_EQ(c.GetBkColor(), back) << s.name;
    EXPECT_EQ(c.GetBkMode(), OPAQUE) << s.name;
  }
}

// Down from 10 September reaches 17 September in the same month, so it returns Highlight.
TEST(CalendarPainting, AHighlightMoveTouchesOnlyTheOldAndTheNewCell) {
  const gui::Pen grey(gui::Color::FromRGB(128, 128, 128));
  Month before(D(2024, 9, 10), 2);
  Month after = before;
  ASSERT_EQ(after.Key(VK_DOWN), Change::Highlight);
  gui::RecordingCanvas c;
  // UnHighlightDay must use the month before the move, because it finds the old cell from that
  // month's current date.
  Painter(c, kLayout, before, grey).UnHighlightDay();
  Painter(c, kLayout, after, grey).HighlightDay();

  const auto fills = c.Of(gui::Drawn::Fill);
  ASSERT_EQ(fills.size(), 2u);
  const RECT oldCell = kLayout.Cell(before.CurrentRow(), before.CurrentColumn());
  const RECT newCell = kLayout.Cell(after.CurrentRow(), after.CurrentColumn());
  // The old cell's interior, minus its top and left grid lines, is refilled with button face.
  EXPECT_EQ(fills[0].rect.left, oldCell.left + 1);
  EXPECT_EQ(fills[0].rect.top, oldCell.top + 1);
  EXPECT_EQ(fills[0].rect.right, oldCell.right);
  EXPECT_EQ(fills[0].rect.bottom, oldCell.bottom);
  EXPECT_EQ(fills[0].brush, gui::Color::FromSystem(COLOR_BTNFACE));
  // The new cell is filled inset by one pixel on each side with the active caption colour.
  EXPECT_EQ(fills[1].rect.left, newCell.left + 1);
  EXPECT_EQ(fills[1].rect.right, newCell.right - 1);
  EXPECT_EQ(fills[1].rect.bottom, newCell.bottom - 1);
  EXPECT_EQ(fills[1].brush, gui::Color::FromSystem(COLOR_ACTIVECAPTION));
  // Only the two day numbers are written again; the grid lines are restored.
  EXPECT_EQ(c.Texts(), (std::vector<std::string>{"10", "17"}));
  // The old number is written back first and the new one second, in caption text.
  EXPECT_EQ(c.Of(gui::Drawn::DrawnText)[1].textColor, gui::Color::FromSystem(COLOR_CAPTIONTEXT));
  // All 24 grid lines are drawn again, while the arrows are not.
  EXPECT_EQ(c.Of(gui::Drawn::Line).size(), 24u);
  EXPECT_TRUE(c.Of(gui::Drawn::Polygon).empty());
}

}  // namespace
