/*
 * Checks the array helpers and the hex string helpers against tables of cases. Show turns a whole
 * array into one string, so each case compares a single line. The only shared state is the date
 * settings that MasStr reads, and its test resets them before and after.
 */
#include <gtest/gtest.h>

#include "quarnex/arrays.h"
#include "rt/dates.h"
#include "rt/errors.h"
#include "rt/settings.h"
#include "rt/strings.h"

using rt::Value;

namespace {
// Each call builds a fresh shared array, so a test that sorts or deletes in one array never
// touches another.
rt::ArrayRef A(std::initializer_list<Value> v) { return std::make_shared<rt::Array>(v); }

// 1,"a",NIL,T ... for comparisons.
std::string Show(const rt::ArrayRef& a) {
  std::string s;
  for (const Value& v : *a) {
    if (!s.empty()) s += ",";
    if (v.IsNil()) s += "NIL";
    else if (v.IsNumber()) s += std::to_string(v.AsInteger());
    else if (v.IsString()) s += "\"" + v.AsString() + "\"";
    else if (v.IsLogical()) s += v.AsLogical() ? "T" : "F";
    else s += v.ValType();
  }
  return s;
}
}  // namespace

// AdelElem changes the array it is given: the element at pos is removed, the rest shift left and a
// NIL is appended, so the size stays the same. The returned array drops every NIL. For {1,NIL,3,4}
// at pos 3, the input becomes 1,NIL,4,NIL and the result is 1,4. A pos of 0 or past the end
// changes nothing.
TEST(CoreArrays, AdelElemDeletesInPlaceAndDropsNil) {
  struct Case {
    std::vector<Value> in;
    int64_t pos;
    const char *result, *after;
  } cases[] = {
      {{1, Value(), 3, 4}, 3, "1,4", "1,NIL,4,NIL"},
      {{1, 2, 3}, 1, "2,3", "2,3,NIL"},
      {{1, 2, 3}, 3, "1,2", "1,2,NIL"},
      {{1, 2, 3}, 0, "1,2,3", "1,2,3"},
      {{1, 2, 3}, 4, "1,2,3", "1,2,3"},
      {{Value(), Value()}, 1, "", "NIL,NIL"},
      {{}, 1, "", ""},
  };
  for (const auto& c : cases) {
    auto a = std::make_shared<rt::Array>(c.in);
    rt::ArrayRef r = AdelElem(a, c.pos);
    EXPECT_EQ(Show(r), c.result) << c.pos;
    EXPECT_EQ(Show(a), c.after) << c.pos;
    // The result is a separate array even when nothing was deleted.
    EXPECT_NE(r.get(), a.get());
  }
  EXPECT_EQ(AdelElem(nullptr, 1)->size(), 0u);
}

