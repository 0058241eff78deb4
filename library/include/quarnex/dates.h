#pragma once
// Date functions and Russian date words. Every function answers the empty date (or "") for
// an empty date or a value that is not a date.
#include <string>

#include "quarnex/api.h"
#include "rt/value.h"

extern "C" {
// The date moved by whole months (a number, may be 0 or negative; a fraction is dropped):
// the same day of the new month, or its last day when the month is shorter. The empty date
// when the result would leave the years 1 to 9999.
QX_API rt::Date AddMonth(const rt::Value& date, const rt::Value& months);
// First and last day of the date's month and calendar quarter.
QX_API rt::Date BOM(const rt::Value& date);
QX_API rt::Date EOM(const rt::Value& date);
QX_API rt::Date BOQ(const rt::Value& date);
QX_API rt::Date EOQ(const rt::Value& date);
// « от " 5" марта 2024 г.»: the date as a Russian document phrase.
QX_API std::string DenMesGod(const rt::Value& date);
// The month's name, nominative ("Сентябрь") or genitive ("Сентября").
QX_API std::string RusCmonth(rt::Date date, bool genitive = false);
// The weekday's name ("Воскресенье" ... "Суббота").
QX_API std::string RusCDoW(const rt::Value& date);
// The nominative name of month 1 to 12; "" for anything else.
QX_API std::string RusNToCMonth(const rt::Value& month);
}
