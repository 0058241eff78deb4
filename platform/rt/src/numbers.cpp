#include "rt/numbers.h"

#include <charconv>
#include <cmath>

#include "rt/settings.h"
#include "rt/strings.h"

namespace rt {
namespace {

// Beyond this many decimals every double's digits are exhausted.
constexpr int kMaxDecimals = 400;

// A non-negative decimal number as digits with the point after `point` of them.
struct Decimal {
  bool negative = false;
  std::string digits;  // at least one digit
  int64_t point = 1;   // count of whole digits (>= 1)
};

// The shortest decimal form that reads back as exactly this double.
Decimal ToDecimal(double n) {
  Decimal d;
  d.negative = std::signbit(n);
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(n), std::chars_format::scientific);
  std::string_view t(buf, static_cast<size_t>(res.ptr - buf));  // "d.ddde+xx"
  size_t e = t.find('e');
  std::string mant;
  for (char c : t.substr(0, e)) {
    if (c != '.') mant += c;
  }
  int exp = 0;
  std::from_chars(t.data() + e + (t[e + 1] == '+' ? 2 : 1), t.data() + t.size(), exp);
  // value = m1.m2m3... x 10^exp
  if (exp >= 0) {
    if (mant.size() < static_cast<size_t>(exp) + 1) mant.append(exp + 1 - mant.size(), '0');
    d.digits = mant;
    d.point = exp + 1;
  } else {
    d.digits = std::string(static_cast<size_t>(-exp), '0') + mant;  // leading "0" is the whole part
    d.point = 1;
  }
  return d;
}

// Rounds half-up to `decimals` places (negative: left of the point). The result has exactly
// max(decimals, 0) fraction digits and no needless leading zeros in the whole part.
Decimal RoundDecimal(Decimal d, int decimals) {
  int64_t keep = d.point + decimals;  // digits kept from the left
  if (keep < 0) {
    d.digits = '0';
    d.point = 1;
  } else {
    bool up = static_cast<size_t>(keep) < d.digits.size() && d.digits[keep] >= '5';
    if (static_cast<size_t>(keep) < d.digits.size()) d.digits.resize(static_cast<size_t>(keep));
    else d.digits.append(static_cast<size_t>(keep) - d.digits.size(), '0');
    if (up) {
      int64_t i = keep - 1;
      for (; i >= 0 && d.digits[i] == '9'; --i) d.digits[i] = '0';
      if (i >= 0) {
        ++d.digits[i];
      } else {
        d.digits.insert(d.digits.begin(), '1');
        ++d.point;
      }
    }
    if (decimals < 0) d.digits.append(static_cast<size_t>(-decimals), '0');
    if (d.digits.empty()) {
      d.digits = '0';
      d.point = 1;
    }
  }
  // Whole part without leading zeros, but at least one digit.
  while (d.point > 1 && d.digits[0] == '0') {
    d.digits.erase(0, 1);
    --d.point;
  }
  if (d.point < 1) {
    d.digits.insert(0, static_cast<size_t>(1 - d.point), '0');
    d.point = 1;
  }
  if (d.digits.find_first_not_of('0') == std::string::npos) d.negative = false;
  return d;
}

std::string WholePart(const Decimal& d) { return d.digits.substr(0, static_cast<size_t>(d.point)); }
std::string Fraction(const Decimal& d) { return d.digits.substr(static_cast<size_t>(d.point)); }

// "-123.45" (the point only with decimals); empty for a value that is not finite.
std::string FixedText(double n, int decimals) {
  if (!std::isfinite(n)) return {};
  if (decimals > kMaxDecimals) decimals = kMaxDecimals;
  Decimal d = RoundDecimal(ToDecimal(n), decimals);
  std::string s = d.negative ? "-" : "";
  s += WholePart(d);
  if (decimals > 0) s += '.' + Fraction(d);
  return s;
}

std::string Fit(const std::string& text, int64_t width) {
  if (text.empty() || static_cast<int64_t>(text.size()) > width)
    return std::string(static_cast<size_t>(width), '*');
  return PadL(text, width);
}

bool IsDigitPos(char c) { return c == '9' || c == '#'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The number of sign, whole digits and fraction digits (either may be empty).
double Compose(bool negative, const std::string& whole, const std::string& frac) {
  std::string t = (whole.empty() ? "0" : whole) + (frac.empty() ? "" : "." + frac);
  double v = 0;
  std::from_chars(t.data(), t.data() + t.size(), v);
  if (v == 0) return 0.0;
  return negative ? -v : v;
}

}  // namespace

double Val(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
  std::string whole, frac;
  while (i < s.size() && IsDigit(s[i])) whole += s[i++];
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && IsDigit(s[i])) frac += s[i++];
  }
  return Compose(negative, whole, frac);
}

