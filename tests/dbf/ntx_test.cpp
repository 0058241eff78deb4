/*
 * Tests NTX indexes through the run-time layer. The tests cover the order each handled key
 * expression gives, the refusal of expressions outside that set, and choosing orders by number or
 * name while navigating in index order. They also cover index keys following random appends and
 * writes, checked against an in-memory model, two areas sharing one index, and damaged index
 * files. Several tests read or patch file bytes directly with the fixture's little-endian helpers,
 * then check that refused operations leave both files byte-identical.
 */
#include <algorithm>
#include <map>
#include <random>
#include <set>

#include "dbf_fixture.h"
#include "rt/settings.h"

using dbftest::DbfTest;
using dbftest::Jd;
using rt::Value;

using dbftest::Put32;
using dbftest::U16;
using dbftest::U32;

namespace {


// Where, in an NTX file's bytes, the child pointer of item i of the root page lies (i equal to
// the page's count is the pointer after its last key).
size_t RootChildAt(const std::string& ntx, size_t i) {
  // The 32-bit value at header offset 4 is the byte offset of the root page.
  size_t root = U32(ntx, 4);
  // The page begins with a 16-bit key count followed by a table of 16-bit offsets within the page.
  // Entry i sits at root + 2 + 2*i, and that offset added to the page start gives the item.
  return root + U16(ntx, root + 2 + 2 * i);
}

}  // namespace

class Ntx : public DbfTest {
 protected:
  // Six records whose orders differ under every expression below.
  void MakeSample() {
    // The fields are NAME C8, QTY N8.2, DAY D and FLAG L; rt::Date{} is the empty date used by
    // record 3.
    dbftest::MakeTable(
        Path("s"),
        {{"NAME", 'C', 8, 0}, {"QTY", 'N', 8, 2}, {"DAY", 'D', 8, 0}, {"FLAG", 'L', 1, 0}},
        {{"beta", 5.5, rt::Date{Jd(2024, 3, 1)}, true},
         {"Alpha", -12.25, rt::Date{Jd(2023, 12, 31)}, false},
         {"alpha", 0, rt::Date{}, true},
         {"Gamma", -3, rt::Date{Jd(2024, 3, 1)}, false},
         {"Бета", 100, rt::Date{Jd(2020, 1, 1)}, true},
         {"beta", -0.5, rt::Date{Jd(2023, 12, 31)}, false}});
  }
};

TEST_F(Ntx, EachKeyExpressionGivesItsOrder) {
  MakeSample();
  struct Case {
    const char* expr;
    std::vector<uint32_t> order;
  } cases[] = {
      {"NAME", {2, 4, 3, 1, 6, 5}},  // bytes as they are; equal keys by record number
      {"UPPER(NAME)", {2, 3, 1, 6, 4, 5}},
      {"QTY", {2, 4, 6, 3, 1, 5}},  // numeric order, negatives included
      {"DAY", {3, 5, 2, 6, 1, 4}},  // the empty date first
      {"DTOS(DAY)+NAME", {3, 5, 2, 6, 4, 1}},
      {"STR(QTY,8,2)+LEFT(NAME,3)", {3, 1, 6, 4, 2, 5}},  // text order of the numbers
      {"substr( name, 2, 3 )", {4, 1, 6, 2, 3, 5}},
      {"FLAG", {2, 4, 6, 1, 3, 5}},
      {"LEFT(UPPER(NAME),1)+STR(QTY)", {3, 2, 1, 6, 4, 5}},
  };
  int n = 0;
  for (const auto& c : cases) {
    // Each case builds its index on an exclusive open, then checks it again from a shared reopen.
    ASSERT_TRUE(rt::DbUseArea(true, "DBFNTX", Path("s"), "S", false));
    // Each case gets its own file, i1, i2, and so on, so no index is reused.
    std::string name = Path(std::string("i").append(std::to_string(++n)));
    ASSERT_TRUE(rt::DbCreateIndex(name, c.expr)) << c.expr << ": " << rt::DbLastError().description;
    EXPECT_EQ(rt::IndexOrd(), 1);
    EXPECT_EQ(dbftest::Forward(), c.order) << c.expr;
    std::vector<uint32_t> back(c.order.rbegin(), c.order.rend());
    EXPECT_EQ(dbftest::Backward(), back) << c.expr;
    ASSERT_TRUE(rt::DbCloseArea());
    // Read again from the file by a fresh open.
    ASSERT_TRUE(rt::DbUseArea(true, "DBFNTX", Path("s"), "S", true));
    ASSERT_TRUE(rt::DbSetIndex(name)) << rt::DbLastError().description;
    EXPECT_EQ(dbftest::Forward(), c.order) << c.expr << " reopened";
    ASSERT_TRUE(rt::DbCloseArea());
  }
}

