/*
 * Converts between calendar dates and Julian day numbers, and between dates and text. A Date holds
 * only a day number. FromJulian turns it into year, month and day, and answers all zeros outside
 * years 1 to 9999, which the text functions treat as an empty date. CToD and DToC follow the date
 * format setting, and CToD widens two-digit years through the epoch setting. DToS and SToD use the
 * fixed form YYYYMMDD.
 */
#include "rt/dates.h"

#include "rt/seams.h"
#include "rt/settings.h"

namespace rt {
namespace {

constexpr int32_t kFirstDay = 1721426;  // 1 January of the year 1
constexpr int32_t kLastDay = 5373484;   // 31 December 9999

struct Civil {
  int year = 0, month = 0, day = 0;
};

// Converts a Gregorian day number to a calendar date using integer arithmetic only; for example,
// 2451545 gives 1 January 2000.
Civil FromJulian(int32_t jd) {
  if (jd < kFirstDay || jd > kLastDay) return {};
  int64_t a = jd + 32044;
  int64_t b = (4 * a + 3) / 146097;
  int64_t c = a - 146097 * b / 4;
  int64_t d = (4 * c + 3) / 1461;
  int64_t e = c - 1461 * d / 4;
  int64_t m = (5 * e + 2) / 153;
  Civil r;
  r.day = static_cast<int>(e - (153 * m + 2) / 5 + 1);
  r.month = static_cast<int>(m + 3 - 12 * (m / 10));
  r.year = static_cast<int>(100 * b + d - 4800 + m / 10);
  return r;
}

bool IsFormatLetter(char c) {
  return c == 'D' || c == 'M' || c == 'Y' || c == 'd' || c == 'm' || c == 'y';
}
char FieldOf(char c) { return c >= 'a' ? static_cast<char>(c - 32) : c; }

std::string Digits(int v, size_t width) {
  std::string s = std::to_string(v);
  if (s.size() < width) s.insert(0, width - s.size(), '0');
  return s;
}

}  // namespace

// The inverse of FromJulian, counting months from March so that February falls last. For
// 2000-01-01, a = 1, yy = 6799 and mm = 10, which sum to 2451545.
int32_t JulianDay(int y, int m, int d) {
  int a = (14 - m) / 12;
  int yy = y + 4800 - a;
  int mm = m + 12 * a - 3;
  return d + (153 * mm + 2) / 5 + 365 * yy + yy / 4 - yy / 100 + yy / 400 - 32045;
}

bool IsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (m < 1 || m > 12) return 0;
  return m == 2 && IsLeapYear(y) ? 29 : kDays[m - 1];
}

Date MakeDate(int y, int m, int d) {
  // An invalid month is caught through DaysInMonth: it returns 0 for a month outside 1..12, so
  // every day fails the check.
  if (y < 1 || y > 9999 || d < 1 || d > DaysInMonth(y, m)) return {};
  return Date{JulianDay(y, m, d)};
}

int Year(Date d) { return FromJulian(d.jd).year; }
int Month(Date d) { return FromJulian(d.jd).month; }
int Day(Date d) { return FromJulian(d.jd).day; }

int DoW(Date d) {
  if (d.jd < kFirstDay || d.jd > kLastDay) return 0;
  // Gives 1 for Sunday through 7 for Saturday. For example, 2451545, a Saturday, gives (2451546 %
  // 7) + 1 = 7.
  return (d.jd + 1) % 7 + 1;
}

Date AddDays(Date d, int64_t days) {
  if (d.jd < kFirstDay || d.jd > kLastDay) return {};
  int64_t r = d.jd + days;
  // The start and the result must both lie in years 1 to 9999; otherwise the result is an empty
  // Date.
  if (r < kFirstDay || r > kLastDay) return {};
  return Date{static_cast<int32_t>(r)};
}

int CenturyYear(int yy) {
  int epoch = GetEpoch();
  // Puts the two digits in the epoch's century, then moves a year that lands before the epoch into
  // the next century. With epoch 1950, 49 gives 2049 and 50 gives 1950.
  int y = epoch - epoch % 100 + yy % 100;
  return y < epoch ? y + 100 : y;
}

Date CToD(std::string_view text) {
  // Order of the fields in the format.
  std::string order;
  for (char c : GetDateFormat()) {
    // Letters are folded to upper case and only the first of each field is kept, so DD.MM.YYYY
    // gives DMY. A format that lacks one of the fields yields an empty date.
    if (IsFormatLetter(c) && order.find(FieldOf(c)) == std::string::npos) order += FieldOf(c);
  }
  if (order.size() != 3) return {};
  int year = 0, month = 0, day = 0;
  size_t field = 0, i = 0;
  while (field < 3) {
    while (i < text.size() && !(text[i] >= '0' && text[i] <= '9')) ++i;
    if (i >= text.size()) return {};
    size_t begin = i;
    int64_t v = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
      // Accumulation stops at 100000, so a long run of digits cannot overflow and is refused
      // below.
      if (v < 100000) v = v * 10 + (text[i] - '0');
    }
    if (v >= 100000) return {};
    int n = static_cast<int>(v);
    switch (order[field++]) {
      case 'D': day = n; break;
      case 'M': month = n; break;
      // A year written with one or two digits, leading zeros counted, goes through CenturyYear; a
      // longer one is taken as is, so 0024 is the year 24.
      default: year = i - begin <= 2 ? CenturyYear(n) : n; break;
    }
  }
  return MakeDate(year, month, day);
}

std::string DToC(Date d) {
  const std::string format = GetDateFormat();
  Civil c = FromJulian(d.jd);
  const bool empty = c.year == 0;
  std::string out;
  for (size_t i = 0; i < format.size();) {
    char ch = format[i];
    if (!IsFormatLetter(ch)) {
      out += ch;
      ++i;
      continue;
    }
    size_t run = 1;
    while (i + run < format.size() && FieldOf(format[i + run]) == FieldOf(ch)) ++run;
    i += run;
    if (empty) {
      out.append(run, ' ');
      continue;
    }
    switch (FieldOf(ch)) {
      case 'D': out += Digits(c.day, run); break;
      case 'M': out += Digits(c.month, run); break;
      // Fewer than four year letters keep only the last two digits of the year.
      default: out += run >= 4 ? Digits(c.year, run) : Digits(c.year % 100, run); break;
    }
  }
  return out;
}

std::string DToS(Date d) {
  Civil c = FromJulian(d.jd);
  // An empty date is eight blanks, the same width as a real one.
  if (c.year == 0) return std::string(8, ' ');
  return Digits(c.year, 4) + Digits(c.month, 2) + Digits(c.day, 2);
}

Date SToD(std::string_view t) {
  // Only exactly eight digits are accepted. MakeDate then rejects impossible dates such as
  // 20230230.
  if (t.size() != 8) return {};
  int v[3] = {0, 0, 0};
  const size_t widths[3] = {4, 2, 2};
  size_t p = 0;
  for (int f = 0; f < 3; ++f) {
    for (size_t k = 0; k < widths[f]; ++k, ++p) {
      if (t[p] < '0' || t[p] > '9') return {};
      v[f] = v[f] * 10 + (t[p] - '0');
    }
  }
  return MakeDate(v[0], v[1], v[2]);
}

Date Today() { return Date{seams::Now().julianDay}; }

}  // namespace rt
