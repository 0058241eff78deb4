/*
 * Exercises the run time's dates, where a Date holds a Julian day number jd and the default Date
 * is the empty date. The tests cover which days exist, a day-by-day walk from 1900 to the end of
 * 2199, weekdays and day arithmetic at the range edges, text under the format, century and epoch
 * settings, the eight-digit sortable form, and today's date taken from an installable clock seam.
 * The fixture resets settings before and after each test because format, epoch and century are
 * shared state.
 */
#include <gtest/gtest.h>

#include "rt/dates.h"
#include "rt/seams.h"
#include "rt/settings.h"

using rt::Date;
using rt::MakeDate;

namespace {
struct Dates : ::testing::Test {
  void SetUp() override { rt::ResetSettings(); }
  void TearDown() override { rt::ResetSettings(); }
};
}  // namespace

TEST_F(Dates, ValidAndInvalidDays) {
  struct Case {
    int y, m, d;
    bool valid;
  } cases[] = {
      {2024, 2, 29, true},  {2023, 2, 29, false}, {1900, 2, 29, false}, {2000, 2, 29, true},
      {2024, 4, 30, true},  {2024, 4, 31, false}, {2024, 12, 31, true}, {2024, 13, 1, false},
      {2024, 0, 1, false},  {2024, 1, 0, false},  {0, 1, 1, false},     {1, 1, 1, true},
      {9999, 12, 31, true}, {10000, 1, 1, false}, {-5, 1, 1, false},    {2024, 6, -1, false},
  };
  // Years run from 1 to 9999, 1900 is not a leap year while 2000 is, and a zero or negative month
  // or day is invalid. Each valid date must give back its own year, month and day.
  for (const auto& c : cases) {
    Date d = MakeDate(c.y, c.m, c.d);
    EXPECT_EQ(!d.empty(), c.valid) << c.y << "-" << c.m << "-" << c.d;
    if (c.valid) {
      EXPECT_EQ(rt::Year(d), c.y);
      EXPECT_EQ(rt::Month(d), c.m);
      EXPECT_EQ(rt::Day(d), c.d);
    }
  }
  // Pins jd to the usual Julian day count, in which 1 January 2000 is day 2451545. The empty date
  // gives 0 for every part.
  EXPECT_EQ(MakeDate(2000, 1, 1).jd, 2451545);
  EXPECT_EQ(rt::Year(Date{}), 0);
  EXPECT_EQ(rt::Month(Date{}), 0);
  EXPECT_EQ(rt::Day(Date{}), 0);
}

// Every day of three centuries: components round-trip, consecutive days are one apart, and
// month ends fall where the calendar has them.
TEST_F(Dates, EveryDayOfThreeCenturies) {
  // Starting from the day before the walk makes the very first date check continuity too.
  Date prev = MakeDate(1899, 12, 31);
  int y = 1900, m = 1, d = 1;
  // The walk ends when y reaches 2200; the bound on n only stops a walk that never advances.
  for (int n = 0; n < 366 * 300 && y < 2200; ++n) {
    Date cur = MakeDate(y, m, d);
    ASSERT_FALSE(cur.empty()) << y << "-" << m << "-" << d;
    ASSERT_EQ(cur.jd, prev.jd + 1) << y << "-" << m << "-" << d;
    ASSERT_EQ(rt::Year(cur), y);
    ASSERT_EQ(rt::Month(cur), m);
    ASSERT_EQ(rt::Day(cur), d);
    ASSERT_EQ(rt::AddDays(prev, 1), cur);
    prev = cur;
    // The leap rule and month lengths are computed here independently of the code under test.
    bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    int last = m == 2 ? (leap ? 29 : 28) : (m == 4 || m == 6 || m == 9 || m == 11) ? 30 : 31;
    ASSERT_EQ(rt::DaysInMonth(y, m), last);
    // The comma operator moves to day 1 of the next month once the day passes the month's last.
    if (++d > last) d = 1, ++m;
    if (m > 12) m = 1, ++y;
  }
}