double Round(double n, int decimals) {
  // A double has no decimal digits this far right of the point: nothing to round.
  if (!std::isfinite(n) || decimals > kMaxDecimals) return n;
  Decimal d = RoundDecimal(ToDecimal(n), decimals);
  std::string s = d.digits;
  if (static_cast<size_t>(d.point) < s.size()) s.insert(static_cast<size_t>(d.point), 1, '.');
  double v = 0;
  std::from_chars(s.data(), s.data() + s.size(), v);
  if (v == 0) return 0.0;
  return d.negative ? -v : v;
}

std::string Str(const Value& n) {
  if (!n.IsNumber()) return {};
  if (n.IsInteger() && !GetFixed()) return Str(n, 10, 0);
  int dec = GetDecimals();
  return Str(n, 10 + (dec > 0 ? dec + 1 : 0), dec);
}
std::string Str(const Value& n, int64_t width) {
  if (width < 1) return Str(n);
  return Str(n, width, 0);
}
std::string Str(const Value& n, int64_t width, int decimals) {
  if (!n.IsNumber()) return {};
  if (decimals < 0) decimals = 0;
  if (width < 1) width = 10 + (decimals > 0 ? decimals + 1 : 0);
  return Fit(FixedText(n.AsNumber(), decimals), width);
}

std::string StrZero(const Value& n, int64_t width, int decimals) {
  std::string s = Str(n, width, decimals);
  if (s.empty() || s.find('*') != std::string::npos) return s;
  size_t m = s.find('-');
  if (m == std::string::npos) {
    for (char& c : s) {
      if (c != ' ') break;
      c = '0';
    }
    return s;
  }
  return '-' + PadL(AllTrim(s.substr(m + 1)), static_cast<int64_t>(s.size()) - 1, '0');
}

std::string Transform(const Value& n, std::string_view picture) {
  if (!n.IsNumber()) return {};
  if (picture.empty()) return Str(n);
  size_t pointAt = picture.find('.');
  int decimals = 0;
  if (pointAt != std::string_view::npos) {
    for (size_t i = pointAt + 1; i < picture.size(); ++i) decimals += IsDigitPos(picture[i]);
  }
  const size_t wholeEnd = pointAt == std::string_view::npos ? picture.size() : pointAt;

  std::string out(picture);
  auto overflow = [&] {
    for (size_t i = 0; i < out.size(); ++i) {
      if (IsDigitPos(picture[i]) || (i < wholeEnd && picture[i] == ',')) out[i] = '*';
      else if (i == pointAt) out[i] = GetDecimalSep();
    }
    return out;
  };
  double v = n.AsNumber();
  if (!std::isfinite(v)) return overflow();
  Decimal d = RoundDecimal(ToDecimal(v), decimals);
  std::string whole = WholePart(d), frac = Fraction(d);

  // Fraction positions from the left.
  size_t fi = 0;
  for (size_t i = wholeEnd; i < picture.size(); ++i) {
    if (i == pointAt) out[i] = GetDecimalSep();
    else if (IsDigitPos(picture[i])) out[i] = frac[fi++];
  }

  // Whole positions from the right: digits, then the sign, then blanks.
  size_t slots = 0;
  for (size_t i = 0; i < wholeEnd; ++i) slots += IsDigitPos(picture[i]);
  if (whole == "0" && slots < 1u + d.negative) whole.clear();  // ".50" when there is no room
  if (whole.size() > slots) return overflow();
  size_t wi = whole.size();
  bool signDone = !d.negative;
  for (size_t k = wholeEnd; k-- > 0;) {
    char p = picture[k];
    if (IsDigitPos(p)) {
      if (wi > 0) out[k] = whole[--wi];
      else if (!signDone) out[k] = '-', signDone = true;
      else out[k] = ' ';
    } else if (p == ',') {
      if (wi > 0) out[k] = GetThousandSep();
      else if (!signDone) out[k] = '-', signDone = true;
      else out[k] = ' ';
    }
  }
  if (!signDone) return overflow();
  return out;
}

double UnTransform(std::string_view text, std::string_view picture) {
  const bool decimals = picture.empty() || picture.find('.') != std::string_view::npos;
  const char sep = GetDecimalSep();
  std::string whole, frac;
  bool negative = false, inFrac = false;
  for (char c : text) {
    if (IsDigit(c)) (inFrac ? frac : whole) += c;
    else if (c == '-') negative = true;
    else if (c == sep && decimals) inFrac = true;
  }
  return Compose(negative, whole, frac);
}

}  // namespace rt
