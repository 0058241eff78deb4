/*
 * Date arithmetic for a month calendar, the pixel layout of its header and grid, and a Month model
 * that holds the current date and the week's first weekday. Weekdays run from 1 (Sunday) to 7, and
 * columns run 1 to 7 from the first weekday. Rows 1 to 6 hold dates. A move returns None when
 * nothing changes, Highlight when the new date stays in the shown month, and Repaint otherwise. An
 * empty date gives an empty date or 0.
 */
#include "controls/calendar/month.h"

#include <cctype>

namespace qx::calendar {

Date FirstOfMonth(Date d) {
  if (d.empty()) return {};
  // The 17th minus 16 days is the 1st.
  return d - (rt::Day(d) - 1);
}

Date LastOfMonth(Date d) {
  if (d.empty()) return {};
  const int y = rt::Year(d), m = rt::Month(d);
  // The day before the first of the next month (1 January of the next year for December).
  const Date next = m == 12 ? rt::MakeDate(y + 1, 1, 1) : rt::MakeDate(y, m + 1, 1);
  // When MakeDate gives no date for the next month's first, the last day is built from
  // DaysInMonth.
  if (next.empty()) return rt::MakeDate(y, m, rt::DaysInMonth(y, m));
  return DaysBefore(next, 1);
}

Date DaysBefore(Date d, unsigned n) {
  if (d.empty()) return {};
  return d - static_cast<int64_t>(n);
}

int FirstWeekdayOfMonth(Date d) { return d.empty() ? 0 : rt::DoW(FirstOfMonth(d)); }

Date AddMonths(Date d, int n) {
  if (d.empty()) return {};
  const int y = rt::Year(d), m = rt::Month(d), day = rt::Day(d);
  const int to = m + n;
  if (to < 1) {
    Date r = rt::MakeDate(y - 1, 12, day);
    return r.empty() ? rt::MakeDate(y - 1, 12, 31) : r;
  }
  if (to > 12) {
    Date r = rt::MakeDate(y + 1, 1, day);
    return r.empty() ? rt::MakeDate(y + 1, 1, 31) : r;
  }
  Date r = rt::MakeDate(y, to, day);
  // A day the target month lacks falls back to its last: 31 January plus one month gives
  // February's last day.
  return r.empty() ? rt::MakeDate(y, to, rt::DaysInMonth(y, to)) : r;
}

Date AddYears(Date d, int n) {
  if (d.empty()) return {};
  const int y = rt::Year(d) + n, m = rt::Month(d), day = rt::Day(d);
  // 29 February becomes 28 February in a year without one.
  if (!rt::IsLeapYear(y) && m == 2 && day == 29) return rt::MakeDate(y, 2, 28);
  return rt::MakeDate(y, m, day);
}

int MonthOfCommand(unsigned id) {
  // Ids kFirstMonthCommand to kFirstMonthCommand + 11 map to months 1 to 12; any other id gives 0.
  if (id < kFirstMonthCommand || id > kFirstMonthCommand + 11) return 0;
  return static_cast<int>(id - kFirstMonthCommand) + 1;
}

bool PointInside(const RECT& r, int x, int y) {
  // All four edges count as inside.
  return r.left <= x && x <= r.right && r.top <= y && y <= r.bottom;
}

int FirstDayFromLocale(std::string_view answer) {
  // Anything but one digit 0 to 6 gives 2, Monday.
  if (answer.size() != 1 || answer[0] < '0' || answer[0] > '6') return 2;
  // "0" Monday ... "5" Saturday are weekdays 2 to 7; "6" Sunday is 1.
  const int n = answer[0] - '0';
  return n == 6 ? 1 : n + 2;
}

int ValidFirstDay(long n) { return n >= 1 && n <= 7 ? static_cast<int>(n) : 2; }

std::optional<int> TypedYear(std::string_view text) {
  size_t a = 0, b = text.size();
  while (a < b && text[a] == ' ') ++a;
  while (b > a && text[b - 1] == ' ') --b;
  // At most four digits once the blanks are trimmed: " 1999 " gives 1999; "19 99" and "" give
  // nothing.
  if (a == b || b - a > 4) return std::nullopt;
  int year = 0;
  for (size_t i = a; i < b; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
    year = year * 10 + (text[i] - '0');
  }
  if (year < kMinYear || year > kMaxYear) return std::nullopt;
  return year;
}

// --- Layout ---

Layout Layout::For(int width, int height) {
  Layout l;
  l.clientWidth = width;
  l.clientHeight = height;
  l.gridTop = l.headerHeight;
  l.gridLeft = 0;
  // Rounded down to whole columns: a width of 300 gives 294, 42 per column.
  l.gridWidth = (width - l.gridLeft) / 7 * 7;
  l.gridRight = l.gridLeft + l.gridWidth;
  // Six, not seven: the vertical lines may reach a few pixels below the last row.
  l.gridHeight = (height - l.gridTop) / 6 * 6;
  l.gridBottom = l.gridTop + l.gridHeight;
  return l;
}

RECT Layout::Cell(int row, int column) const {
  RECT r;
  // Rows count from 0 at the grid top, so row 0 is the band CellAt rejects; columns count from 1.
  r.left = gridLeft + (column - 1) * CellWidth();
  r.top = gridTop + row * RowHeight();
  r.right = r.left + CellWidth();
  r.bottom = r.top + RowHeight();
  return r;
}

// --- Month ---

Month::Month(Date current, int firstDay) : current_(current), firstDay_(ValidFirstDay(firstDay)) {
  // An empty start date means today; a first day outside 1 to 7 has already become 2.
  if (current_.empty()) current_ = rt::Today();
}

int Month::Column(Date d) const {
  // With firstDay_ 2, a Sunday gives 1 - 1 = 0, which wraps to column 7.
  int c = rt::DoW(d) - (firstDay_ - 1);
  if (c <= 0) c += 7;
  return c;
}

Date Month::DateAt(int row, int column) const {
  const Date first = FirstOfMonth(current_);
  // If the first falls in column 3, row 1 column 1 is two days before the first.
  return first + static_cast<int64_t>((row - 1) * 7 + (column - Column(first)));
}

int Month::CurrentRow() const {
  // The first in column 3 puts the 5th in row (5 + 3 - 2) / 7 + 1 = 1, and the 6th in row 2.
  return (rt::Day(current_) + Column(FirstOfMonth(current_)) - 2) / 7 + 1;
}

bool Month::InShownMonth(Date d) const {
  return !d.empty() && FirstOfMonth(current_) <= d && d <= LastOfMonth(current_);
}

int Month::WeekdayOfColumn(int column) const { return (firstDay_ - 1 + column - 1) % 7 + 1; }

bool Month::IsWeekendColumn(int column) const {
  const int w = WeekdayOfColumn(column);
  return w == 1 || w == 7;
}

Change Month::MoveTo(Date d) {
  if (d.empty() || d == current_) return Change::None;
  // Tested before current_ changes, so it compares against the month shown so far.
  const bool same = InShownMonth(d);
  current_ = d;
  return same ? Change::Highlight : Change::Repaint;
}

Change Month::MoveDays(int n) { return MoveTo(current_ + n); }

Change Month::MoveMonths(int n) {
  const Date d = AddMonths(current_, n);
  // A step of 0 gives the same date and None; any other step changes the month, hence Repaint.
  if (d.empty() || d == current_) return Change::None;
  current_ = d;
  return Change::Repaint;
}

Change Month::MoveYears(int n) {
  const Date d = AddYears(current_, n);
  if (d.empty() || d == current_) return Change::None;
  current_ = d;
  return Change::Repaint;
}

Change Month::Key(int vk) {
  switch (vk) {
    case VK_RIGHT: return MoveDays(1);
    case VK_LEFT: return MoveDays(-1);
    case VK_UP: return MoveDays(-7);
    case VK_DOWN: return MoveDays(7);
    case VK_PRIOR: return MoveMonths(-1);
    case VK_NEXT: return MoveMonths(1);
    case VK_HOME: return MoveFirstOfMonth();
    case VK_END: return MoveLastOfMonth();
  }
  return Change::None;
}

Change Month::ApplyYear(std::string_view text) {
  const std::optional<int> year = TypedYear(text);
  if (!year) return Change::None;
  // Turned into a step from the shown year, so AddYears' 29 February rule applies.
  return MoveYears(*year - ShownYear());
}

std::optional<CellPos> Month::CellAt(const Layout& l, int x, int y) const {
  const int cw = l.CellWidth(), rh = l.RowHeight();
  if (cw <= 0 || rh <= 0 || x < 0 || y < l.headerHeight) return std::nullopt;
  // An x past the grid gives a column above 7, which is rejected below.
  const CellPos p{(y - l.headerHeight) / rh, x / cw + 1};
  if (p.row < 1 || p.row > 6 || p.column < 1 || p.column > 7) return std::nullopt;
  return p;
}

std::optional<Date> Month::ClickedDay(const Layout& l, int x, int y) const {
  if (y <= l.headerHeight) return std::nullopt;
  const auto cell = CellAt(l, x, y);
  if (!cell) return std::nullopt;
  const Date d = DateAt(cell->row, cell->column);
  // Days of neighbouring months shown in the grid can't be clicked.
  if (!InShownMonth(d)) return std::nullopt;
  return d;
}

std::optional<Date> Month::PickedDay(const Layout& l, int x, int y) const {
  if (y <= l.headerHeight + l.RowHeight()) return std::nullopt;
  return ClickedDay(l, x, y);
}

HeaderHit Month::HitHeader(const Layout& l, const RECT& month, const RECT& year, int x,
                           int y) const {
  if (y > l.headerHeight) return HeaderHit::None;
  // The 20-pixel strips at either side win over the month and year rectangles.
  if (x < 20) return HeaderHit::PreviousMonth;
  if (x > l.gridRight - 20) return HeaderHit::NextMonth;
  if (PointInside(month, x, y)) return HeaderHit::MonthName;
  if (PointInside(year, x, y)) return HeaderHit::Year;
  return HeaderHit::None;
}

}  // namespace qx::calendar
