/*
 * Checks the runtime's value layer: symbols interned without regard to case, the type letter and
 * emptiness of each kind of value, whole-number conversion of floats, arrays shared between
 * copies, string equality under the exact setting, the date settings, the class registry and the
 * 1251 code page. Settings are global to the process, so the tests that change them reset them
 * before and after.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "rt/classes.h"
#include "rt/codepage.h"
#include "rt/settings.h"
#include "rt/value.h"

using rt::Value;

// Symbols compare equal across letter case, Cyrillic included. Name gives the upper-case form, and
// a default symbol is null.
TEST(Symbol, InternedCaseInsensitively) {
  EXPECT_EQ(rt::Symbol("PostInit"), rt::Symbol("POSTINIT"));
  EXPECT_EQ(rt::Symbol("ёлка"), rt::Symbol("ЁЛКА"));
  EXPECT_FALSE(rt::Symbol("Init") == rt::Symbol("PostInit"));
  EXPECT_TRUE(rt::Symbol().IsNull());
  EXPECT_EQ(rt::Symbol("abc").Name(), "ABC");
}

// Zero, a string of blanks, a zero date, false, an array with no elements and the undefined value
// all count as empty.
TEST(Value, TypesAndEmpty) {
  struct Case {
    Value v;
    char type;
    bool empty;
  } cases[] = {
      {Value(), 'U', true},          {Value(0), 'N', true},         {Value(2.5), 'N', false},
      {Value("  "), 'C', true},      {Value("x"), 'C', false},      {Value(rt::Date{}), 'D', true},
      {Value(rt::Date{2451545}), 'D', false}, {Value(false), 'L', true}, {Value(true), 'L', false},
      {Value::NewArray(), 'A', true}, {Value::NewArray(1), 'A', false},
      {Value(rt::Symbol("a")), 'S', false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.v.ValType(), c.type);
    EXPECT_EQ(c.v.Empty(), c.empty) << c.v.ValType();
  }
}

// Conversion truncates toward zero, saturates at the int64 limits, and gives 0 for NaN.
TEST(Value, WholeNumbersOfAnyFloat) {
  EXPECT_EQ(Value(7.9).AsInteger(), 7);
  EXPECT_EQ(Value(-7.9).AsInteger(), -7);
  EXPECT_EQ(Value(1e300).AsInteger(), INT64_MAX);
  EXPECT_EQ(Value(-1e300).AsInteger(), INT64_MIN);
  EXPECT_EQ(Value(std::nan("")).AsInteger(), 0);
}

// Copying a value copies the reference, so a push through b is seen through a. A separately made
// array is not exactly equal to it.
TEST(Value, ArraysAreSharedReferences) {
  Value a = Value::NewArray();
  Value b = a;
  b.AsArray()->push_back(Value(7));
  ASSERT_EQ(a.AsArray()->size(), 1u);
  EXPECT_TRUE(a.ExactlyEquals(b));
  EXPECT_FALSE(a.ExactlyEquals(Value::NewArray(1)));
}

// With exact off, a string equals any string that is its prefix, so "abc" = "ab" and "abc" = ""
// hold, but "ab" = "abc" does not. With exact on, only identical strings are equal.
TEST(Value, StringEqualsFollowsExactSetting) {
  rt::ResetSettings();
  struct Case {
    const char *a, *b;
    bool loose, exact;
  } cases[] = {
      {"abc", "ab", true, false}, {"ab", "abc", false, false}, {"abc", "", true, false},
      {"abc", "abc", true, true}, {"", "", true, true},
  };
  for (const auto& c : cases) {
    rt::SetExact(false);
    EXPECT_EQ(Value(c.a).Equals(Value(c.b)), c.loose) << c.a << "=" << c.b;
    rt::SetExact(true);
    EXPECT_EQ(Value(c.a).Equals(Value(c.b)), c.exact) << c.a << "=" << c.b;
  }
  rt::ResetSettings();
}

// Each setter answers the previous setting, for example SetEpoch(1930) answers 1900. Setting a
// format with YYYY turns the century on.
TEST(Settings, DateCountryAndCentury) {
  rt::ResetSettings();
  EXPECT_EQ(rt::SetDateCountry(4), 1);
  EXPECT_EQ(rt::GetDateFormat(), "DD.MM.YY");
  EXPECT_FALSE(rt::SetCentury(true));
  EXPECT_EQ(rt::GetDateFormat(), "DD.MM.YYYY");
  rt::SetCentury(false);
  EXPECT_EQ(rt::GetDateFormat(), "DD.MM.YY");
  EXPECT_EQ(rt::SetDateFormat("DD/MM/YYYY"), "DD.MM.YY");
  EXPECT_TRUE(rt::GetCentury());
  EXPECT_EQ(rt::SetEpoch(1930), 1900);
  EXPECT_EQ(rt::GetEpoch(), 1930);
  rt::ResetSettings();
}

namespace {
struct Probe : rt::Object {
  const char* ClassName() const override { return "PROBE"; }
};
}  // namespace

// Registration and lookup ignore case; an unknown name or an empty one gives a null object.
TEST(Classes, CreatedByNameWhateverTheCase) {
  ASSERT_TRUE(rt::RegisterClass("Probe", [] { return std::make_shared<Probe>(); }));
  EXPECT_TRUE(rt::IsClass("PROBE"));
  auto o = rt::CreateObject("probe");
  ASSERT_TRUE(o);
  EXPECT_STREQ(o->ClassName(), "PROBE");
  EXPECT_FALSE(rt::CreateObject("NoSuchClass"));
  EXPECT_FALSE(rt::CreateObject(""));
}

TEST(CodePage, Round1251ThroughUtf16) {
  std::string s = "Синхронизация Ёё №";
  std::wstring w = rt::ToWide(s);
  EXPECT_EQ(w, L"\u0421\u0438\u043d\u0445\u0440\u043e\u043d\u0438\u0437\u0430\u0446\u0438\u044f "
               L"\u0401\u0451 \u2116");
  EXPECT_EQ(rt::FromWide(w), s);
  // A character that 1251 cannot hold comes back as "?".
  EXPECT_EQ(rt::FromWide(L"\u4e2d"), "?");
}
