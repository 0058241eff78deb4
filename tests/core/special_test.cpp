/*
 * Tests the input validators: date texts under the current date format, number texts, expressions
 * with their error code, splitting a text into typed array values, and finding the first position
 * at which several arrays hold given values. The fixture resets the global settings before and
 * after each test, because SetDateFormat changes state that SkanDat and StrMas read.
 */
#include <gtest/gtest.h>

#include "quarnex/special.h"
#include "rt/dates.h"
#include "rt/settings.h"

using rt::Value;

namespace {
struct Validators : ::testing::Test {
  void SetUp() override { rt::ResetSettings(); }
  void TearDown() override { rt::ResetSettings(); }
};
// Builds a shared array from a brace list, for the array arguments of Scan_Mas.
rt::ArrayRef A(std::initializer_list<Value> v) { return std::make_shared<rt::Array>(v); }
}  // namespace

TEST_F(Validators, DateTexts) {
  struct Case {
    const char* format;
    const char* text;
    // Empty, blank and "//" texts count as valid empty dates, but "/ /" does not. Days are checked
    // against the month and leap years, so 29/02/2024 passes and 29/02/2023 fails. Under DD.MM.YY
    // a text with slashes still passes.
    bool ok;
  } cases[] = {
      {"DD/MM/YYYY", "12/05/2024", true},  {"DD/MM/YYYY", "31/02/2024", false},
      {"DD/MM/YYYY", "12.05.2024", false}, {"DD/MM/YYYY", "1/2/3/4", false},
      {"DD/MM/YYYY", "     ", true},       {"DD/MM/YYYY", "//", true},
      {"DD/MM/YYYY", "", true},            {"DD/MM/YYYY", "12/05/", false},
      {"DD/MM/YYYY", " 1/ 2/2024 ", true}, {"DD/MM/YYYY", "29/02/2023", false},
      {"DD/MM/YYYY", "29/02/2024", true},  {"DD/MM/YYYY", "12/05/20245", false},
      {"DD/MM/YYYY", "123/05/2024", false}, {"DD/MM/YYYY", "12/05/2x24", false},
      {"DD/MM/YYYY", "/ /", false},         {"MM/DD/YYYY", "12/31/2024", true},
      {"MM/DD/YYYY", "31/12/2024", false}, {"DD.MM.YY", "05/03/24", true},
  };
  for (const auto& c : cases) {
    rt::SetDateFormat(c.format);
    EXPECT_EQ(SkanDat(c.text), c.ok) << '"' << c.text << "\" under " << c.format;
  }
}

TEST_F(Validators, NumberTexts) {
  struct Case {
    const char* text;
    // "0", "007", "-0" and "0." are refused while "0.0" passes. Empty and blank texts pass, and
    // one leading sign is allowed.
    bool ok;
  } cases[] = {
      {"-12.50", true}, {"+0.5", true},  {"0", false},   {"007", false},   {"5.", false},
      {".5", false},    {"1 000", false}, {"", true},    {"   ", true},     {" 12 ", true},
      {"-0", false},    {"0.0", true},   {"10", true},   {"1.2.3", false}, {"--1", false},
      {"1e5", false},   {"1,5", false},  {"+", false},   {"0.", false},    {"100.001", true},
  };
  for (const auto& c : cases) EXPECT_EQ(SkanNum(c.text), c.ok) << '"' << c.text << '"';
}

TEST_F(Validators, Expressions) {
  struct Case {
    const char* text;
    bool ok;
    // The code is 0 for an empty or blank text, 1 for unbalanced parentheses ("(1+2", "2)"), and 2
    // for "1$" and "ab". It is 3 for every other case, accepted or not. A blank before an operator
    // fails ("1 +2") but a blank after one passes ("1+ 2").
    int code;
  } cases[] = {
      {"(1+2)*3", true, 3}, {"(1+2", false, 1}, {"1+", false, 3},    {"1$", false, 2},
      {"1 +2", false, 3},   {"1+ 2", true, 3},  {"a=1+2", true, 3},  {"0", false, 3},
      {"", true, 0},        {"   ", true, 0},   {"x=2*(y+1)", true, 3}, {"0.5*2", true, 3},
      {"1.25/(3-1)", true, 3}, {"((2))", true, 3}, {"2)", false, 1}, {"1..2", false, 3},
      {"a+b", true, 3},     {"ab", false, 2},   {"=1", false, 3},    {"1=2", false, 3},
      {"(a) ", true, 3},    {"$", true, 3},
  };
  for (const auto& c : cases) {
    // Starting the code at -1 shows that Skans writes it in every case.
    int code = -1;
    EXPECT_EQ(Skans(c.text, &code), c.ok) << '"' << c.text << '"';
    EXPECT_EQ(code, c.code) << '"' << c.text << '"';
    EXPECT_EQ(Skans(c.text), c.ok);  // the code is optional
  }
}

