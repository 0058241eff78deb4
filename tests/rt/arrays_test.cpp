/*
 * Checks the run time's helpers for shared arrays (ArrayRef). CompareValues orders mixed values,
 * AScan searches, ADel, AIns, AAdd and ASize edit in place, AClone makes deep copies, and ASort
 * sorts. Arr builds an array from a list of values, and Show prints one compactly, so each
 * expected result reads as a short string. The exact-comparison setting is shared state: the AScan
 * test resets it before and after changing it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "rt/arrays.h"
#include "rt/dates.h"
#include "rt/settings.h"

using rt::ArrayRef;
using rt::Value;

namespace {
ArrayRef Arr(std::initializer_list<Value> v) { return std::make_shared<rt::Array>(v); }

// Compact text of an array for messages and comparisons: 1,"a",NIL,...
std::string Show(const ArrayRef& a) {
  std::string s;
  for (const Value& v : *a) {
    if (!s.empty()) s += ",";
    switch (v.ValType()) {
      case 'U': s += "NIL"; break;
      // Keeps only the text before the decimal point of std::to_string's six-decimal form, so 1.5
      // prints as "1.500000" cut to "1".
      case 'N': s += std::to_string(v.AsNumber()).substr(0, std::to_string(v.AsNumber()).find('.')); break;
      case 'C': s += '"' + v.AsString() + '"'; break;
      case 'L': s += v.AsLogical() ? "T" : "F"; break;
      case 'D': s += 'D' + std::to_string(v.AsDate().jd); break;
      default: s += v.ValType(); break;
    }
  }
  return s;
}
}  // namespace

TEST(Order, CompareValues) {
  Value d1 = rt::MakeDate(2024, 1, 1), d2 = rt::MakeDate(2024, 1, 2);
  struct Case {
    Value a, b;
    int want;
  } cases[] = {
      {1, 2, -1},          {2.5, 2, 1},          {1, 1.0, 0},        {-3, 0.5, -1},
      {"a", "b", -1},      {"Я", "Z", 1},        {"ab", "abc", -1},  {"abc", "ab", 1},
      {"", "", 0},         {"ё", "я", -1},       {d1, d2, -1},       {rt::Date{}, d1, -1},
      {false, true, -1},   {true, true, 0},      {Value(), 0, -1},   {Value(), Value(), 0},
      {true, 0, -1},       {5, d1, -1},          {d1, "a", -1},      {"a", Value::NewArray(), -1},
      {Value::NewArray(), Value::NewArray(1), 0},
  };
  for (const auto& c : cases) {
    // Each case is checked in both orders, so the comparison must be antisymmetric. Across types
    // the cases give the order NIL < logical < number < date < string < array. The empty date
    // sorts before any real date, and two arrays compare equal whatever they hold.
    EXPECT_EQ(rt::CompareValues(c.a, c.b), c.want) << c.a.ValType() << " vs " << c.b.ValType();
    EXPECT_EQ(rt::CompareValues(c.b, c.a), -c.want) << c.b.ValType() << " vs " << c.a.ValType();
  }
}

TEST(AScan, EqualsUnderTheExactSettingWindowsAndPredicates) {
  rt::ResetSettings();
  ArrayRef a = Arr({"abc", "ab", 1, 2.0, rt::MakeDate(2024, 1, 1), Value(), true});
  struct Case {
    Value v;
    int64_t start, count;
    bool exact;
    size_t want;
  } cases[] = {
      {"ab", 1, -1, false, 1},  {"ab", 1, -1, true, 2},   {"ab", 2, -1, false, 2},
      {1.0, 1, -1, false, 3},   {2, 1, -1, false, 4},     {rt::MakeDate(2024, 1, 1), 1, -1, false, 5},
      {Value(), 1, -1, false, 6}, {true, 1, -1, false, 7}, {"x", 1, -1, false, 0},
      {1, 4, -1, false, 0},     {2, 1, 3, false, 0},      {2, 1, 4, false, 4},
      {"abc", 0, -1, true, 1},  {"abc", -7, 2, true, 1},  {true, 8, -1, false, 0},
      {true, 7, 0, false, 0},   {true, 1, INT64_MAX, false, 7},
  };
  // Start and count are 1-based over the positions "abc"=1 to true=7. With exact off, "ab" finds
  // "abc" at 1; with exact on it finds only position 2. Count 3 from 1 stops before the 2.0 at 4,
  // while count 4 reaches it. A start of 0 or -7 is taken as 1. A start past the end, or a zero
  // count, finds nothing.
  for (const auto& c : cases) {
    rt::SetExact(c.exact);
    EXPECT_EQ(rt::AScan(a, c.v, c.start, c.count), c.want)
        << c.v.ValType() << " from " << c.start << " count " << c.count;
  }
  rt::ResetSettings();

  // A predicate form returns the position of the first element it accepts, and a null array gives
  // 0.
  EXPECT_EQ(rt::AScan(a, [](const Value& v) { return v.IsLogical(); }), 7u);
  EXPECT_EQ(rt::AScan(a, [](const Value& v) { return v.IsObject(); }), 0u);
  EXPECT_EQ(rt::AScan(nullptr, Value(1)), 0u);
  // A predicate that empties the array ends the scan instead of reading past it.
  EXPECT_EQ(rt::AScan(a, [&](const Value&) { a->clear(); return false; }), 0u);
}

TEST(Edit, SizeAddDelIns) {
  ArrayRef a = Arr({1, 2, 3, 4});
  // ADel removes the element and appends NIL, so the size stays 4. Deleting the last position only
  // blanks it, and out-of-range positions change nothing.
  rt::ADel(a, 2);
  EXPECT_EQ(Show(a), "1,3,4,NIL");
  rt::ADel(a, 4);
  EXPECT_EQ(Show(a), "1,3,4,NIL");
  for (int64_t bad : {int64_t{0}, int64_t{-1}, int64_t{5}, INT64_MAX}) {
    rt::ADel(a, bad);
    rt::AIns(a, bad);
  }
  EXPECT_EQ(Show(a), "1,3,4,NIL");
  // AIns shifts the elements right from the position and drops the last one. Inserting at the last
  // position just blanks it.
  rt::AIns(a, 1);
  EXPECT_EQ(Show(a), "NIL,1,3,4");
  rt::AIns(a, 4);
  EXPECT_EQ(Show(a), "NIL,1,3,NIL");
  EXPECT_EQ(rt::AAdd(a, "x").AsString(), "x");
  EXPECT_EQ(Show(a), "NIL,1,3,NIL,\"x\"");
  rt::ASize(a, 2);
  EXPECT_EQ(Show(a), "NIL,1");
  rt::ASize(a, 3);
  EXPECT_EQ(Show(a), "NIL,1,NIL");
  // A negative size empties the array. Deleting or inserting into an empty or null array does
  // nothing, and AAdd on null still hands back the value.
  rt::ASize(a, -1);
  EXPECT_EQ(a->size(), 0u);
  rt::ADel(a, 1);
  rt::AIns(a, 1);
  EXPECT_EQ(a->size(), 0u);
  rt::ASize(nullptr, 3);
  rt::ADel(nullptr, 1);
  EXPECT_TRUE(rt::AAdd(nullptr, 5).IsNumber());
}

TEST(AClone, DeepCopyKeepsSharingAndCycles) {
  ArrayRef inner = Arr({1, 2});
  ArrayRef a = Arr({Value(inner), Value(inner), "s"});
  // Both slots of a pointed to one inner array, so the clone must point both slots at a single new
  // copy. Growing that copy leaves inner at size 2.
  ArrayRef c = rt::AClone(a);
  ASSERT_EQ(c->size(), 3u);
  EXPECT_NE(c.get(), a.get());
  EXPECT_NE((*c)[0].AsArray().get(), inner.get());
  EXPECT_EQ((*c)[0].AsArray().get(), (*c)[1].AsArray().get());
  (*c)[0].AsArray()->push_back(3);
  EXPECT_EQ(inner->size(), 2u);

  ArrayRef self = Arr({1});
  self->push_back(Value(self));
  ArrayRef sc = rt::AClone(self);
  // The clone of a self-containing array contains itself, not the original.
  EXPECT_EQ((*sc)[1].AsArray().get(), sc.get());
  self->clear();  // break the cycles so that both are freed
  sc->clear();
  EXPECT_EQ(rt::AClone(nullptr), nullptr);
}

TEST(ASort, OrderRangesComparatorsAndStability) {
  rt::Date d = rt::MakeDate(2024, 1, 1);
  ArrayRef a = Arr({"b", 3, d, Value(), true, "a", 1.5, false});
  // With no comparator the sort follows the CompareValues order, so logicals come after NIL and
  // false before true.
  rt::ASort(a);
  EXPECT_EQ(Show(a), "NIL,F,T,1,3,D" + std::to_string(d.jd) + ",\"a\",\"b\"");

  ArrayRef r = Arr({5, 4, 3, 2, 1});
  // Start 2, count 3 sorts positions 2 to 4: 4,3,2 becomes 2,3,4. Start 4 with no count sorts to
  // the end: 4,1 becomes 1,4. Start 0 is taken as 1, so the first two become 2,5. Start 9 and
  // count 0 change nothing.
  rt::ASort(r, 2, 3);
  EXPECT_EQ(Show(r), "5,2,3,4,1");
  rt::ASort(r, 4);
  EXPECT_EQ(Show(r), "5,2,3,1,4");
  rt::ASort(r, 0, 2);
  EXPECT_EQ(Show(r), "2,5,3,1,4");
  rt::ASort(r, 9);
  rt::ASort(r, 1, 0);
  EXPECT_EQ(Show(r), "2,5,3,1,4");
  rt::ASort(r, 1, -1, [](const Value& x, const Value& y) { return x.AsNumber() > y.AsNumber(); });
  EXPECT_EQ(Show(r), "5,4,3,2,1");

  // Pairs sorted by their first element keep the order of equal keys.
  ArrayRef p;
  p = std::make_shared<rt::Array>();
  const int keys[] = {2, 1, 2, 1, 0, 2};
  // Each pair is {key, original index}. Sorting stably by key gives index 4 (key 0), then 1 and 3
  // (key 1), then 0, 2 and 5 (key 2), hence "413025".
  for (int i = 0; i < 6; ++i) p->push_back(Value(Arr({keys[i], i})));
  rt::ASort(p, 1, -1, [](const Value& x, const Value& y) {
    return rt::ValueLess((*x.AsArray())[0], (*y.AsArray())[0]);
  });
  std::string order;
  for (const Value& v : *p) order += std::to_string((*v.AsArray())[1].AsInteger());
  EXPECT_EQ(order, "413025");

  // A comparator that answers at random still leaves a permutation, in bounds.
  std::mt19937 rng(7);
  ArrayRef big = std::make_shared<rt::Array>();
  for (int i = 0; i < 500; ++i) big->push_back(i);
  // A comparator that answers at random breaks the ordering rules. The sort must still end with
  // each of 0 to 499 exactly once.
  rt::ASort(big, 1, -1, [&](const Value&, const Value&) { return rng() % 2 == 0; });
  std::vector<int64_t> seen;
  for (const Value& v : *big) seen.push_back(v.AsInteger());
  std::sort(seen.begin(), seen.end());
  for (int i = 0; i < 500; ++i) ASSERT_EQ(seen[i], i);
}