TEST_F(Dates, DayOfWeekAndArithmetic) {
  struct Case {
    int y, m, d, dow;
  } cases[] = {{2000, 1, 1, 7}, {2023, 12, 17, 1}, {2024, 3, 5, 3}, {1930, 1, 1, 4}, {2024, 2, 29, 5}};
  // DoW counts Sunday as 1: 17 December 2023 was a Sunday, and 1 January 2000, a Saturday, gives
  // 7. The empty date gives 0.
  for (const auto& c : cases) EXPECT_EQ(rt::DoW(MakeDate(c.y, c.m, c.d)), c.dow) << c.y << "-" << c.m;
  EXPECT_EQ(rt::DoW(Date{}), 0);

  EXPECT_EQ(MakeDate(2024, 2, 28) + 1, MakeDate(2024, 2, 29));
  EXPECT_EQ(MakeDate(2024, 2, 28) + 2, MakeDate(2024, 3, 1));
  EXPECT_EQ(MakeDate(2024, 1, 1) - 1, MakeDate(2023, 12, 31));
  EXPECT_EQ(MakeDate(2024, 1, 1) + 366, MakeDate(2025, 1, 1));
  // Adding to the empty date, leaving the range 1 to 9999, or an offset as large as INT64_MAX
  // gives the empty date instead of wrapping.
  EXPECT_TRUE((Date{} + 5).empty());
  EXPECT_TRUE((MakeDate(9999, 12, 31) + 1).empty());
  EXPECT_TRUE((MakeDate(1, 1, 1) - 1).empty());
  EXPECT_TRUE((MakeDate(2024, 1, 1) + INT64_MAX).empty());
  EXPECT_TRUE((MakeDate(2024, 1, 1) - INT64_MAX).empty());
}

TEST_F(Dates, TextUnderFormatCenturyAndEpoch) {
  struct Case {
    const char* format;
    int epoch;
    const char* text;
    int y, m, d;  // y 0: the empty date
  } cases[] = {
      {"DD.MM.YY", 1930, "05.03.24", 2024, 3, 5},
      {"DD.MM.YY", 1930, "05.03.30", 1930, 3, 5},
      {"DD.MM.YY", 1930, "05.03.29", 2029, 3, 5},
      {"DD.MM.YY", 1930, "31.12.99", 1999, 12, 31},
      {"DD.MM.YY", 1930, "01.01.00", 2000, 1, 1},
      {"DD.MM.YY", 1900, "05.03.24", 1924, 3, 5},
      {"DD.MM.YY", 1950, "05.03.49", 2049, 3, 5},
      {"DD.MM.YY", 1930, "05.03.1824", 1824, 3, 5},
      {"DD.MM.YY", 1930, " 5. 3.24", 2024, 3, 5},
      {"DD.MM.YY", 1930, "29.02.23", 0, 0, 0},
      {"DD.MM.YY", 1930, "  .  .  ", 0, 0, 0},
      {"DD.MM.YY", 1930, "", 0, 0, 0},
      {"DD/MM/YYYY", 1930, "12/05/2024", 2024, 5, 12},
      {"DD/MM/YYYY", 1930, "31/02/2024", 0, 0, 0},
      {"DD/MM/YYYY", 1930, "12/05/", 0, 0, 0},
      {"DD/MM/YYYY", 1930, "29/02/2000", 2000, 2, 29},
      {"DD/MM/YYYY", 1930, "29/02/1900", 0, 0, 0},
      {"DD/MM/YYYY", 1930, "01/01/10000", 0, 0, 0},
      {"MM/DD/YYYY", 1930, "03/05/2024", 2024, 3, 5},
      {"MM/DD/YY", 1900, "12/31/99", 1999, 12, 31},
      {"YY.MM.DD", 1930, "24.03.05", 2024, 3, 5},
      {"YYYY.MM.DD", 1930, "2024.03.05", 2024, 3, 5},
  };
  // Under epoch 1930 two digits 30 to 99 mean 19xx and 00 to 29 mean 20xx, so "29" is 2029 and
  // "30" is 1930. Four digits in a YY field are taken as the whole year, and leading spaces in a
  // field are accepted. A blank template, empty text, an impossible day, a missing or five-digit
  // year all give the empty date.
  for (const auto& c : cases) {
    rt::SetDateFormat(c.format);
    rt::SetEpoch(c.epoch);
    Date d = rt::CToD(c.text);
    // A case with y 0 expects the empty date.
    Date want = c.y ? MakeDate(c.y, c.m, c.d) : Date{};
    EXPECT_EQ(d, want) << c.text << " under " << c.format << " epoch " << c.epoch;
  }
}

