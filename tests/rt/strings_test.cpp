/*
 * Tests of single-byte text routines for code page 1251: case mapping, trimming, padding,
 * substrings, search, editing, character codes, and conversion to and from code page 866. The case
 * tables and code-page tables are checked byte by byte against Windows' own UTF-16 conversions,
 * via CharUpperBuffW/CharLowerBuffW and MultiByteToWideChar/WideCharToMultiByte. The other tests
 * use fixed rows with 1-based positions and out-of-range, negative and extreme arguments, which
 * the routines must clamp rather than fail on.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <climits>

#include "rt/codepage.h"
#include "rt/strings.h"

namespace {

// Takes an int so loops can pass every value 0 to 255, including NUL and bytes above 127, as a
// one-byte string.
std::string Byte(int c) { return std::string(1, static_cast<char>(c)); }

// What Windows' own tables say a 1251 byte maps to under a UTF-16 case function, or -1 when
// the mapped character has no 1251 byte.
int SystemCase(int c, bool upper) {
  std::wstring w = rt::ToWide(Byte(c));
  if (upper) CharUpperBuffW(w.data(), static_cast<DWORD>(w.size()));
  else CharLowerBuffW(w.data(), static_cast<DWORD>(w.size()));
  std::string back = rt::FromWide(w);
  // Converting back must give one byte that reproduces the same UTF-16, which rejects characters
  // FromWide could only approximate or not represent.
  if (back.size() != 1 || rt::ToWide(back) != w) return -1;
  return static_cast<unsigned char>(back[0]);
}

}  // namespace

TEST(Case, EveryByteAgreesWithTheSystemTables) {
  for (int c = 0; c < 256; ++c) {
    for (bool upper : {true, false}) {
      int expected = SystemCase(c, upper);
      // A character whose case partner has no 1251 byte must be left unchanged by
      // UpperChar/LowerChar.
      if (expected < 0) expected = c;  // no 1251 counterpart: unchanged
      int got = static_cast<unsigned char>(upper ? rt::UpperChar(static_cast<char>(c))
                                                 : rt::LowerChar(static_cast<char>(c)));
      EXPECT_EQ(got, expected) << (upper ? "upper " : "lower ") << std::hex << c;
    }
  }
}

TEST(Case, RussianAndBelarusianLetters) {
  struct Case {
    const char *text, *upper, *lower;
  } cases[] = {
      {"пРИВЕТ мир", "ПРИВЕТ МИР", "привет мир"},
      {"ёлка Ёж", "ЁЛКА ЁЖ", "ёлка ёж"},
      {"Ўсё і ўсе", "ЎСЁ І ЎСЕ", "ўсё і ўсе"},
      {"Яя Аа Zz 09 №", "ЯЯ АА ZZ 09 №", "яя аа zz 09 №"},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(rt::Upper(c.text), c.upper) << c.text;
    EXPECT_EQ(rt::Lower(c.text), c.lower) << c.text;
  }
}

// Only spaces are trimmed; a tab counts as text, as the "\tx " row shows.
TEST(Trim, BlanksOnly) {
  struct Case {
    const char *s, *all, *left, *right;
  } cases[] = {
      {"  a b  ", "a b", "a b  ", "  a b"},
      {"", "", "", ""},
      {"   ", "", "", ""},
      {"\tx ", "\tx", "\tx ", "\tx"},
      {"x", "x", "x", "x"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(rt::AllTrim(c.s), c.all) << '"' << c.s << '"';
    EXPECT_EQ(rt::LTrim(c.s), c.left) << '"' << c.s << '"';
    EXPECT_EQ(rt::RTrim(c.s), c.right) << '"' << c.s << '"';
  }
}

// Longer texts are cut to the width from the left, a width of zero or less gives an empty result,
// and PadC puts the odd extra fill on the right (" ab  ").
TEST(Pad, WidthsFillsAndLongerTexts) {
  struct Case {
    const char* s;
    int64_t width;
    char fill;
    const char *l, *r, *c;
  } cases[] = {
      {"ab", 5, ' ', "   ab", "ab   ", " ab  "},
      {"ab", 6, '*', "****ab", "ab****", "**ab**"},
      {"abcdef", 3, ' ', "abc", "abc", "abc"},
      {"ab", 2, ' ', "ab", "ab", "ab"},
      {"ab", 0, ' ', "", "", ""},
      {"ab", -4, ' ', "", "", ""},
      {"", 3, ' ', "   ", "   ", "   "},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(rt::PadL(c.s, c.width, c.fill), c.l) << c.s << " " << c.width;
    EXPECT_EQ(rt::PadR(c.s, c.width, c.fill), c.r) << c.s << " " << c.width;
    EXPECT_EQ(rt::PadC(c.s, c.width, c.fill), c.c) << c.s << " " << c.width;
  }
}

// Positions are 1-based, and start 0 acts as 1. A negative start counts from the end (-1 is the
// last character), and a start before the beginning clamps to it (-6,2 gives "ab"). The LLONG rows
// require this clamping not to overflow.
TEST(SubStr, ClampedAtEveryEdge) {
  struct Case {
    int64_t start, count;
    const char* expected;
  } cases[] = {
      {1, 2, "ab"},       {2, 100, "bcde"},   {5, 1, "e"},          {6, 1, ""},
      {0, 2, "ab"},       {-1, 1, "e"},       {-2, 5, "de"},        {-5, 2, "ab"},
      {-6, 2, "ab"},      {-100, 3, "abc"},   {3, 0, ""},           {3, -1, ""},
      {LLONG_MAX, 1, ""}, {LLONG_MIN, 2, "ab"}, {1, LLONG_MAX, "abcde"}, {2, LLONG_MIN, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(rt::SubStr("abcde", c.start, c.count), c.expected) << c.start << "," << c.count;
  // Without a count, the substring runs to the end.
  EXPECT_EQ(rt::SubStr("abcde", 3), "cde");
  EXPECT_EQ(rt::SubStr("abcde", -2), "de");
  EXPECT_EQ(rt::SubStr("abcde", 9), "");
  EXPECT_EQ(rt::SubStr("", 1, 1), "");

  struct Side {
    int64_t n;
    const char *left, *right;
  } sides[] = {{2, "ab", "de"}, {0, "", ""}, {-1, "", ""}, {9, "abcde", "abcde"},
               {LLONG_MAX, "abcde", "abcde"}, {LLONG_MIN, "", ""}};
  // Left and Right clamp n to 0 through the length, including at LLONG_MAX and LLONG_MIN.
  for (const auto& s : sides) {
    EXPECT_EQ(rt::Left("abcde", s.n), s.left) << s.n;
    EXPECT_EQ(rt::Right("abcde", s.n), s.right) << s.n;
  }
}

TEST(Search, AtAndRAt) {
  struct Case {
    const char *needle, *hay;
    size_t at, rat;
  } cases[] = {
      {"b", "abcabc", 2, 5}, {"bc", "abcabc", 2, 5}, {"x", "abc", 0, 0},
      {"", "abc", 0, 0},     {"abcd", "abc", 0, 0},  {"abc", "abc", 1, 1},
      {"a", "", 0, 0},       {"ё", "ееёё", 3, 4},
  };
  // At and RAt give the 1-based position of the first and last match, and 0 when there is no
  // match, the needle is empty or it is longer than the text.
  for (const auto& c : cases) {
    EXPECT_EQ(rt::At(c.needle, c.hay), c.at) << c.needle << " in " << c.hay;
    EXPECT_EQ(rt::RAt(c.needle, c.hay), c.rat) << c.needle << " in " << c.hay;
  }
}

TEST(Edit, StrTranStuffReplicateSpace) {
  struct Tran {
    const char *s, *search, *repl;
    int64_t first, count;
    const char* expected;
  } trans[] = {
      {"a-b-c", "-", "+", 1, -1, "a+b+c"},  {"a-b-c", "-", "", 1, -1, "abc"},
      {"a-b-c-d", "-", "+", 2, -1, "a-b+c+d"}, {"a-b-c-d", "-", "+", 1, 2, "a+b+c-d"},
      {"a-b-c-d", "-", "+", 2, 1, "a-b+c-d"},  {"a-b", "", "+", 1, -1, "a-b"},
      {"aaa", "aa", "b", 1, -1, "ba"},         {"abc", "x", "y", 1, -1, "abc"},
      {"a-b", "-", "+", 0, -1, "a+b"},         {"a-b", "-", "+", 5, -1, "a-b"},
      {"a-b", "-", "+", 1, 0, "a-b"},
  };
  // first picks the occurrence where replacing starts, and count -1 means all. Matches do not
  // overlap, so "aaa" with "aa" gives "ba", and first 0 acts as 1.
  for (const auto& t : trans)
    EXPECT_EQ(rt::StrTran(t.s, t.search, t.repl, t.first, t.count), t.expected) << t.s;

  struct StuffCase {
    int64_t start, count;
    const char *ins, *expected;
  } stuffs[] = {
      {3, 2, "XY", "abXYef"}, {3, 0, "XY", "abXYcdef"}, {3, 100, "X", "abX"},
      {7, 1, "X", "abcdefX"}, {100, 1, "X", "abcdefX"}, {0, 1, "X", "Xbcdef"},
      {-5, 1, "X", "Xbcdef"}, {2, -3, "X", "aXbcdef"},  {1, 6, "", ""},
  };
  // count characters from start are replaced by the insert. A start past the end appends, a start
  // of zero or less acts as 1, and a negative count deletes nothing.
  for (const auto& s : stuffs)
    EXPECT_EQ(rt::Stuff("abcdef", s.start, s.count, s.ins), s.expected) << s.start << "," << s.count;

  EXPECT_EQ(rt::Replicate("ab", 3), "ababab");
  EXPECT_EQ(rt::Replicate("ab", 0), "");
  EXPECT_EQ(rt::Replicate("ab", -2), "");
  EXPECT_EQ(rt::Replicate("", 5), "");
  EXPECT_EQ(rt::Space(3), "   ");
  EXPECT_EQ(rt::Space(-3), "");
}

TEST(Chars, ChrAscLen) {
  EXPECT_EQ(rt::Chr(65), "A");
  EXPECT_EQ(rt::Chr(256 + 66), "B");
  EXPECT_EQ(rt::Chr(-1), Byte(255));
  EXPECT_EQ(rt::Chr(0), std::string(1, '\0'));
  EXPECT_EQ(rt::Asc("Яблоко"), 0xDF);
  EXPECT_EQ(rt::Asc(""), 0);
  // Chr takes its argument modulo 256 (322 gives "B", -1 gives byte 255), so Asc(Chr(c)) must
  // round-trip every byte.
  for (int c = 0; c < 256; ++c) EXPECT_EQ(rt::Asc(rt::Chr(c)), c);
  // Len counts the embedded NUL, so strings are handled by length, not as C strings.
  EXPECT_EQ(rt::Len(std::string("a\0b", 3)), 3u);
}

// ---- 1251 <-> 866 ----

namespace {
// The system's conversion of one byte between code pages, or -1 when it has no exact
// counterpart.
int SystemConvert(int c, UINT from, UINT to) {
  // MB_ERR_INVALID_CHARS fails bytes undefined in the source page, and WC_NO_BEST_FIT_CHARS with
  // the used-default flag rejects approximations, so -1 means there is no exact counterpart.
  char in = static_cast<char>(c);
  wchar_t w[2] = {};
  if (MultiByteToWideChar(from, MB_ERR_INVALID_CHARS, &in, 1, w, 2) != 1) return -1;
  char out[4] = {};
  BOOL used = FALSE;
  int n = WideCharToMultiByte(to, WC_NO_BEST_FIT_CHARS, w, 1, out, sizeof out, "\x01", &used);
  if (n != 1 || used) return -1;
  return static_cast<unsigned char>(out[0]);
}
}  // namespace

TEST(Oem, WholeRangeAgreesWithTheSystemCodePages) {
  // The counters record how many bytes had exact system answers, for the floor checked after the
  // loop.
  int exactToOem = 0, exactToAnsi = 0;
  for (int c = 0; c < 256; ++c) {
    int gotOem = static_cast<unsigned char>(rt::ToOem(Byte(c))[0]);
    int wantOem = SystemConvert(c, 1251, 866);
    if (wantOem >= 0) {
      EXPECT_EQ(gotOem, wantOem) << "1251 -> 866 of " << std::hex << c;
      ++exactToOem;
    } else {
      // No counterpart: a printable look-alike, never a letter of the other alphabet.
      EXPECT_TRUE((gotOem >= 0x20 && gotOem < 0x7F) || gotOem == 0x83 || gotOem == 0xA3 ||
                  gotOem == 0xF9)
          << "1251 -> 866 of " << std::hex << c << " gave " << gotOem;
    }
    // The reverse direction is checked the same way, with its own allowed set for bytes that have
    // no counterpart.
    int gotAnsi = static_cast<unsigned char>(rt::FromOem(Byte(c))[0]);
    int wantAnsi = SystemConvert(c, 866, 1251);
    if (wantAnsi >= 0) {
      EXPECT_EQ(gotAnsi, wantAnsi) << "866 -> 1251 of " << std::hex << c;
      ++exactToAnsi;
    } else {
      EXPECT_TRUE((gotAnsi >= 0x20 && gotAnsi < 0x7F) || gotAnsi == 0x95)
          << "866 -> 1251 of " << std::hex << c << " gave " << gotAnsi;
    }
  }
  // Guards against a system that answers nothing (every byte skipped above).
  EXPECT_GE(exactToOem, 128 + 66 + 9);
  EXPECT_GE(exactToAnsi, 128 + 66 + 9);
}

TEST(Oem, TextRoundTripsAndLookAlikes) {
  // Each character here has a counterpart in both pages, so the conversion keeps one byte per byte
  // and FromOem restores the text exactly.
  const std::string text = "Съешь же ещё этих мягких французских булок, да выпей чаю! ЁЁ №5 °";
  std::string oem = rt::ToOem(text);
  EXPECT_EQ(oem.size(), text.size());
  EXPECT_EQ(rt::FromOem(oem), text);
  EXPECT_EQ(rt::ToOem("АЯая"), "\x80\x9F\xA0\xEF");
  EXPECT_EQ(rt::FromOem("\xDA\xC4\xC2\xBF\xB3\xCD\xBA\xDB"), "+-++|=|#");
  // Guillemets and the long dash have no 866 counterpart and become ASCII quote and hyphen, while
  // the letters convert to 866 bytes.
  EXPECT_EQ(rt::ToOem("«Іван» — ок"), "\"I\xA2\xA0\xAD\" - \xAE\xAA");
  // The embedded NUL survives, so the whole length is converted, not just the text up to the first
  // zero byte.
  EXPECT_EQ(rt::ToOem(std::string("a\0b", 3)), std::string("a\0b", 3));
}