TEST_F(Ntx, ExpressionsOutsideTheHandledSetAreRefused) {
  MakeSample();
  ASSERT_TRUE(rt::DbUseArea(true, "DBFNTX", Path("s"), "S", false));
  // Each expression is refused before any file is made, the error code is Unsupported, and the
  // area keeps no order.
  for (const char* e : {"VAL(NAME)", "NAME+QTY", "UPPER(QTY)", "NOFIELD", "DTOS(NAME)", "STR(NAME)",
                        "SUBSTR(NAME,0)", "NAME-NAME", "S->NAME", "TRIM(NAME)", "LEFT(NAME)",
                        "UPPER(NAME", "DTOS(DAY)+QTY", "STR(QTY,5,4)", ""}) {
    EXPECT_FALSE(rt::DbCreateIndex(Path("bad"), e)) << e;
    EXPECT_EQ(rt::DbLastError().code, rt::DbErrorCode::Unsupported) << e;
    EXPECT_EQ(rt::IndexOrd(), 0) << e;
  }
  // An index file whose stored expression is outside the set, or does not give the stored
  // key size, does not open, and nothing is written.
  ASSERT_TRUE(rt::DbCreateIndex(Path("ok"), "NAME"));
  ASSERT_TRUE(rt::DbCloseArea());
  std::string good = qxtest::ReadFile(Path("ok.ntx"));
  // The 256 bytes from offset 22 are cleared and the new expression is written at their start, so
  // the rest of the file keeps the index built for NAME.
  auto withExpr = [&](const std::string& e) {
    std::string b = good;
    std::fill(b.begin() + 22, b.begin() + 278, '\0');
    std::copy(e.begin(), e.end(), b.begin() + 22);
    return b;
  };
  // ALLTRIM is outside the set. LEFT(NAME,3) is handled but gives 3-byte keys where the file
  // stores 8, and the quoted literal is outside the set.
  for (const std::string& e : {std::string("ALLTRIM(NAME)"), std::string("LEFT(NAME,3)"),
                               std::string("UPPER(NAME)+\"X\"")}) {
    std::string bytes = withExpr(e);
    ASSERT_TRUE(qxtest::WriteFile(Path("ok.ntx"), bytes));
    std::string table = qxtest::ReadFile(Path("s.dbf"));
    ASSERT_TRUE(rt::DbUseArea(true, "DBFNTX", Path("s"), "S", true));
    EXPECT_FALSE(rt::DbSetIndex(Path("ok"))) << e;
    EXPECT_EQ(rt::DbLastError().code, rt::DbErrorCode::Unsupported) << e;
    EXPECT_EQ(rt::IndexOrd(), 0);
    ASSERT_TRUE(rt::DbCloseArea());
    // Both files are compared byte for byte after the refused open and close.
    EXPECT_EQ(qxtest::ReadFile(Path("ok.ntx")), bytes);
    EXPECT_EQ(qxtest::ReadFile(Path("s.dbf")), table);
  }
}

