#pragma once
// Conversions the DBF layer needs until the run time's string, number and date functions are
// in place. TO BE REPLACED by rt/strings.h, rt/numbers.h and rt/dates.h; nothing else may use
// these.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rt::dbf::interim {

int32_t JulianDay(int y, int m, int d);
void CalendarDate(int32_t jd, int& y, int& m, int& d);
// A number right-aligned in len characters with dec decimals; nullopt when it does not fit.
std::optional<std::string> NumberText(double v, int len, int dec);
// The leading number of a text (blanks skipped; 0 when there is none).
double TextNumber(std::string_view s);
std::string Upper(std::string_view s);

}  // namespace rt::dbf::interim