TEST_F(Dates, DateToTextAndBack) {
  struct Case {
    const char* format;
    int y, m, d;
    const char* text;
  } cases[] = {
      {"DD.MM.YY", 2024, 3, 5, "05.03.24"},     {"DD.MM.YYYY", 2024, 3, 5, "05.03.2024"},
      {"MM/DD/YY", 1999, 12, 31, "12/31/99"},   {"YY.MM.DD", 2024, 3, 5, "24.03.05"},
      {"DD/MM/YYYY", 987, 6, 7, "07/06/0987"},  {"DD.MM.YY", 0, 0, 0, "  .  .  "},
      {"DD/MM/YYYY", 0, 0, 0, "  /  /    "},
  };
  for (const auto& c : cases) {
    rt::SetDateFormat(c.format);
    Date d = c.y ? MakeDate(c.y, c.m, c.d) : Date{};
    // Years below 1000 are zero-padded to four digits. The empty date prints as the format's
    // template with blanks in place of digits.
    EXPECT_EQ(rt::DToC(d), c.text) << c.format;
  }

  // Country 4 as the program sets it, with and without the century.
  rt::ResetSettings();
  // Country 4 gives DD.MM with a dot separator; SetCentury switches the year between two and four
  // digits, both for output and for CToD.
  rt::SetDateCountry(4);
  rt::SetEpoch(1930);
  EXPECT_EQ(rt::DToC(MakeDate(2031, 1, 2)), "02.01.31");
  rt::SetCentury(true);
  EXPECT_EQ(rt::DToC(MakeDate(2031, 1, 2)), "02.01.2031");
  EXPECT_EQ(rt::CToD("02.01.2031"), MakeDate(2031, 1, 2));

  // With the century off, every date of the epoch's hundred years survives the text.
  rt::SetCentury(false);
  for (int epoch : {1900, 1930, 1950, 2000}) {
    rt::SetEpoch(epoch);
    // Steps of 17 days sample the whole hundred years covered by the epoch, and each date must
    // survive DToC then CToD.
    for (Date d = MakeDate(epoch, 1, 1); d < MakeDate(epoch + 100, 1, 1); d = d + 17) {
      ASSERT_EQ(rt::CToD(rt::DToC(d)), d) << rt::DToC(d) << " epoch " << epoch;
    }
    for (int yy = 0; yy < 100; ++yy) {
      // CenturyYear places every two-digit year inside epoch..epoch+99 with the same last two
      // digits.
      int y = rt::CenturyYear(yy);
      EXPECT_TRUE(y >= epoch && y <= epoch + 99 && y % 100 == yy) << yy << " -> " << y;
    }
  }
}

TEST_F(Dates, SortableText) {
  // DToS writes YYYYMMDD with leading zeros, and the empty date as eight spaces.
  EXPECT_EQ(rt::DToS(MakeDate(2024, 2, 29)), "20240229");
  EXPECT_EQ(rt::DToS(MakeDate(7, 1, 9)), "00070109");
  EXPECT_EQ(rt::DToS(Date{}), "        ");
  struct Case {
    const char* text;
    int y, m, d;
  } cases[] = {{"20240229", 2024, 2, 29}, {"20230229", 0, 0, 0}, {"", 0, 0, 0},
               {"        ", 0, 0, 0},     {"2024022", 0, 0, 0},  {"2024-2-1", 0, 0, 0},
               {"202402291", 0, 0, 0},    {"00000101", 0, 0, 0}};
  // SToD accepts exactly eight digits naming a real day. Wrong length, separators, blanks, year 0
  // and 29 February of a common year give the empty date.
  for (const auto& c : cases)
    EXPECT_EQ(rt::SToD(c.text), c.y ? MakeDate(c.y, c.m, c.d) : Date{}) << c.text;
}

TEST_F(Dates, TodayComesFromTheClockSeam) {
  {
    // Install returns a guard: leaving the block restores the real clock, which the check after it
    // relies on.
    auto clock = rt::seams::ClockSeam().Install(
        [] { return rt::seams::Clock{rt::JulianDay(2024, 3, 5), 3600}; });
    EXPECT_EQ(rt::Today(), MakeDate(2024, 3, 5));
  }
  EXPECT_GT(rt::Year(rt::Today()), 2000);
}