TEST_F(Ntx, OrdersByNumberOrNameAndNavigationInIndexOrder) {
  MakeSample();
  ASSERT_TRUE(rt::DbUseArea(true, "DBFNTX", Path("s"), "S", false));
  ASSERT_TRUE(rt::DbCreateIndex(Path("byname"), "NAME"));
  ASSERT_TRUE(rt::DbCreateIndex(Path("byqty"), "QTY"));
  ASSERT_TRUE(rt::DbCloseArea());

  ASSERT_TRUE(rt::DbUseArea(true, "DBFNTX", Path("s"), "S", false));
  EXPECT_EQ(rt::IndexOrd(), 0);
  ASSERT_TRUE(rt::DbGoto(4));
  // With no order set before, the first index becomes order 1 and the pointer goes to its top,
  // "Alpha" (record 2).
  ASSERT_TRUE(rt::DbSetIndex(Path("byname")));  // the first index becomes the order: top
  EXPECT_EQ(rt::IndexOrd(), 1);
  EXPECT_EQ(rt::RecNo(), 2u);
  ASSERT_TRUE(rt::DbSetIndex(Path("byqty.ntx")));  // a further one leaves order and record
  EXPECT_EQ(rt::IndexOrd(), 1);
  EXPECT_EQ(rt::RecNo(), 2u);

  ASSERT_TRUE(rt::DbSetOrder("BYQTY"));
  EXPECT_EQ(rt::IndexOrd(), 2);
  EXPECT_EQ(rt::RecNo(), 2u);  // a new order does not move the record pointer
  ASSERT_TRUE(rt::DbSkip(1));
  // In QTY order -12.25 (record 2) is followed by -3 (record 4).
  EXPECT_EQ(rt::RecNo(), 4u);  // -12.25 then -3
  ASSERT_TRUE(rt::DbSetOrder(1));
  ASSERT_TRUE(rt::DbSkip(1));
  EXPECT_EQ(rt::RecNo(), 3u);  // "Gamma" then "alpha"
  // In NAME order the pointer is at the third key (2, 4, 3). Three steps back goes past the top,
  // so it stops on record 2 with Bof set.
  ASSERT_TRUE(rt::DbSkip(-3));
  EXPECT_EQ(rt::RecNo(), 2u);
  EXPECT_TRUE(rt::Bof());
  ASSERT_TRUE(rt::DbGoBottom());
  // "Бета" has the highest bytes, so it is the last NAME key.
  EXPECT_EQ(rt::RecNo(), 5u);
  ASSERT_TRUE(rt::DbSkip(1));
  EXPECT_TRUE(rt::Eof());
  ASSERT_TRUE(rt::DbSkip(-1));
  EXPECT_EQ(rt::RecNo(), 5u);
  ASSERT_TRUE(rt::DbSetOrder(0));
  EXPECT_EQ(dbftest::Forward(), (std::vector<uint32_t>{1, 2, 3, 4, 5, 6}));

  EXPECT_FALSE(rt::DbSetOrder(3));
  EXPECT_EQ(rt::DbLastError().code, rt::DbErrorCode::NoOrder);
  EXPECT_FALSE(rt::DbSetOrder("nosuch"));
  EXPECT_EQ(rt::DbLastError().code, rt::DbErrorCode::NoOrder);
  EXPECT_FALSE(rt::DbSetIndex(Path("missing")));
  EXPECT_EQ(rt::DbLastError().code, rt::DbErrorCode::Open);

  // Deleted records are passed over in index order too.
  ASSERT_TRUE(rt::DbCloseArea());
  std::string b = qxtest::ReadFile(Path("s.dbf"));
  // rlen is the delete-flag byte plus the field widths 8+8+8+1, giving 26. Record r starts at hlen
  // + (r-1)*rlen, e.g. 162 + 4*26 = 266 for record 5.
  size_t hlen = 32 + 4 * 32 + 2, rlen = 1 + 8 + 8 + 8 + 1;
  for (int r : {2, 5}) b[hlen + size_t(r - 1) * rlen] = '*';
  ASSERT_TRUE(qxtest::WriteFile(Path("s.dbf"), b));
  // With deleted records hidden, records 2 and 5 drop out of the NAME order 2, 4, 3, 1, 6, 5.
  rt::SetDeleted(true);
  ASSERT_TRUE(rt::DbUseArea(true, "DBFNTX", Path("s"), "S", false));
  ASSERT_TRUE(rt::DbSetIndex(Path("byname")));
  EXPECT_EQ(dbftest::Forward(), (std::vector<uint32_t>{4, 3, 1, 6}));
  EXPECT_EQ(dbftest::Backward(), (std::vector<uint32_t>{6, 1, 3, 4}));
}

