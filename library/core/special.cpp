/*
 * Checks whether a text has the shape of a date, a number or an arithmetic expression, each with a
 * table-driven state machine: a class function maps every character to a column, the current state
 * minus one picks the row, and an accept table judges the state reached. StrMas splits a text on a
 * one-character separator into an array of values of a requested type, using SkanNum and SkanDat
 * to decide whether a piece converts. Scan_Mas searches several arrays together for the first
 * position where each holds its given value.
 */
#include "quarnex/special.h"

#include "rt/dates.h"
#include "rt/numbers.h"
#include "rt/strings.h"

namespace {

// Date texts: classes blank, digit, "/", other. Error state 18.
constexpr int kDatError = 18;
// Rows are indexed by state minus one and columns by DatClass; entries are next states counted
// from 1, and the error state leads only to itself.
constexpr int kDatNext[18][4] = {
    {2, 2, 18, 18},   {3, 3, 4, 18},    {18, 18, 4, 18},  {5, 5, 18, 18},   {6, 6, 7, 18},
    {18, 18, 7, 18},  {8, 11, 18, 18},  {9, 12, 18, 18},  {10, 13, 18, 18}, {17, 17, 18, 18},
    {15, 12, 18, 18}, {16, 13, 18, 18}, {17, 17, 18, 18}, {15, 18, 18, 18}, {16, 18, 18, 18},
    {17, 18, 18, 18}, {18, 18, 18, 18}, {18, 18, 18, 18},
};
constexpr bool kDatAccept[18] = {false, false, false, false, false, false, true, true, true,
                                 true,  true,  true,  true,  true,  true,  true,  true, false};

int DatClass(char c) {
  if (c == ' ') return 0;
  if (c >= '0' && c <= '9') return 1;
  if (c == '/') return 2;
  return 3;
}

// Number texts: classes sign, "0", ".", "1"-"9", other. Error state 7.
constexpr int kNumError = 7;
constexpr int kNumNext[7][5] = {
    {2, 3, 7, 5, 7}, {7, 3, 7, 5, 7}, {7, 7, 4, 7, 7}, {7, 6, 7, 6, 7},
    {7, 5, 4, 5, 7}, {7, 6, 7, 6, 7}, {7, 7, 7, 7, 7},
};
constexpr bool kNumAccept[7] = {false, false, false, false, true, true, false};

int NumClass(char c) {
  if (c == '+' || c == '-') return 0;
  if (c == '0') return 1;
  if (c == '.') return 2;
  if (c >= '1' && c <= '9') return 3;
  return 4;
}

// Expressions: classes "0", ".", "1"-"9", operator, "(", ")", blank, other, "=". Error 7.
constexpr int kExprError = 7;
constexpr int kExprOther = 7;
constexpr int kExprNext[8][9] = {
    {2, 7, 4, 7, 6, 7, 1, 8, 7}, {7, 3, 7, 7, 7, 7, 7, 7, 7}, {3, 7, 3, 6, 7, 5, 7, 7, 7},
    {4, 3, 4, 6, 7, 5, 7, 7, 7}, {7, 7, 7, 6, 7, 5, 5, 7, 7}, {2, 7, 4, 7, 6, 7, 6, 5, 7},
    {7, 7, 7, 7, 7, 7, 7, 7, 7}, {7, 7, 7, 6, 7, 5, 5, 7, 6},
};
constexpr bool kExprAccept[8] = {true, false, true, true, true, false, false, true};

int ExprClass(char c) {
  switch (c) {
    case '0': return 0;
    case '.': return 1;
    case '+': case '-': case '*': case '/': return 3;
    case '(': return 4;
    case ')': return 5;
    case ' ': return 6;
    case '=': return 8;
    default: return c >= '1' && c <= '9' ? 2 : kExprOther;
  }
}

// A piece that fails SkanNum gives 0, never a partial number; values at or beyond 1e15 in size
// stay doubles even without a point.
rt::Value NumberOf(const std::string& piece) {
  if (!SkanNum(piece)) return rt::Value(0);
  double v = rt::Val(rt::AllTrim(piece));
  // A piece without a point reads as a whole number, as the run time's Val gives it.
  if (piece.find('.') == std::string::npos && v > -1e15 && v < 1e15)
    return rt::Value(static_cast<int64_t>(v));
  return rt::Value(v);
}

}  // namespace

