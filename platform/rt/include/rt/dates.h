#pragma once
// Dates of the run time: a Julian day number, 0 the empty date. Valid dates lie in the years
// 1 to 9999 of the Gregorian calendar; whatever would leave that range gives the empty date.
// Every function takes the empty date and answers empty (0, "", blanks) for it.
#include <cstdint>
#include <string>
#include <string_view>

#include "rt/api.h"
#include "rt/value.h"

namespace rt {

// Julian day number of a Gregorian date (no checks; for valid dates it is > 0).
RT_API int32_t JulianDay(int year, int month, int day);

RT_API bool IsLeapYear(int year);
RT_API int DaysInMonth(int year, int month);  // 0 for a month outside 1..12

// The date of year, month and day; the empty date when there is no such day.
RT_API Date MakeDate(int year, int month, int day);
RT_API int Year(Date d);
RT_API int Month(Date d);
RT_API int Day(Date d);
// Day of the week, 1 = Sunday ... 7 = Saturday.
RT_API int DoW(Date d);

// Date plus or minus days.
RT_API Date AddDays(Date d, int64_t days);
inline Date operator+(Date d, int64_t days) { return AddDays(d, days); }
inline Date operator-(Date d, int64_t days) { return AddDays(d, -days); }

// A two-digit year placed into the hundred years epoch .. epoch + 99 of the current setting.
RT_API int CenturyYear(int twoDigitYear);

// Text to date under the current date format (GetDateFormat): the numbers of the text, in
// the order of the format's day, month and year, separated by anything that is not a digit.
// A year of one or two digits falls into the epoch's hundred years. A blank text, missing
// parts or a day that does not exist give the empty date.
RT_API Date CToD(std::string_view text);
// Date to text under the current format; the empty date shows the format's separators with
// blanks ("  .  .  ").
RT_API std::string DToC(Date d);
// "YYYYMMDD"; eight blanks for the empty date.
RT_API std::string DToS(Date d);
// From "YYYYMMDD"; the empty date for anything else.
RT_API Date SToD(std::string_view text);

// Today's date by the clock of the test seams.
RT_API Date Today();

}  // namespace rt
