/*
 * Gives the DBF layer its own Julian day arithmetic, fixed-width number text and parsing, and
 * byte-wise upper casing.
 */
#include "interim.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace rt::dbf::interim {

int32_t JulianDay(int y, int m, int d) {
  int a = (14 - m) / 12;
  int yy = y + 4800 - a;
  int mm = m + 12 * a - 3;
  return d + (153 * mm + 2) / 5 + 365 * yy + yy / 4 - yy / 100 + yy / 400 - 32045;
}

void CalendarDate(int32_t jd, int& y, int& m, int& d) {
  int64_t a = jd + 32044;
  int64_t b = (4 * a + 3) / 146097;
  int64_t c = a - 146097 * b / 4;
  int64_t dd = (4 * c + 3) / 1461;
  int64_t e = c - 1461 * dd / 4;
  int64_t mm = (5 * e + 2) / 153;
  d = static_cast<int>(e - (153 * mm + 2) / 5 + 1);
  m = static_cast<int>(mm + 3 - 12 * (mm / 10));
  y = static_cast<int>(100 * b + dd - 4800 + mm / 10);
}

std::optional<std::string> NumberText(double v, int len, int dec) {
  if (len <= 0 || !std::isfinite(v)) return std::nullopt;
  char buf[400];
  std::snprintf(buf, sizeof buf, "%.*f", dec, v);
  std::string s = buf;
  // A negative value that rounds to zero loses its sign. For example, -0.001 with 2 decimals
  // prints as -0.00, becomes 0.00, and with len 6 is returned as '  0.00'.
  if (s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
  if (static_cast<int>(s.size()) > len) return std::nullopt;
  return std::string(static_cast<size_t>(len) - s.size(), ' ') + s;
}

double TextNumber(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  std::string t;
  // Keeps one optional sign, then digits with at most one point. Parsing stops at the first other
  // character, and an empty result reads as 0.
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) t += s[i++];
  bool point = false;
  for (; i < s.size(); ++i) {
    char c = s[i];
    if (c >= '0' && c <= '9')
      t += c;
    else if (c == '.' && !point) {
      point = true;
      t += c;
    } else
      break;
  }
  return std::strtod(t.c_str(), nullptr);
}

std::string Upper(std::string_view s) {
  std::string r(s);
  for (char& ch : r) {
    unsigned char c = static_cast<unsigned char>(ch);
    // Besides ASCII letters, bytes from 0xE0 up move down by 0x20 and 0xB8 becomes 0xA8; all other
    // bytes stay unchanged.
    if (c >= 'a' && c <= 'z')
      c = static_cast<unsigned char>(c - 'a' + 'A');
    else if (c >= 0xE0)
      c = static_cast<unsigned char>(c - 0x20);
    else if (c == 0xB8)
      c = 0xA8;
    ch = static_cast<char>(c);
  }
  return r;
}

}  // namespace rt::dbf::interim
