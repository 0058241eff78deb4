#pragma once
// Plain date functions that come with the month calendar. Each answers the empty date for the
// empty date.
#include <cstdint>

#include "quarnex/api.h"
#include "rt/value.h"

extern "C" {
// The first and the last day of the date's month.
QX_API rt::Date FirstDayofMonth(rt::Date date);
QX_API rt::Date LastDayofMonth(rt::Date date);
// The date n days earlier.
QX_API rt::Date DateDec(rt::Date date, uint16_t n);
// Gregorian: divisible by 4 and not by 100, or by 400.
QX_API bool IsLeapYear(long year);
// Weekday (1 Sunday ... 7 Saturday) of the first day of the date's month; 0 for the empty date.
QX_API int FirstDayOfWeek(rt::Date date);
}