// Keys follow appends and field writes through many page splits, borrowings and merges; the
// index is compared with a model after every burst of changes, in both directions and after
// reopening.
class NtxChanges : public Ntx, public ::testing::WithParamInterface<bool> {};

TEST_P(NtxChanges, KeysFollowAppendsAndFieldWrites) {
  const bool shared = GetParam();
  ASSERT_TRUE(rt::DbCreate(Path("m"), {{"K", 'C', 6, 0}, {"N", 'N', 5, 0}}));
  ASSERT_TRUE(rt::DbUseArea(true, "DBFNTX", Path("m"), "M", shared));
  ASSERT_TRUE(rt::DbCreateIndex(Path("mk"), "K"));
  ASSERT_TRUE(rt::DbCreateIndex(Path("mn"), "N"));
  // A fixed seed makes every run apply the same operations.
  std::mt19937 rnd(20261214);
  std::map<uint32_t, std::pair<std::string, int>> model;
  auto randomKey = [&] {
    std::string k;
    // The first two letters come from a, b and c only, so many keys share prefixes and equal keys
    // are common.
    for (int i = 0; i < 6; ++i) k += static_cast<char>('a' + rnd() % (i < 2 ? 3 : 26));
    return k;
  };
  auto check = [&](const char* when) {
    std::vector<std::pair<std::string, uint32_t>> byK;
    std::vector<std::pair<int, uint32_t>> byN;
    for (auto& [r, v] : model) {
      byK.emplace_back(v.first, r);
      byN.emplace_back(v.second, r);
    }
    // Sorting the pairs breaks equal keys by record number, which is the tie order the index
    // gives.
    std::sort(byK.begin(), byK.end());
    std::sort(byN.begin(), byN.end());
    std::vector<uint32_t> wantK, wantN;
    for (auto& e : byK) wantK.push_back(e.second);
    for (auto& e : byN) wantN.push_back(e.second);
    // An ASSERT failure only returns from this lambda, which is why the caller checks
    // HasFatalFailure.
    ASSERT_TRUE(rt::DbSetOrder(1));
    ASSERT_EQ(dbftest::Forward(), wantK) << when;
    std::reverse(wantK.begin(), wantK.end());
    ASSERT_EQ(dbftest::Backward(), wantK) << when;
    ASSERT_TRUE(rt::DbSetOrder(2));
    ASSERT_EQ(dbftest::Forward(), wantN) << when;
  };
  for (int burst = 0; burst < 8; ++burst) {
    for (int op = 0; op < 400; ++op) {
      // Appends happen while there are fewer than 200 records, and after that one time in three.
      bool grow = model.size() < 200 || rnd() % 3 == 0;
      if (burst >= 5) grow = rnd() % 5 == 0;  // later bursts mostly move keys about
      uint32_t r;
      if (grow) {
        ASSERT_TRUE(rt::DbAppend());
        r = rt::RecNo();
        // The model starts an appended record blank, matching the table when the key write below
        // is skipped.
        model[r] = {std::string(6, ' '), 0};
      } else {
        // Records only ever grow by appends, so the model's record numbers are exactly 1 to size.
        r = 1 + rnd() % static_cast<uint32_t>(model.size());
        ASSERT_TRUE(rt::DbGoto(r));
      }
      // Bunched keys in later bursts empty whole pages.
      std::string k = burst >= 5 && rnd() % 2 ? "zzzzzz" : randomKey();
      // n ranges over -9999 to 10000, which fits the five-character N field either way.
      int n = static_cast<int>(rnd() % 20000) - 9999;
      if (rnd() % 4) {
        ASSERT_TRUE(rt::FieldPut(1, Value(k)));
      } else {
        // One time in four K is not written, so the model keeps the record's old key.
        k = model[r].first;
      }
      ASSERT_TRUE(rt::FieldPut(2, Value(n)));
      model[r] = {k, n};
      // Commits are mixed in at random, so keys are flushed between other changes.
      if (rnd() % 7 == 0) {
        ASSERT_TRUE(rt::DbCommit());
      }
    }
    check(("burst " + std::to_string(burst)).c_str());
    if (HasFatalFailure()) return;
  }
  ASSERT_TRUE(rt::DbCloseArea());
  // The indexes are reattached in the same order, so order 1 is again K and order 2 is N.
  ASSERT_TRUE(rt::DbUseArea(true, "DBFNTX", Path("m"), "M", shared));
  ASSERT_TRUE(rt::DbSetIndex(Path("mk")));
  ASSERT_TRUE(rt::DbSetIndex(Path("mn")));
  check("reopened");
}

