/*
 * Tests of numeric formatting and parsing. Transform applies a picture to a number and UnTransform
 * reads such text back. Str and StrZero format to a width, Val reads a leading number, and Round
 * rounds half away from zero at a decimal position, which may be negative. Several results depend
 * on process-wide settings (separators, default decimals, fixed), so the fixtures reset them
 * before and after each test to stop one test's settings reaching the next. The round-trip test
 * ties the functions together: texts they produce must parse back to the rounded value.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "rt/numbers.h"
#include "rt/settings.h"

using rt::Value;

namespace {
struct Settings : ::testing::Test {
  void SetUp() override { rt::ResetSettings(); }
  void TearDown() override { rt::ResetSettings(); }
};
using Transform = Settings;
using Str = Settings;
using RoundTrip = Settings;
}  // namespace

// The rules of numeric pictures, one row each.
TEST_F(Transform, PictureRules) {
  // dec and thou are installed as the separators before each row, so one picture can render
  // differently from row to row.
  struct Case {
    double n;
    const char* picture;
    char dec, thou;
    const char* text;
  } cases[] = {
      // digits right-aligned, the point shown, the fraction rounded half-up
      {12.34, "999.99", '.', ',', " 12.34"},
      {0, "999.99", '.', ',', "  0.00"},
      {12.3, "99.9", '.', ',', "12.3"},
      {5, "99.9", '.', ',', " 5.0"},
      {2.675, "9.99", '.', ',', "2.68"},
      {1.005, "9.99", '.', ',', "1.01"},
      {0.994, "9", '.', ',', "1"},
      {-0.001, "9.99", '.', ',', "0.00"},
      {2024, "####", '.', ',', "2024"},
      {0.5, ".99", '.', ',', ".50"},
      // the sign right before the first digit, in a digit or a thousands position
      {-5, "999.99", '.', ',', " -5.00"},
      {-12, "999.99", '.', ',', "-12.00"},
      {-234.56, "9,999.99", '.', ',', " -234.56"},
      {-0.5, "9.99", '.', ',', "-.50"},
      // thousands separators only between digits
      {1234.56, "9,999.99", '.', ',', "1,234.56"},
      {234.56, "9,999.99", '.', ',', "  234.56"},
      {1234567.891, "9,999,999.99", '.', ',', "1,234,567.89"},
      {1234567, "999,999,999", '.', ',', "  1,234,567"},
      {1234.56, "9,999.99", ',', '.', "1.234,56"},
      {12.5, "999.99", ',', ' ', " 12,50"},
      // other characters are literals
      {1230, "99:99", '.', ',', "12:30"},
      {123, "99:99", '.', ',', " 1:23"},
      {5, "99:99", '.', ',', "  : 5"},
      {12, "$999", '.', ',', "$ 12"},
      {1234, "999999999999.99", '.', ',', "        1234.00"},
      {999999999999.99, "999999999999.99", '.', ',', "999999999999.99"},
      // overflow: every digit and thousands position shows "*"
      {1234.5, "999.99", '.', ',', "***.**"},
      {-123, "999.99", '.', ',', "***.**"},
      {9.995, "9.99", '.', ',', "*.**"},
      {12345, "99:99", '.', ',', "**:**"},
      {12345.6, "9,999.99", ',', '.', "*****,**"},
      {std::numeric_limits<double>::infinity(), "99.9", '.', ',', "**.*"},
      {std::nan(""), "99", '.', ',', "**"},
  };
  // Settings are not restored between rows, so every row must carry both separators or it would
  // inherit the previous row's.
  for (const auto& c : cases) {
    rt::SetDecimalSep(c.dec);
    rt::SetThousandSep(c.thou);
    EXPECT_EQ(rt::Transform(c.n, c.picture), c.text) << c.n << " under " << c.picture;
  }
  // After the reset, an empty picture must fall back to plain Str, and a text value gives an empty
  // result instead of a number.
  rt::ResetSettings();
  EXPECT_EQ(rt::Transform(5, ""), rt::Str(5));
  EXPECT_EQ(rt::Transform("5", "99"), "");
}

TEST_F(Transform, UnformatterReadsTextsBack) {
  struct Case {
    const char *text, *picture;
    char dec;
    double n;
  } cases[] = {
      {"1,234.56", "9,999.99", '.', 1234.56},
      {"1.234,56", "9,999.99", ',', 1234.56},
      {" -5.00", "999.99", '.', -5},
      {"12:30", "99:99", '.', 1230},
      {"  0.00", "999.99", '.', 0},
      {"", "999.99", '.', 0},
      {"1.5", "999", '.', 15},
      {"1234.5", "", '.', 1234.5},
      {"12.", "999.99", '.', 12},
      {"  123456789012345678,123456", "999999999999999999.999999", ',', 123456789012345678.123456},
  };
  // Only the decimal separator is set here. The rows expect other characters to be skipped:
  // "12:30" reads as 1230, and "1.5" under "999" reads as 15 because the picture has no decimal
  // position.
  for (const auto& c : cases) {
    rt::SetDecimalSep(c.dec);
    EXPECT_DOUBLE_EQ(rt::UnTransform(c.text, c.picture), c.n) << c.text;
  }
}

// The rows expect leading spaces to be skipped but not a tab, no exponent ("1e3" is 1), a stop at
// the first character that cannot continue the number, and 0 when no digit follows the sign.
TEST(Val, LeadingNumber) {
  struct Case {
    const char* text;
    double n;
  } cases[] = {
      {"12", 12},     {"  -12.5abc", -12.5}, {"+3", 3},      {".5", 0.5},    {"-.5", -0.5},
      {"abc", 0},     {"", 0},               {"1,5", 1},     {"- 5", 0},     {"5.", 5},
      {"1 000", 1},   {"  0012.50", 12.5},   {"1e3", 1},     {"-", 0},       {".", 0},
      {"0.1", 0.1},   {"12.34.56", 12.34},   {"\t5", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(rt::Val(c.text), c.n) << '"' << c.text << '"';
}

TEST(Round, DecimalHalfUp) {
  struct Case {
    double n;
    int decimals;
    double r;
  } cases[] = {
      {2.675, 2, 2.68},    {1.005, 2, 1.01},      {0.285, 2, 0.29},    {-2.675, 2, -2.68},
      {2.5, 0, 3},         {-2.5, 0, -3},         {2.4999, 0, 2},      {0.994, 2, 0.99},
      {0.995, 2, 1},       {1234.5678, -2, 1200}, {50, -2, 100},       {49, -2, 0},
      {4, -3, 0},          {0.1 + 0.2, 2, 0.3},   {1e20, 2, 1e20},     {0, 3, 0},
      {999999999999.995, 2, 1000000000000.0},     {1.23456789, 5, 1.23457},
  };
  // The 2.675 and 1.005 rows cannot be met by scaling the binary value and truncating, since
  // neither is stored exactly. Negative decimals round to tens and hundreds: 1234.5678 at -2 gives
  // 1200, and 50 at -2 gives 100.
  for (const auto& c : cases) EXPECT_EQ(rt::Round(c.n, c.decimals), c.r) << c.n << " " << c.decimals;
  // EXPECT_EQ cannot tell -0.0 from 0.0, so signbit checks that a tiny negative rounds to positive
  // zero.
  EXPECT_FALSE(std::signbit(rt::Round(-0.001, 2)));
  // Extreme decimal counts neither hang nor allocate without end.
  EXPECT_EQ(rt::Round(1.5, INT_MAX), 1.5);
  EXPECT_EQ(rt::Round(1.5, INT_MIN), 0);
  // With a width of 5, an impossible decimal count overflows to five stars.
  EXPECT_EQ(rt::Str(1, 5, INT_MAX), "*****");
}

// The rows show the defaults: width 10 for integers, and 10 plus the point and two decimals for
// fractions (1.5 is 13 characters). A width without decimals rounds to a whole number (1.5 at
// width 5 is "    2"), too many digits overflow to stars, and a width of 0 acts as omitted.
TEST_F(Str, DefaultsWidthsAndOverflow) {
  struct Case {
    Value n;
    int64_t width;  // -1 omitted
    int decimals;   // -1 omitted
    const char* text;
  } cases[] = {
      {5, -1, -1, "         5"},
      {-5, -1, -1, "        -5"},
      {1.5, -1, -1, "         1.50"},
      {1.5, 5, -1, "    2"},
      {1.5, 5, 2, " 1.50"},
      {2.675, 6, 2, "  2.68"},
      {123456, 5, -1, "*****"},
      {12345678901LL, -1, -1, "**********"},
      {0.1 + 0.2, 10, 2, "      0.30"},
      {-0.004, 5, 2, " 0.00"},
      {1e15, -1, -1, "*************"},
      {7, 0, -1, "         7"},
      {"7", -1, -1, ""},
      {Value(), 5, -1, ""},
  };
  for (const auto& c : cases) {
    // The -1 sentinels pick the overload with fewer arguments, so the defaults themselves are
    // tested.
    std::string s = c.width < 0 ? rt::Str(c.n)
                    : c.decimals < 0 ? rt::Str(c.n, c.width)
                                     : rt::Str(c.n, c.width, c.decimals);
    EXPECT_EQ(s, c.text) << c.n.AsNumber() << " " << c.width << " " << c.decimals;
  }
  // A negative decimal count is treated as zero, not as rounding to tens.
  EXPECT_EQ(rt::Str(7, 3, -4), "  7");
}

// SetDecimals changes only how fractions print until SetFixed(true) makes integers show the
// decimals too; with 0 decimals, 2.5 rounds half up to 3.
TEST_F(Str, FollowsDecimalsAndFixedSettings) {
  rt::SetDecimals(4);
  EXPECT_EQ(rt::Str(1.0 / 3), "         0.3333");
  EXPECT_EQ(rt::Str(5), "         5");
  rt::SetFixed(true);
  EXPECT_EQ(rt::Str(5), "         5.0000");
  rt::SetDecimals(0);
  EXPECT_EQ(rt::Str(2.5), "         3");
}

// The sign goes before the leading zeros and counts toward the width (-5 at width 4 is "-005"),
// and overflow still shows stars.
TEST_F(Str, StrZero) {
  struct Case {
    double n;
    int64_t width;
    int decimals;
    const char* text;
  } cases[] = {
      {5, 4, 0, "0005"},       {-5, 4, 0, "-005"},      {12.5, 7, 2, "0012.50"},
      {-12.5, 7, 2, "-012.50"}, {123456, 4, 0, "****"},  {0, 3, 0, "000"},
      {-123, 4, 0, "-123"},
  };
  for (const auto& c : cases) EXPECT_EQ(rt::StrZero(c.n, c.width, c.decimals), c.text) << c.n;
}

TEST_F(RoundTrip, StrValAndTransformUnTransform) {
  for (char dec : {'.', ','}) {
    rt::SetDecimalSep(dec);
    rt::SetThousandSep(dec == '.' ? ',' : '.');
    // A step of 4093 gives about 4,900 values from about -10000 to 10000 for each separator pair;
    // the odd step varies the third decimal so rounding is exercised.
    for (int64_t k = -9999990; k <= 9999999; k += 4093) {
      double n = k / 1000.0;  // three decimals, rounded away in two-decimal texts
      double r = rt::Round(n, 2);
      EXPECT_EQ(rt::Val(rt::Str(n, 12, 2)), r) << n;
      std::string t = rt::Transform(n, "99,999.99");
      // Every value fits the picture, so the text always has its 9 characters, with a negative
      // sign taking a leading digit or thousands position.
      EXPECT_EQ(t.size(), 9u) << t;
      EXPECT_EQ(rt::UnTransform(t, "99,999.99"), r) << n << " as " << t;
    }
  }
}
