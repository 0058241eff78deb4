#pragma once
// The month calendar without its window: date arithmetic of the shown month, the grid's
// geometry, the mapping between dates and cells, the hit tests of the header and the grid,
// and the moves of the current date with the way each must be shown.
#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

#include "rt/dates.h"

namespace qx::calendar {

using rt::Date;

// Years the year edit and its spinner accept.
constexpr int kMinYear = 1752;
constexpr int kMaxYear = 2999;
// Commands of the month menu: 3001 January ... 3012 December.
constexpr unsigned kFirstMonthCommand = 3001;
// The year spinner's control id.
constexpr int kYearSpinnerId = 1102;

// Each answers the empty date for the empty date.
Date FirstOfMonth(Date d);
Date LastOfMonth(Date d);
Date DaysBefore(Date d, unsigned n);
// Weekday (1 Sunday ... 7 Saturday) of the first day of d's month; 0 for the empty date.
int FirstWeekdayOfMonth(Date d);
// Same day n months on, or that month's last day when it is shorter. The calendar moves by one
// month or within a year, so a month below 1 is December of the year before and a month above
// 12 January of the year after, whatever n is.
Date AddMonths(Date d, int n);
// Same day n years on; 29 February becomes 28 February in a common year. The empty date when
// the year has no dates.
Date AddYears(Date d, int n);

// Month 1-12 of a month-menu command; 0 for any other id.
int MonthOfCommand(unsigned id);
// Edges count as inside.
bool PointInside(const RECT& r, int x, int y);

// The locale's first day of the week ("0" Monday ... "6" Sunday) as a weekday 1-7; any other
// answer is Monday.
int FirstDayFromLocale(std::string_view answer);
// A first day of the week as a weekday 1-7; anything outside is Monday.
int ValidFirstDay(long n);
// The year typed into the year edit, when it is a whole number within the spinner's range.
std::optional<int> TypedYear(std::string_view text);

// Geometry, taken once from the control's size at creation.
struct Layout {
  int headerHeight = 25;
  int clientWidth = 0, clientHeight = 0;
  int gridLeft = 0, gridTop = 0, gridRight = 0, gridBottom = 0;
  int gridWidth = 0, gridHeight = 0;

  static Layout For(int width, int height);
  int CellWidth() const { return gridWidth / 7; }
  int RowHeight() const { return gridHeight / 7; }
  // Row 0 is the weekday row, rows 1-6 the weeks; columns 1-7.
  RECT Cell(int row, int column) const;
};

struct CellPos {
  int row = 0, column = 0;
  friend bool operator==(const CellPos&, const CellPos&) = default;
};

// What a change of the current date needs on the screen.
enum class Change {
  None,       // the date stayed
  Highlight,  // a day of the shown month: only the old and the new cell
  Repaint,    // another month: the whole control
};

enum class HeaderHit { None, PreviousMonth, NextMonth, MonthName, Year };

// The shown month: the current date and the first day of the week.
class Month {
 public:
  Month(Date current, int firstDay);

  Date Current() const { return current_; }
  int FirstDay() const { return firstDay_; }
  void SetFirstDay(long n) { firstDay_ = ValidFirstDay(n); }
  int ShownYear() const { return rt::Year(current_); }
  int ShownMonth() const { return rt::Month(current_); }

  // Grid column 1-7 of a date's weekday.
  int Column(Date d) const;
  // The date in that cell of the shown month's layout; it may lie outside the month.
  Date DateAt(int row, int column) const;
  int CurrentColumn() const { return Column(current_); }
  int CurrentRow() const;
  bool InShownMonth(Date d) const;
  // The weekday (1 Sunday ... 7 Saturday) shown in a column; Saturday and Sunday are red.
  int WeekdayOfColumn(int column) const;
  bool IsWeekendColumn(int column) const;

  // Moves of the current date. An empty date, or one that cannot be formed, changes nothing.
  Change MoveTo(Date d);
  Change MoveDays(int n);
  Change MoveMonths(int n);
  Change MoveYears(int n);
  Change MoveFirstOfMonth() { return MoveTo(FirstOfMonth(current_)); }
  Change MoveLastOfMonth() { return MoveTo(LastOfMonth(current_)); }
  // The navigation keys (virtual-key codes); any other key changes nothing.
  Change Key(int vk);
  // The typed year applied (the year edit closing); a text that is no year in range changes
  // nothing.
  Change ApplyYear(std::string_view text);

  // Hit tests, in top-down client coordinates. A cell of the week rows, columns 1 to 7 only
  // (the strip right of the seventh column is no cell).
  std::optional<CellPos> CellAt(const Layout& l, int x, int y) const;
  // A click on the grid: the day of the shown month under it.
  std::optional<Date> ClickedDay(const Layout& l, int x, int y) const;
  // A double-click: the day of the shown month under it, below the weekday row.
  std::optional<Date> PickedDay(const Layout& l, int x, int y) const;
  // A click at or above the header's bottom: arrows first, then the month name and the year.
  HeaderHit HitHeader(const Layout& l, const RECT& month, const RECT& year, int x, int y) const;

 private:
  Date current_;
  int firstDay_;
};

}  // namespace qx::calendar
