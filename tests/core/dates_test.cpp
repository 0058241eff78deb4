/*
 * Checks month arithmetic, month and quarter bounds and the Russian month and weekday words. A
 * child entry also prints an AddMonth sweep for outside comparison. The fixture resets the
 * settings around each test, so a change to the date country or epoch cannot leak into the next
 * test.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "qx_test.h"
#include "quarnex/dates.h"
#include "rt/dates.h"
#include "rt/settings.h"

using rt::Date;
using rt::MakeDate;
using rt::Value;

namespace {
struct CoreDates : ::testing::Test {
  void SetUp() override { rt::ResetSettings(); }
  void TearDown() override { rt::ResetSettings(); }
};
Date D(int y, int m, int d) { return MakeDate(y, m, d); }
}  // namespace

// AddMonth keeps the day but clamps it to the end of the target month: 2024-01-31 plus 1 gives
// 2024-02-29. A fractional count is cut toward zero (1.9 acts as 1). A result outside years 1 to
// 9999 is the empty date, and a non-number count leaves the date unchanged. An empty or non-date
// start gives the empty date.
TEST_F(CoreDates, AddMonthClampsToTheMonthEnd) {
  struct Case {
    Date from;
    Value n;
    Date to;
  } cases[] = {
      {D(2024, 1, 31), 1, D(2024, 2, 29)},    {D(2024, 1, 31), 13, D(2025, 2, 28)},
      {D(2024, 3, 15), -1, D(2024, 2, 15)},   {D(2024, 1, 15), -1, D(2023, 12, 15)},
      {D(2023, 3, 31), -1, D(2023, 2, 28)},   {D(2024, 2, 29), -12, D(2023, 2, 28)},
      {D(2024, 11, 30), 1, D(2024, 12, 30)},  {D(2024, 12, 31), 2, D(2025, 2, 28)},
      {D(2024, 5, 31), 0, D(2024, 5, 31)},    {D(2024, 12, 15), 1, D(2025, 1, 15)},
      {D(2000, 2, 29), 48, D(2004, 2, 29)},   {D(2000, 2, 29), 1200, D(2100, 2, 28)},
      {D(2024, 8, 31), 1.9, D(2024, 9, 30)},  {D(2024, 8, 31), -1.9, D(2024, 7, 31)},
      {D(9999, 12, 1), 1, Date{}},            {D(1, 1, 1), -1, Date{}},
      {D(2024, 1, 1), 1e300, Date{}},         {D(2024, 1, 1), -1e300, Date{}},
      {D(2024, 1, 1), "x", D(2024, 1, 1)},    {Date{}, 1, Date{}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AddMonth(c.from, c.n), c.to) << rt::DToS(c.from) << " + " << c.n.AsNumber();
  }
  EXPECT_EQ(AddMonth(Value("2024-01-01"), 1), Date{});
  EXPECT_EQ(AddMonth(Value(), 1), Date{});
}

// Quarters start in January, April, July and October. 1900 is not a leap year, so its February
// ends on the 28th. An empty or non-date input gives the empty date.
TEST_F(CoreDates, MonthAndQuarterBounds) {
  struct Case {
    Date d, bom, eom, boq, eoq;
  } cases[] = {
      {D(2024, 5, 15), D(2024, 5, 1), D(2024, 5, 31), D(2024, 4, 1), D(2024, 6, 30)},
      {D(2024, 12, 2), D(2024, 12, 1), D(2024, 12, 31), D(2024, 10, 1), D(2024, 12, 31)},
      {D(2024, 2, 10), D(2024, 2, 1), D(2024, 2, 29), D(2024, 1, 1), D(2024, 3, 31)},
      {D(2023, 2, 28), D(2023, 2, 1), D(2023, 2, 28), D(2023, 1, 1), D(2023, 3, 31)},
      {D(1900, 2, 1), D(1900, 2, 1), D(1900, 2, 28), D(1900, 1, 1), D(1900, 3, 31)},
      {D(2024, 9, 30), D(2024, 9, 1), D(2024, 9, 30), D(2024, 7, 1), D(2024, 9, 30)},
      {D(2024, 4, 1), D(2024, 4, 1), D(2024, 4, 30), D(2024, 4, 1), D(2024, 6, 30)},
      {D(9999, 12, 31), D(9999, 12, 1), D(9999, 12, 31), D(9999, 10, 1), D(9999, 12, 31)},
      {Date{}, Date{}, Date{}, Date{}, Date{}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(BOM(c.d), c.bom) << rt::DToS(c.d);
    EXPECT_EQ(EOM(c.d), c.eom) << rt::DToS(c.d);
    EXPECT_EQ(BOQ(c.d), c.boq) << rt::DToS(c.d);
    EXPECT_EQ(EOQ(c.d), c.eoq) << rt::DToS(c.d);
  }
  EXPECT_EQ(EOM(Value(5)), Date{});
}

// The bound helpers must leave the caller's format, country and century setting as they found
// them, so later DToC output keeps two-digit years.
TEST_F(CoreDates, BoundsLeaveTheCallersDateFormat) {
  rt::SetDateCountry(4);
  rt::SetEpoch(1930);
  BOM(D(2024, 5, 15));
  BOQ(D(2024, 5, 15));
  EOQ(D(2024, 5, 15));
  EOM(D(2024, 5, 15));
  EXPECT_EQ(rt::GetDateFormat(), "DD.MM.YY");
  EXPECT_EQ(rt::GetDateCountry(), 4);
  EXPECT_FALSE(rt::GetCentury());
  EXPECT_EQ(rt::DToC(EOQ(D(2024, 5, 15))), "30.06.24");
}

// The day is padded to two characters with a space, the month is in lowercase genitive, and the
// year is not padded (987). A non-date gives "".
TEST_F(CoreDates, RussianWords) {
  EXPECT_EQ(DenMesGod(D(2024, 3, 5)), " от \" 5\" марта 2024 г.");
  EXPECT_EQ(DenMesGod(D(2023, 12, 17)), " от \"17\" декабря 2023 г.");
  EXPECT_EQ(DenMesGod(D(987, 1, 31)), " от \"31\" января 987 г.");
  EXPECT_EQ(DenMesGod(Date{}), "");
  EXPECT_EQ(DenMesGod(Value("05.03.24")), "");

  const char* nominative[] = {"Январь", "Февраль", "Март",     "Апрель",  "Май",    "Июнь",
                              "Июль",   "Август",  "Сентябрь", "Октябрь", "Ноябрь", "Декабрь"};
  const char* genitive[] = {"Января", "Февраля", "Марта",    "Апреля",  "Мая",    "Июня",
                            "Июля",   "Августа", "Сентября", "Октября", "Ноября", "Декабря"};
  const char* phrase[] = {"января", "февраля", "марта",    "апреля",  "мая",    "июня",
                          "июля",   "августа", "сентября", "октября", "ноября", "декабря"};
  // RusCmonth gives the nominative name, and with true the capitalised genitive. RusNToCMonth
  // accepts only whole numbers from 1 to 12: 3.0 passes, while 2.5, "3" and NIL give "".
  for (int m = 1; m <= 12; ++m) {
    EXPECT_EQ(RusCmonth(D(2024, m, 28)), nominative[m - 1]);
    EXPECT_EQ(RusCmonth(D(2024, m, 1), true), genitive[m - 1]);
    EXPECT_EQ(RusNToCMonth(m), nominative[m - 1]);
    EXPECT_EQ(DenMesGod(D(2024, m, 10)), std::string(" от \"10\" ") + phrase[m - 1] + " 2024 г.");
  }
  EXPECT_EQ(RusCmonth(Date{}), "");
  EXPECT_EQ(RusCmonth(Date{}, true), "");
  for (Value bad : {Value(0), Value(13), Value(-1), Value(2.5), Value("3"), Value()})
    EXPECT_EQ(RusNToCMonth(bad), "") << bad.AsNumber();
  EXPECT_EQ(RusNToCMonth(3.0), "Март");

  const char* days[] = {"Воскресенье", "Понедельник", "Вторник", "Среда",
                        "Четверг",     "Пятница",     "Суббота"};
  // 2023-12-17 is a Sunday, so day i maps to days[i].
  for (int i = 0; i < 7; ++i) EXPECT_EQ(RusCDoW(D(2023, 12, 17 + i)), days[i]);  // from a Sunday
  EXPECT_EQ(RusCDoW(Date{}), "");
  EXPECT_EQ(RusCDoW(Value(1)), "");
}

// Prints AddMonth over a sweep of dates and counts for the cross-check with python3-dateutil:
// one line "YYYYMMDD n YYYYMMDD" per case.
QX_CHILD(months) {
  // Every day of three years, each with counts from -25 to 25.
  for (Date d = D(2023, 1, 1); d <= D(2025, 12, 31); d = d + 1) {
    for (int n = -25; n <= 25; ++n) std::printf("%s %d %s\n", rt::DToS(d).c_str(), n, rt::DToS(AddMonth(d, n)).c_str());
  }
  // Starting from each month's last day exercises clamping in the edge years and in century years
  // with different leap rules.
  for (int y : {1, 1900, 2000, 2100, 9998}) {
    for (int m = 1; m <= 12; ++m) {
      for (int n : {-1, 1, 11, 12, 13, 23, 24, 25, 119, 120, 121}) {
        Date d = EOM(D(y, m, 1));
        std::printf("%s %d %s\n", rt::DToS(d).c_str(), n, rt::DToS(AddMonth(d, n)).c_str());
      }
    }
  }
  // The exit code is 0 only if the output flushed, so a failed write fails the child.
  return std::fflush(stdout) == 0 ? 0 : 1;
}