// Blank text and "//" both pass as an empty date. A shape the table accepts that contains a digit
// must also convert through CToD to a non-empty date, while an accepted shape without digits
// passes as it is.
bool SkanDat(const std::string& text) {
  std::string t = rt::AllTrim(text);
  if (t.empty() || t == "//") return true;
  int state = 1;
  bool digit = false;
  for (char c : t) {
    int cls = DatClass(c);
    digit = digit || cls == 1;
    state = kDatNext[state - 1][cls];
    if (state == kDatError) break;
  }
  if (!kDatAccept[state - 1]) return false;
  return !digit || !rt::CToD(t).empty();
}

// Blank text counts as a number; the loop stops at the error state, which the accept table
// rejects.
bool SkanNum(const std::string& text) {
  std::string t = rt::AllTrim(text);
  if (t.empty()) return true;
  int state = 1;
  for (char c : t) {
    state = kNumNext[state - 1][NumClass(c)];
    if (state == kNumError) break;
  }
  return kNumAccept[state - 1];
}

// The code is optional: with a null pointer it goes to a local. Only the final parenthesis depth
// is checked, so it gives code 1 when the counts of "(" and ")" differ.
bool Skans(const std::string& text, int* code) {
  int dummy = 0;
  int& out = code ? *code : dummy;
  std::string t = rt::AllTrim(text);
  if (t.empty()) {
    out = 0;
    return true;
  }
  int state = 1, depth = 0;
  for (char c : t) {
    int cls = ExprClass(c);
    if (c == '(') ++depth;
    if (c == ')') --depth;
    state = kExprNext[state - 1][cls];
    if (state == kExprError) {
      // A character outside every class gives code 2, and any other refused transition gives code
      // 3.
      out = cls == kExprOther ? 2 : 3;
      return false;
    }
  }
  if (depth != 0) {
    out = 1;
    return false;
  }
  // Reaching the end with balanced parentheses sets code 3 whether or not the final state is
  // accepted.
  out = 3;
  return kExprAccept[state - 1];
}

// Only the separator's first character counts, and an empty separator or blank text gives an empty
// array. A type of "N" or "D" selects numbers or dates, and anything else gives strings. Blank
// pieces become that type's empty value, so "1,,2" with "," and "N" gives 1, 0, 2, and "1," gives
// 1, 0.
rt::ArrayRef StrMas(const std::string& text, const std::string& separator,
                    const rt::Value& type) {
  auto result = std::make_shared<rt::Array>();
  if (separator.empty()) return result;
  const char sep = separator[0];
  const std::string& ty = type.AsString();
  const char kind = ty == "N" ? 'N' : ty == "D" ? 'D' : 'C';
  auto add = [&](const std::string& piece) {
    if (rt::AllTrim(piece).empty()) {
      if (kind == 'N') result->push_back(rt::Value(0));
      else if (kind == 'D') result->push_back(rt::Value(rt::Date{}));
      else result->push_back(rt::Value(""));
    } else if (kind == 'N') {
      result->push_back(NumberOf(piece));
    } else if (kind == 'D') {
      result->push_back(rt::Value(SkanDat(piece) ? rt::CToD(piece) : rt::Date{}));
    } else {
      result->push_back(rt::Value(piece));
    }
  };
  std::string t = rt::AllTrim(text);
  if (t.empty()) return result;
  std::string piece;
  for (char c : t) {
    if (c == sep) {
      add(piece);
      piece.clear();
    } else {
      piece += c;
    }
  }
  // The last piece, or one more empty value after a closing separator.
  add(piece);
  return result;
}

// The arguments are two to four pairs of an array and a value. The result is the 1-based position
// of the first index where every array's element ExactlyEquals its value, or 0 when there is none
// or the arguments do not fit. The first array sets the length, and a shorter array fails at
// positions past its end.
size_t Scan_Mas(const rt::Array& args) {
  const size_t n = args.size();
  if ((n != 4 && n != 6 && n != 8) || !args[0].IsArray() || !args[0].AsArray()) return 0;
  const size_t len = args[0].AsArray()->size();
  for (size_t i = 0; i < len; ++i) {
    bool all = true;
    for (size_t k = 0; k < n && all; k += 2) {
      const rt::ArrayRef& a = args[k].AsArray();
      all = a && i < a->size() && (*a)[i].ExactlyEquals(args[k + 1]);
    }
    if (all) return i + 1;
  }
  return 0;
}