// Strings are trimmed and numbers get two decimals, rounded (-0.125 gives -0.13). Dates use the
// short format of country 4. Logicals, NIL and nested arrays add nothing, so a skipped last
// element leaves a trailing separator ("a;"). A value that is not an array gives "".
TEST(CoreArrays, MasStrJoinsStringsNumbersAndDates) {
  rt::ResetSettings();
  rt::SetDateCountry(4);
  struct Case {
    Value array;
    std::optional<std::string> sep;
    const char* out;
  } cases[] = {
      {A({"a ", 2, "b"}), ";", "a;2.00;b"},
      {A({"a", true}), ";", "a;"},
      {A({"a", true, "b"}), ";", "a;b"},
      {A({3, 12.5, -0.125}), ",", "3.00,12.50,-0.13"},
      {A({" x ", 1e20}), "|", "x|100000000000000000000.00"},
      {A({rt::MakeDate(2024, 3, 5), "z"}), " ", "05.03.24 z"},
      {A({"a", "b"}), std::nullopt, "ab"},
      {A({Value(), "a", Value::NewArray(), "b"}), "-", "a-b"},
      {A({}), ";", ""},
      {Value("a;b"), ";", ""},
      {Value(), ";", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(MasStr(c.array, c.sep), c.out) << c.out;
  rt::ResetSettings();
}

// The keys are sorted ascending, and each parallel array is reordered by the same permutation.
TEST(CoreArrays, SortMasMovesParallelArraysAlong) {
  auto keys = A({3, 1, 2});
  auto names = A({"c", "a", "b"});
  Sort_Mas(keys, {names});
  EXPECT_EQ(Show(keys), "1,2,3");
  EXPECT_EQ(Show(names), "\"a\",\"b\",\"c\"");

  // Equal keys keep their order; longer parallel arrays keep their tail.
  auto k2 = A({2, 1, 2, 1}), tag = A({"a", "b", "c", "d", "tail"}), flags = A({true, false, true, false});
  // Keys 2,1,2,1 take the old positions 1,3,0,2 in that order, giving the tags b,d,a,c; the fifth
  // tag has no key and stays last.
  Sort_Mas(k2, {tag, flags});
  EXPECT_EQ(Show(k2), "1,1,2,2");
  EXPECT_EQ(Show(tag), "\"b\",\"d\",\"a\",\"c\",\"tail\"");
  EXPECT_EQ(Show(flags), "F,F,T,T");

  // Strings by their bytes, dates by day.
  auto s = A({"б", "a", "А", "b"});
  Sort_Mas(s);
  EXPECT_EQ(Show(s), "\"a\",\"b\",\"А\",\"б\"");
  auto d = A({rt::MakeDate(2024, 2, 1), rt::MakeDate(2023, 5, 1), rt::Date{}});
  auto di = A({1, 2, 3});
  // The empty date sorts before both real dates, so its index 3 comes first.
  Sort_Mas(d, {di});
  EXPECT_EQ(Show(di), "3,2,1");

  // Eleven parallel arrays, one of them passed twice and one the key array itself: each
  // array moves once.
  auto k3 = A({3, 2, 1});
  std::vector<rt::ArrayRef> par;
  for (int i = 0; i < 9; ++i) par.push_back(A({i, i + 10, i + 20}));
  par.push_back(par[0]);
  par.push_back(k3);
  // Passing par[0] twice could reverse it twice and restore 0,10,20; the expected 20,10,0 shows it
  // is moved only once.
  Sort_Mas(k3, par);
  EXPECT_EQ(Show(k3), "1,2,3");
  EXPECT_EQ(Show(par[0]), "20,10,0");
  EXPECT_EQ(Show(par[8]), "28,18,8");

  auto one = A({5}), none = A({});
  // Arrays of one or zero keys, and a null array, return without error, even with an empty
  // parallel array.
  Sort_Mas(one, {A({})});
  Sort_Mas(none);
  Sort_Mas(nullptr);
  EXPECT_EQ(Show(one), "5");
}

TEST(CoreArrays, SortMasRejectsAShortParallelArray) {
  auto keys = A({3, 1, 2}), shortOne = A({"c", "a"});
  // Guarded runs the call and yields the error it raised. Both arrays are left as they were, so
  // the length check comes before any element moves.
  auto err = rt::Guarded([&] { Sort_Mas(keys, {shortOne}); });
  ASSERT_TRUE(err.has_value());
  EXPECT_EQ(err->subCode, 1132);
  EXPECT_EQ(Show(keys), "3,1,2");
  EXPECT_EQ(Show(shortOne), "\"c\",\"a\"");
}

// Every occurrence of the delimiter splits, and empty pieces and spaces are kept. Matches do not
// overlap and are taken from the left ("aaa" by "aa" gives "", "a"). An empty delimiter gives an
// empty list, and the default delimiter is a comma.
TEST(CoreArrays, ListAsArray) {
  using V = std::vector<std::string>;
  struct Case {
    const char *list, *delim;
    V want;
  } cases[] = {
      {"a,,b", ",", {"a", "", "b"}}, {"a,", ",", {"a", ""}},     {"", ",", {""}},
      {"a::b::", "::", {"a", "b", ""}}, {" a , b ", ",", {" a ", " b "}},
      {"abc", ";", {"abc"}},        {"a,b", "", {}},            {",", ",", {"", ""}},
      {"aaa", "aa", {"", "a"}},
  };
  for (const auto& c : cases) EXPECT_EQ(ListAsArray(c.list, c.delim), c.want) << c.list << " by " << c.delim;
  EXPECT_EQ(ListAsArray("x,y"), (V{"x", "y"}));
}

// CharToHex writes two uppercase digits per byte. HexToChar reads pairs in either case and gives
// "" for an odd length. HexOrd reads only the first character, giving 0 for a non-digit. IsHex
// accepts the empty string.
TEST(CoreArrays, Hexadecimal) {
  EXPECT_EQ(CharToHex('A' + rt::Chr(255)), "41FF");
  EXPECT_EQ(CharToHex(""), "");
  EXPECT_EQ(CharToHex(std::string("\0\x0f", 2)), "000F");
  EXPECT_EQ(HexToChar("41ff"), 'A' + rt::Chr(255));
  EXPECT_EQ(HexToChar("414"), "");
  EXPECT_EQ(HexToChar(""), "");
  EXPECT_EQ(HexToChar("zz41"), std::string("\0A", 2));  // non-digits count as 0

  struct Ord {
    const char* c;
    int v;
  } ords[] = {{"0", 0}, {"9", 9}, {"a", 10}, {"f", 15}, {"F", 15}, {"z", 0}, {"", 0}, {"G", 0}, {"1x", 1}};
  for (const auto& o : ords) EXPECT_EQ(HexOrd(o.c), o.v) << o.c;

  struct Is {
    const char* t;
    bool ok;
  } iss[] = {{"0a1B", true}, {"0G", false}, {"ABC", false}, {"", true}, {"ff", true}, {"0 ", false}, {"аб", false}};
  for (const auto& i : iss) EXPECT_EQ(IsHex(i.t), i.ok) << i.t;

  // Every byte survives the round trip.
  std::string all;
  for (int c = 0; c < 256; ++c) all += rt::Chr(c);
  // 256 bytes give 512 digits.
  std::string hex = CharToHex(all);
  EXPECT_EQ(hex.size(), 512u);
  EXPECT_TRUE(IsHex(hex));
  EXPECT_EQ(HexToChar(hex), all);
  EXPECT_EQ(HexToChar(rt::Lower(hex)), all);
}
