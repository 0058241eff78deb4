/*
 * Provides single-byte string helpers in a 1-based indexing style. Case mapping uses two 256-entry
 * tables built once on first use for the Windows-1251 code page. Only the space character counts
 * as blank for trimming. Searches return a 1-based position, or 0 when nothing is found.
 * Out-of-range starts, counts and widths are clamped or give an empty result rather than failing,
 * so callers can pass any int64 values.
 */
#include "rt/strings.h"

#include <array>

namespace rt {
namespace {

// Upper/lower case pairs of Windows-1251 outside the two contiguous ranges (A-Z/a-z and
// А-Я/а-я): Ђђ Ѓѓ Љљ Њњ Ќќ Ћћ Џџ Ўў Јј Ґґ Ёё Єє Її Іі Ѕѕ.
constexpr unsigned char kPairs[][2] = {
    {0x80, 0x90}, {0x81, 0x83}, {0x8A, 0x9A}, {0x8C, 0x9C}, {0x8D, 0x9D},
    {0x8E, 0x9E}, {0x8F, 0x9F}, {0xA1, 0xA2}, {0xA3, 0xBC}, {0xA5, 0xB4},
    {0xA8, 0xB8}, {0xAA, 0xBA}, {0xAF, 0xBF}, {0xB2, 0xB3}, {0xBD, 0xBE},
};

// Built in layers: every byte maps to itself, then a-z pairs with A-Z, then 0xE0-0xFF pairs with
// the 32 bytes below. The explicit pairs come last and override any earlier entry.
struct CaseTables {
  std::array<unsigned char, 256> upper{}, lower{};
  CaseTables() {
    for (int c = 0; c < 256; ++c) upper[c] = lower[c] = static_cast<unsigned char>(c);
    for (int c = 'a'; c <= 'z'; ++c) {
      upper[c] = static_cast<unsigned char>(c - 32);
      lower[c - 32] = static_cast<unsigned char>(c);
    }
    for (int c = 0xE0; c <= 0xFF; ++c) {
      upper[c] = static_cast<unsigned char>(c - 32);
      lower[c - 32] = static_cast<unsigned char>(c);
    }
    for (const auto& p : kPairs) {
      // In each kPairs entry the first byte is the upper-case form and the second is the
      // lower-case form.
      upper[p[1]] = p[0];
      lower[p[0]] = p[1];
    }
  }
};

// The function-local static is built once, on first use, and C++11 makes that first construction
// thread-safe.
const CaseTables& Case() {
  static const CaseTables t;
  return t;
}

}  // namespace

char UpperChar(char c) {
  return static_cast<char>(Case().upper[static_cast<unsigned char>(c)]);
}
char LowerChar(char c) {
  return static_cast<char>(Case().lower[static_cast<unsigned char>(c)]);
}

std::string Upper(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = UpperChar(c);
  return r;
}
std::string Lower(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = LowerChar(c);
  return r;
}

std::string LTrim(std::string_view s) {
  // Only ' ' is trimmed; tabs and other blanks stay.
  size_t b = s.find_first_not_of(' ');
  return b == std::string_view::npos ? std::string() : std::string(s.substr(b));
}
std::string RTrim(std::string_view s) {
  size_t e = s.find_last_not_of(' ');
  return e == std::string_view::npos ? std::string() : std::string(s.substr(0, e + 1));
}
std::string AllTrim(std::string_view s) {
  size_t b = s.find_first_not_of(' ');
  if (b == std::string_view::npos) return {};
  size_t e = s.find_last_not_of(' ');
  return std::string(s.substr(b, e - b + 1));
}

std::string PadL(std::string_view s, int64_t width, char fill) {
  if (width <= 0) return {};
  size_t w = static_cast<size_t>(width);
  // Text longer than width is cut to its leftmost width bytes, as in PadR and PadC; PadL("abc", 5,
  // '0') gives "00abc".
  if (s.size() >= w) return std::string(s.substr(0, w));
  return std::string(w - s.size(), fill) + std::string(s);
}
std::string PadR(std::string_view s, int64_t width, char fill) {
  if (width <= 0) return {};
  size_t w = static_cast<size_t>(width);
  if (s.size() >= w) return std::string(s.substr(0, w));
  return std::string(s) + std::string(w - s.size(), fill);
}
std::string PadC(std::string_view s, int64_t width, char fill) {
  if (width <= 0) return {};
  size_t w = static_cast<size_t>(width);
  if (s.size() >= w) return std::string(s.substr(0, w));
  // An odd amount of padding puts the extra fill on the right: "ab" at width 5 gives " ab  ".
  size_t left = (w - s.size()) / 2;
  return std::string(left, fill) + std::string(s) + std::string(w - s.size() - left, fill);
}

std::string SubStr(std::string_view s, int64_t start) {
  // A count one past the length always reaches the end of s.
  return SubStr(s, start, static_cast<int64_t>(s.size()) + 1);
}
std::string SubStr(std::string_view s, int64_t start, int64_t count) {
  const int64_t n = static_cast<int64_t>(s.size());
  int64_t from;  // 0-based
  // A negative start counts from the end: -2 on "hello" gives from 3, so the result is "lo". A
  // start of 0 acts like 1.
  if (start < 0) {
    from = n + start;
    if (from < 0) from = 0;
  } else {
    from = start == 0 ? 0 : start - 1;
  }
  // A start past the end or a non-positive count yields an empty string.
  if (from >= n || count <= 0) return {};
  int64_t take = count < n - from ? count : n - from;
  return std::string(s.substr(static_cast<size_t>(from), static_cast<size_t>(take)));
}
std::string Left(std::string_view s, int64_t count) {
  if (count <= 0) return {};
  return std::string(s.substr(0, static_cast<size_t>(count)));
}
std::string Right(std::string_view s, int64_t count) {
  if (count <= 0) return {};
  size_t c = static_cast<size_t>(count) < s.size() ? static_cast<size_t>(count) : s.size();
  return std::string(s.substr(s.size() - c));
}

size_t At(std::string_view needle, std::string_view s) {
  if (needle.empty()) return 0;
  size_t p = s.find(needle);
  // Converts to 1-based: "lo" in "hello" gives 4. An empty needle also gives 0.
  return p == std::string_view::npos ? 0 : p + 1;
}
size_t RAt(std::string_view needle, std::string_view s) {
  // A needle longer than s is rejected before searching and gives 0.
  if (needle.empty() || needle.size() > s.size()) return 0;
  size_t p = s.rfind(needle);
  return p == std::string_view::npos ? 0 : p + 1;
}

std::string StrTran(std::string_view s, std::string_view search, std::string_view replace,
                    int64_t first, int64_t count) {
  // first is the 1-based occurrence where replacing begins, and a negative count means all later
  // occurrences. Matches are found left to right without overlapping.
  if (search.empty() || count == 0) return std::string(s);
  if (first < 1) first = 1;
  std::string r;
  r.reserve(s.size());
  int64_t seen = 0, done = 0;
  size_t pos = 0;
  for (;;) {
    size_t p = s.find(search, pos);
    if (p == std::string_view::npos) break;
    ++seen;
    // StrTran("a-a-a", "a", "b", 2, 1): the first "a" is copied, the second is replaced, then the
    // loop stops and "-a" is appended, giving "a-b-a".
    if (seen >= first && (count < 0 || done < count)) {
      r.append(s.substr(pos, p - pos));
      r.append(replace);
      ++done;
    } else {
      r.append(s.substr(pos, p - pos + search.size()));
    }
    pos = p + search.size();
    // Once count replacements are done, the scan stops and the rest of s is appended unchanged.
    if (count >= 0 && done >= count) break;
  }
  r.append(s.substr(pos));
  return r;
}

std::string Stuff(std::string_view s, int64_t start, int64_t count, std::string_view ins) {
  const int64_t n = static_cast<int64_t>(s.size());
  // start is clamped to 1..n+1 and count to what remains; Stuff("abcdef", 2, 3, "XY") gives "a" +
  // "XY" + "ef" = "aXYef".
  int64_t from = start < 1 ? 0 : (start - 1 > n ? n : start - 1);
  int64_t del = count < 0 ? 0 : (count > n - from ? n - from : count);
  std::string r(s.substr(0, static_cast<size_t>(from)));
  r.append(ins);
  r.append(s.substr(static_cast<size_t>(from + del)));
  return r;
}

std::string Replicate(std::string_view s, int64_t times) {
  std::string r;
  // A non-positive count or an empty s returns empty before the size product is reserved.
  if (times <= 0 || s.empty()) return r;
  r.reserve(s.size() * static_cast<size_t>(times));
  for (int64_t i = 0; i < times; ++i) r.append(s);
  return r;
}
std::string Space(int64_t n) { return n <= 0 ? std::string() : std::string(static_cast<size_t>(n), ' '); }

std::string Chr(int64_t code) {
  // Codes wrap modulo 256, negatives included: -1 gives byte 255 and 300 gives byte 44.
  int64_t c = code % 256;
  if (c < 0) c += 256;
  return std::string(1, static_cast<char>(static_cast<unsigned char>(c)));
}
// An empty string gives 0; other bytes are read as unsigned, 0-255.
int Asc(std::string_view s) { return s.empty() ? 0 : static_cast<unsigned char>(s[0]); }

}  // namespace rt
