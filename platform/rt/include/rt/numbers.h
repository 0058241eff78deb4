#pragma once
// Numbers of the run time: reading, rounding and writing them as text, and numeric pictures.
// Rounding is decimal half-up (away from zero) on the shortest decimal form of the double, so
// 2.675 rounds to 2.68 and 1.005 to 1.01, as the number was written.
#include <cstdint>
#include <string>
#include <string_view>

#include "rt/api.h"
#include "rt/value.h"

namespace rt {

// The leading number of a text: blanks skipped, an optional sign, digits with "." as the
// point. 0 when the text does not start with a number.
RT_API double Val(std::string_view s);

// n rounded half-up to that many decimals (a negative count rounds to tens, hundreds, ...).
RT_API double Round(double n, int decimals);

// Number to text, right-aligned:
// - Str(n): an integer in 10 characters; a float (or any number while SetFixed is on) with
//   SetDecimals decimals in 10 + 1 + decimals characters;
// - Str(n, width): no decimals;
// - Str(n, width, decimals).
// A number that does not fit shows width "*". A width below 1 counts as omitted; a value
// that is not a number gives "".
RT_API std::string Str(const Value& n);
RT_API std::string Str(const Value& n, int64_t width);
RT_API std::string Str(const Value& n, int64_t width, int decimals);
// Str with the leading blanks as zeros and a minus sign in front ("-005").
RT_API std::string StrZero(const Value& n, int64_t width, int decimals = 0);

// A number formatted under a numeric picture, right-aligned in the picture's positions:
// "9" and "#" take digits; the first "." is the decimal point, shown as the current decimal
// separator; "," shows the current thousands separator between digits and a blank left of
// the first digit; a minus sign stands right before the first digit; every other character
// is copied. A number that does not fit shows "*" in every digit and "," position.
// An empty picture gives Str(n).
RT_API std::string Transform(const Value& n, std::string_view picture);

// Reads a text formatted under a numeric picture back into a number: the digits before the
// current decimal separator make the whole part, the digits after it the decimals, other
// characters (thousands separators, blanks, literals) are skipped, a "-" anywhere makes the
// number negative. A picture without "." reads only whole numbers (a separator is skipped).
RT_API double UnTransform(std::string_view text, std::string_view picture);

}  // namespace rt