// The test runs once with the table opened exclusive (false) and once shared (true).
INSTANTIATE_TEST_SUITE_P(ExclusiveAndShared, NtxChanges, ::testing::Bool());

TEST_F(Ntx, TwoAreasOnOneSharedIndexSeeEachOthersKeys) {
  ASSERT_TRUE(rt::DbCreate(Path("sh"), {{"K", 'C', 4, 0}}));
  ASSERT_TRUE(rt::DbUseArea(true, "DBFNTX", Path("sh"), "A", true));
  ASSERT_TRUE(rt::DbCreateIndex(Path("shk"), "K"));
  ASSERT_TRUE(rt::DbUseArea(true, "DBFNTX", Path("sh"), "B", true));
  ASSERT_TRUE(rt::DbSetIndex(Path("shk")));
  for (int i = 0; i < 300; ++i) {
    // Appends alternate between the two areas, so each area must read keys the other wrote.
    ASSERT_TRUE(rt::DbSelectArea(i % 2 ? "A" : "B"));
    ASSERT_TRUE(rt::DbAppend());
    char k[8];
    // 7919 shares no factor with 1000, so the 300 keys produced here are all different and
    // scattered.
    std::snprintf(k, sizeof k, "%04d", (i * 7919) % 1000);
    ASSERT_TRUE(rt::FieldPut(1, Value(k)));
    // In a shared table an append leaves the new record locked, as the lock tests show, so each
    // one is released before the other area appends.
    ASSERT_TRUE(rt::DbUnlock());
  }
  for (const char* a : {"A", "B"}) {
    ASSERT_TRUE(rt::DbSelectArea(a));
    std::vector<Value> keys = dbftest::Column(1);
    ASSERT_EQ(keys.size(), 300u) << a;
    for (size_t i = 1; i < keys.size(); ++i)
      ASSERT_LE(keys[i - 1].AsString(), keys[i].AsString()) << a << " at " << i;
  }
}