TEST_F(Validators, StrMasSplitsIntoTypedValues) {
  rt::SetDateFormat("DD/MM/YYYY");
  struct Case {
    const char *text, *sep;
    Value type;
    // Under "N", blanks around a piece are dropped, and a piece that is not a valid number ("x",
    // "007", "") becomes 0. Under "C", only the blanks around the whole text go, so " b" keeps its
    // blank. Empty or blank text, or an empty separator, gives an empty array. A separator longer
    // than one character splits only at its first character. Any type other than N and D, even a
    // missing one or a number, gives strings.
    std::vector<Value> want;
  } cases[] = {
      {"1,2,,x", ",", "N", {1, 2, 0, 0}},
      {"1,2,", ",", "N", {1, 2, 0}},
      {" 3 , -1.5 ,007", ",", "N", {3, -1.5, 0}},
      {"a; b;c", ";", "C", {"a", " b", "c"}},
      {";", ";", "C", {"", ""}},
      {"a; b;c", ";", Value(), {"a", " b", "c"}},
      {"a;b", ";", "X", {"a", "b"}},
      {"a;b", ";", 5, {"a", "b"}},
      {"  a ;b  ", ";", "C", {"a ", "b"}},
      {"", ",", "N", {}},
      {"   ", ",", "C", {}},
      {"12/05/2024,31/02/2024,, x", ",", "D",
       {rt::MakeDate(2024, 5, 12), rt::Date{}, rt::Date{}, rt::Date{}}},
      {"a,b", "", "C", {}},
      {"a,b;c", ",;", "C", {"a", "b;c"}},
  };
  for (const auto& c : cases) {
    rt::ArrayRef got = StrMas(c.text, c.sep, c.type);
    ASSERT_TRUE(got) << c.text;
    ASSERT_EQ(got->size(), c.want.size()) << '"' << c.text << '"';
    for (size_t i = 0; i < c.want.size(); ++i) {
      EXPECT_EQ((*got)[i].ValType(), c.want[i].ValType()) << c.text << " #" << i;
      EXPECT_TRUE((*got)[i].ExactlyEquals(c.want[i])) << c.text << " #" << i;
    }
  }
  // Whole numbers stay whole.
  EXPECT_TRUE((*StrMas("12", ",", "N"))[0].IsInteger());
}

TEST_F(Validators, ScanMasFindsTheFirstCommonPosition) {
  // Arguments come in pairs of array and value. The answer is the 1-based first position where
  // every array holds its value, or 0. With a=2 at {2,4,5} and b="y" at {2,4} the answer is 2;
  // adding c=true at {1,3,4} makes it 4. An odd count, a non-array, an empty array or a fifth pair
  // gives 0.
  auto a = A({1, 2, 3, 2, 2}), b = A({"x", "y", "z", "y", "w"}), c = A({true, false, true, true, false});
  auto d = A({rt::MakeDate(2024, 1, 1), rt::Date{}, rt::Date{}, rt::Date{}, rt::Date{}});
  auto shortA = A({2});
  struct Case {
    rt::Array args;
    size_t want;
  } cases[] = {
      {{a, 2, b, "y"}, 2},
      {{a, 2, b, "y", c, true}, 4},
      {{a, 2, b, "w", c, false, d, rt::Date{}}, 5},
      {{a, 2, b, "q"}, 0},
      {{a, 2, b}, 0},
      {{a, 2}, 0},
      {{a, 2, b, "y", c}, 0},
      {{a, 2, b, "y", c, true, d, rt::Date{}, a, 2}, 0},
      {{a, "2", b, "y"}, 0},                 // 2 and "2" differ in type
      {{b, "y", a, 2.0}, 2},                 // a float equals a whole number
      {{b, "", a, 2}, 0},                    // strings compared whole
      {{A({"ab"}), "a", a, 1}, 0},
      {{a, 2, shortA, 2}, 0},                // the second array ends early
      {{Value(5), 2, b, "y"}, 0},
      {{a, 2, Value("x"), "y"}, 0},
      {{A({}), 1, b, "x"}, 0},
  };
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(Scan_Mas(cases[i].args), cases[i].want) << "case " << i;
}
