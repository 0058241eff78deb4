/*
 * Exported date helpers that forward to the calendar's month arithmetic and the runtime's
 * leap-year test, widening or narrowing the argument types on the way.
 */
#include "quarnex/monthdates.h"

#include "controls/calendar/month.h"
#include "rt/dates.h"

rt::Date FirstDayofMonth(rt::Date date) { return qx::calendar::FirstOfMonth(date); }

rt::Date LastDayofMonth(rt::Date date) { return qx::calendar::LastOfMonth(date); }

rt::Date DateDec(rt::Date date, uint16_t n) { return qx::calendar::DaysBefore(date, n); }

bool IsLeapYear(long year) { return rt::IsLeapYear(static_cast<int>(year)); }

int FirstDayOfWeek(rt::Date date) { return qx::calendar::FirstWeekdayOfMonth(date); }
