/*
 * Date helpers: shifting by whole months, the first and last days of a month or quarter, Russian
 * month and weekday names, and a "day month year" phrase. Most take a dynamic value read as a
 * date. They return an empty date or empty string for an empty date or an out-of-range value.
 */
#include "quarnex/dates.h"

#include <cmath>

#include "rt/dates.h"
#include "rt/strings.h"

namespace {

const char* const kNominative[12] = {"Январь", "Февраль", "Март",     "Апрель",
                                     "Май",    "Июнь",    "Июль",     "Август",
                                     "Сентябрь", "Октябрь", "Ноябрь", "Декабрь"};
const char* const kGenitive[12] = {"Января", "Февраля", "Марта",    "Апреля",
                                   "Мая",    "Июня",    "Июля",     "Августа",
                                   "Сентября", "Октября", "Ноября", "Декабря"};
const char* const kPhrase[12] = {" января ", " февраля ", " марта ",    " апреля ",
                                 " мая ",    " июня ",    " июля ",     " августа ",
                                 " сентября ", " октября ", " ноября ", " декабря "};
// Starts with Sunday, matching rt::DoW values 1..7.
const char* const kWeekday[7] = {"Воскресенье", "Понедельник", "Вторник", "Среда",
                                 "Четверг",     "Пятница",     "Суббота"};

// The date of a dynamic argument; empty for an empty date or another type.
rt::Date DateOf(const rt::Value& v) { return v.AsDate(); }

}  // namespace

rt::Date AddMonth(const rt::Value& date, const rt::Value& months) {
  rt::Date d = DateOf(date);
  if (d.empty()) return {};
  // The fraction is dropped: 1.9 months is 1 and -1.5 is -1.
  double n = std::trunc(months.AsNumber());
  if (!std::isfinite(n)) return {};
  if (n == 0) return d;
  // Months counted from January of the year 0; anything past the years 1..9999 is empty.
  double total = rt::Year(d) * 12.0 + (rt::Month(d) - 1) + n;
  // Checked before the cast to int.
  if (total < 12 || total >= 12 * 10000.0) return {};
  int t = static_cast<int>(total);
  // 31 Jan 2024 plus 1 gives total 24289, so the year is 2024 and the month 2. The day is cut to
  // 29, giving 29 Feb 2024.
  int y = t / 12, m = t % 12 + 1;
  int day = rt::Day(d), last = rt::DaysInMonth(y, m);
  return rt::MakeDate(y, m, day < last ? day : last);
}

rt::Date BOM(const rt::Value& date) {
  rt::Date d = DateOf(date);
  if (d.empty()) return {};
  return rt::MakeDate(rt::Year(d), rt::Month(d), 1);
}

rt::Date EOM(const rt::Value& date) {
  rt::Date d = DateOf(date);
  if (d.empty()) return {};
  int y = rt::Year(d), m = rt::Month(d);
  return rt::MakeDate(y, m, rt::DaysInMonth(y, m));
}

rt::Date BOQ(const rt::Value& date) {
  rt::Date d = DateOf(date);
  if (d.empty()) return {};
  // Month 8 gives (7/3)*3+1 = 7, so 1 July.
  return rt::MakeDate(rt::Year(d), (rt::Month(d) - 1) / 3 * 3 + 1, 1);
}

rt::Date EOQ(const rt::Value& date) {
  rt::Date d = DateOf(date);
  if (d.empty()) return {};
  // Month 8 gives month 9, which ends on day 30.
  int y = rt::Year(d), m = (rt::Month(d) - 1) / 3 * 3 + 3;
  return rt::MakeDate(y, m, rt::DaysInMonth(y, m));
}

std::string DenMesGod(const rt::Value& date) {
  rt::Date d = DateOf(date);
  if (d.empty()) return {};
  return std::string(" от \"") + rt::PadL(std::to_string(rt::Day(d)), 2) + "\"" +
         kPhrase[rt::Month(d) - 1] + std::to_string(rt::Year(d)) + " г.";
}

std::string RusCmonth(rt::Date date, bool genitive) {
  int m = rt::Month(date);
  if (m < 1 || m > 12) return {};
  return genitive ? kGenitive[m - 1] : kNominative[m - 1];
}

std::string RusCDoW(const rt::Value& date) {
  int w = rt::DoW(DateOf(date));
  // Any value outside 1..7 gives empty text.
  if (w < 1 || w > 7) return {};
  return kWeekday[w - 1];
}

std::string RusNToCMonth(const rt::Value& month) {
  if (!month.IsNumber()) return {};
  double n = month.AsNumber();
  // Fractions and values outside 1..12 give empty text, so 2.5 is empty.
  if (n != std::trunc(n) || n < 1 || n > 12) return {};
  return kNominative[static_cast<int>(n) - 1];
}