TEST_F(Ntx, DamagedIndexesGiveClearErrorsAndNoByteChanges) {
  ASSERT_TRUE(rt::DbCreate(Path("d"), {{"K", 'C', 20, 0}}));
  ASSERT_TRUE(rt::DbUseArea(true, "DBFNTX", Path("d"), "D", false));
  for (int i = 0; i < 200; ++i) {  // two levels of pages
    ASSERT_TRUE(rt::DbAppend());
    ASSERT_TRUE(rt::FieldPut(1, Value("key" + std::to_string(1000 + i))));
  }
  ASSERT_TRUE(rt::DbCreateIndex(Path("dk"), "K"));
  ASSERT_TRUE(rt::DbCloseArea());
  const std::string ntx = qxtest::ReadFile(Path("dk.ntx"));
  const std::string dbf = qxtest::ReadFile(Path("d.dbf"));
  const size_t root = U32(ntx, 4);
  const size_t rootKeys = U16(ntx, root);
  ASSERT_GT(rootKeys, 0u);
  ASSERT_NE(U32(ntx, RootChildAt(ntx, 0)), 0u);
  // The offset lies 10240 bytes past the end of the file.
  const uint32_t outside = static_cast<uint32_t>(ntx.size() + 1024 * 10);

  auto patched = [&](size_t at, uint32_t v) {
    std::string b = ntx;
    Put32(b, at, v);
    return b;
  };
  auto expectUnchanged = [&](const std::string& bytes, const char* what) {
    EXPECT_EQ(qxtest::ReadFile(Path("dk.ntx")), bytes) << what;
    EXPECT_EQ(qxtest::ReadFile(Path("d.dbf")), dbf) << what;
  };

  // Refused when opened: a root, a free list or a first page outside the file.
  struct Case {
    const char* what;
    std::string bytes;
  } atOpen[] = {
      {"root outside", patched(4, outside)},
      {"root not on a page", patched(4, 1030)},
      {"free list outside", patched(8, outside)},
      {"first page outside", patched(RootChildAt(ntx, 0), outside)},
      {"file cut short", ntx.substr(0, 1500)},
  };
  for (const auto& c : atOpen) {
    ASSERT_TRUE(qxtest::WriteFile(Path("dk.ntx"), c.bytes));
    // Each damaged file is tried on an exclusive and on a shared open, and both must refuse it the
    // same way.
    for (bool shared : {false, true}) {
      ASSERT_TRUE(rt::DbUseArea(true, "DBFNTX", Path("d"), "D", shared));
      EXPECT_FALSE(rt::DbSetIndex(Path("dk"))) << c.what;
      EXPECT_EQ(rt::DbLastError().code, rt::DbErrorCode::Corrupt) << c.what;
      EXPECT_NE(rt::DbLastError().description.find("Index damaged"), std::string::npos) << c.what;
      EXPECT_EQ(rt::IndexOrd(), 0) << c.what;
      ASSERT_TRUE(rt::DbCloseArea());
      expectUnchanged(c.bytes, c.what);
    }
  }

  // The last page is read only at the bottom: the error comes there, and a key that would
  // move into that page is not written to the table either.
  std::string bad = ntx;
  // Item rootKeys is the child pointer after the root's last key, i.e. the rightmost page.
  size_t last = U32(ntx, RootChildAt(ntx, rootKeys));
  // The page's first two bytes are its key count, as at the root, and 0xFFFF keys cannot fit in a
  // page.
  bad[last] = bad[last + 1] = '\xFF';  // more keys than a page holds
  ASSERT_TRUE(qxtest::WriteFile(Path("dk.ntx"), bad));
  for (bool shared : {false, true}) {
    ASSERT_TRUE(rt::DbUseArea(true, "DBFNTX", Path("d"), "D", shared));
    ASSERT_TRUE(rt::DbSetIndex(Path("dk")));
    // The open reads only the path to the top, so it succeeds and lands on record 1 ("key1000").
    EXPECT_EQ(rt::RecNo(), 1u);
    EXPECT_FALSE(rt::DbGoBottom());
    EXPECT_EQ(rt::DbLastError().code, rt::DbErrorCode::Corrupt);
    ASSERT_TRUE(rt::DbGoto(1));
    // "zzz" sorts after every "key..." value, so the key's new place is in the damaged last page.
    ASSERT_TRUE(rt::FieldPut(1, Value("zzz")));
    EXPECT_FALSE(rt::DbCommit());
    EXPECT_EQ(rt::DbLastError().code, rt::DbErrorCode::Corrupt);
    // The close fails too, since the pending change still cannot be written.
    EXPECT_FALSE(rt::DbCloseArea());
    expectUnchanged(bad, "bottom page damaged");
  }
}
