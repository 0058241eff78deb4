// Damaged and out-of-step tables and indexes, as a failing disk or a peer program that writes
// a table without its index leaves them: each is refused, or read with a clear error on the
// walk, or read in full; never a walk without end, a record missed or a byte written.
#include <algorithm>
#include <functional>

#include "dbf_fixture.h"
#include "rt/settings.h"

using dbftest::DbfTest;
using rt::Value;

using dbftest::Put16;
using dbftest::Put32;
using dbftest::U16;
using dbftest::U32;

namespace {

constexpr uint32_t kRecords = 150;
constexpr size_t kKeyLen = 100;  // wide keys: eight to a page, a tree of three levels
constexpr size_t kHlen = 32 + 2 * 32 + 2;
constexpr size_t kRlen = 1 + kKeyLen + 5;


// Where item i of the NTX page at off lies (i equal to the count: the last child pointer).
size_t Item(const std::string& ntx, size_t page, size_t i) {
  return page + U16(ntx, page + 2 + 2 * i);
}
size_t Child(const std::string& ntx, size_t page, size_t i) {
  return U32(ntx, Item(ntx, page, i));
}
size_t Root(const std::string& ntx) { return U32(ntx, 4); }

std::string Key(uint32_t r) { return "key" + std::to_string(1000 + r); }

enum class Outcome { Refused, WalkError, Full };

// How a walk through the index ended: the records met, and whether it stopped on a damaged
// index error. A walk longer than the table can hold is cut off and fails the test.
struct Walk {
  std::vector<uint32_t> recs;
  bool damaged = false;
  bool endless = false;
};

Walk WalkAll(bool forward) {
  Walk w;
  bool ok = forward ? rt::DbGoTop() : rt::DbGoBottom();
  for (size_t guard = 0; ok; ++guard) {
    if (guard > 3 * kRecords) {
      w.endless = true;
      return w;
    }
    if (forward ? rt::Eof() : rt::Bof()) break;
    w.recs.push_back(rt::RecNo());
    ok = rt::DbSkip(forward ? 1 : -1);
    if (!forward && rt::Bof()) break;
  }
  if (!ok) {
    rt::DbError e = rt::DbLastError();
    w.damaged = e.code == rt::DbErrorCode::Corrupt &&
                e.description.find("Index damaged") != std::string::npos;
  }
  return w;
}

}  // namespace

class Damaged : public DbfTest {
 protected:
  void SetUp() override {
    DbfTest::SetUp();
    std::vector<std::vector<Value>> rows;
    for (uint32_t r = 1; r <= kRecords; ++r) rows.push_back({Value(Key(r)), Value(int(r))});
    dbftest::MakeTable(Path("t"), {{"K", 'C', int(kKeyLen), 0}, {"N", 'N', 5, 0}}, rows);
    ASSERT_TRUE(rt::DbUseArea(true, "DBFNTX", Path("t"), "T", false));
    ASSERT_TRUE(rt::DbCreateIndex(Path("tk"), "K"));
    ASSERT_TRUE(rt::DbCloseArea());
    dbf_ = qxtest::ReadFile(Path("t.dbf"));
    ntx_ = qxtest::ReadFile(Path("tk.ntx"));
    // The cases below need a root with at least three children over pages with children.
    const size_t root = Root(ntx_);
    ASSERT_GE(U16(ntx_, root), 2u);
    ASSERT_NE(Child(ntx_, Child(ntx_, root, 1), 0), 0u);
  }

  // Record r's first byte of its key field.
  static size_t KeyByte(uint32_t r) { return kHlen + size_t(r - 1) * kRlen + 1; }

  std::string dbf_, ntx_;
};

TEST_F(Damaged, EachDamageIsRefusedOrStopsTheWalkOrReadsInFull) {
  const size_t root = Root(ntx_);
  const size_t mid = Child(ntx_, root, 1);  // a page of the middle level, not the first
  const size_t leaf = Child(ntx_, mid, 1);  // a leaf, not the first
  const size_t firstLeaf = Child(ntx_, Child(ntx_, root, 0), 0);
  const uint32_t leafRec = U32(ntx_, Item(ntx_, leaf, 1) + 4);
  auto ntx = [&](std::function<void(std::string&)> change) {
    std::string b = ntx_;
    change(b);
    return b;
  };
  auto dbf = [&](std::function<void(std::string&)> change) {
    std::string b = dbf_;
    change(b);
    return b;
  };
  // Another writer's header: the same fields, the header padded after the field list.
  auto padded = [&](char pad) {
    std::string b = dbf_.substr(0, kHlen) + std::string(30, pad) + dbf_.substr(kHlen);
    Put16(b, 8, kHlen + 30);
    return b;
  };

  struct Case {
    const char* what;
    std::string dbf, ntx;
    Outcome outcome;
  } cases[] = {
      // Index pages.
      {"a second root child linked to the first", dbf_,
       ntx([&](std::string& b) { Put32(b, Item(b, root, 1), uint32_t(Child(b, root, 0))); }),
       Outcome::WalkError},
      {"a child pointing back to the root", dbf_,
       ntx([&](std::string& b) { Put32(b, Item(b, mid, 1), uint32_t(root)); }),
       Outcome::WalkError},
      {"a child on its parent's level", dbf_,
       ntx([&](std::string& b) { Put32(b, Item(b, mid, 1), uint32_t(Child(b, root, 2))); }),
       Outcome::WalkError},
      {"a page that is its own child", dbf_,
       ntx([&](std::string& b) { Put32(b, Item(b, mid, 1), uint32_t(mid)); }),
       Outcome::WalkError},
      {"a child off a page boundary", dbf_,
       ntx([&](std::string& b) { Put32(b, Item(b, mid, 1), uint32_t(leaf + 1)); }),
       Outcome::WalkError},
      {"a child past the end of the file", dbf_,
       ntx([&](std::string& b) { Put32(b, Item(b, mid, 1), uint32_t(b.size() + 4096)); }),
       Outcome::WalkError},
      {"a root that points at a leaf", dbf_,
       ntx([&](std::string& b) { Put32(b, 4, uint32_t(leaf)); }), Outcome::Refused},
      {"a later leaf with one key too many", dbf_,
       ntx([&](std::string& b) { Put16(b, leaf, U16(b, leaf) + 1u); }), Outcome::WalkError},
      {"the first leaf with one key too many", dbf_,
       ntx([&](std::string& b) { Put16(b, firstLeaf, U16(b, firstLeaf) + 1u); }),
       Outcome::Refused},
      // Pages that lost entries, still in order: only the count of a whole walk shows it.
      {"a later leaf with one key too few", dbf_,
       ntx([&](std::string& b) { Put16(b, leaf, U16(b, leaf) - 1u); }), Outcome::WalkError},
      {"the first leaf with one key too few", dbf_,
       ntx([&](std::string& b) { Put16(b, firstLeaf, U16(b, firstLeaf) - 1u); }),
       Outcome::WalkError},
      {"a middle page with one key too few", dbf_,
       ntx([&](std::string& b) { Put16(b, mid, U16(b, mid) - 1u); }), Outcome::WalkError},
      {"the root with one key too few", dbf_,
       ntx([&](std::string& b) { Put16(b, root, U16(b, root) - 1u); }), Outcome::WalkError},
      {"a root that points at a lower branch", dbf_,
       ntx([&](std::string& b) { Put32(b, 4, uint32_t(mid)); }), Outcome::WalkError},
      {"a damaged key byte", dbf_,
       ntx([&](std::string& b) { b[Item(b, leaf, 1) + 8 + 3] = '9'; }), Outcome::WalkError},
      {"an entry naming the record past the end", dbf_,
       ntx([&](std::string& b) { Put32(b, Item(b, leaf, 1) + 4, kRecords + 1); }),
       Outcome::WalkError},
      {"an entry naming another record", dbf_,
       ntx([&](std::string& b) { Put32(b, Item(b, leaf, 1) + 4, 1); }), Outcome::WalkError},
      {"the index cut short", dbf_, ntx_.substr(0, ntx_.size() / 2), Outcome::Refused},
      // The table changed without its index.
      {"a key field changed by another program",
       dbf([&](std::string& b) { b[KeyByte(leafRec) + 3] = '0'; }), ntx_, Outcome::WalkError},
      {"a key field changed to sort last",
       dbf([&](std::string& b) { b[KeyByte(leafRec)] = 'z'; }), ntx_, Outcome::WalkError},
      // Table headers.
      {"a header one byte too long", dbf([&](std::string& b) { Put16(b, 8, kHlen + 1); }), ntx_,
       Outcome::Refused},
      {"a header padded with zeros by another writer", padded('\0'), ntx_, Outcome::Full},
      {"a header padded with end marks", padded('\x1A'), ntx_, Outcome::Full},
      {"a header padded with CRs", padded('\r'), ntx_, Outcome::Full},
      {"a padded header whose list lost its end",
       [&] {
         std::string b = padded('\0');
         b[kHlen - 2] = ' ';
         return b;
       }(),
       ntx_, Outcome::Refused},
      // Not damage: read as they are.
      {"a deleted flag that is neither blank nor star",
       dbf([&](std::string& b) { b[KeyByte(7) - 1] = 'X'; }), ntx_, Outcome::Full},
      {"a number with stray characters",
       dbf([&](std::string& b) { b[KeyByte(9) + kKeyLen + 1] = 'x'; }), ntx_, Outcome::Full},
      {"two fields of one name", dbf([&](std::string& b) { b[64] = 'K'; }), ntx_, Outcome::Full},
  };

  std::vector<uint32_t> all;
  for (uint32_t r = 1; r <= kRecords; ++r) all.push_back(r);
  const std::vector<uint32_t> back(all.rbegin(), all.rend());

  for (const auto& c : cases) {
    ASSERT_TRUE(qxtest::WriteFile(Path("t.dbf"), c.dbf));
    ASSERT_TRUE(qxtest::WriteFile(Path("tk.ntx"), c.ntx));
    for (bool shared : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (shared ? ", shared" : ", exclusive"));
      bool opened = rt::DbUseArea(true, "DBFNTX", Path("t"), "T", shared);
      bool indexed = opened && rt::DbSetIndex(Path("tk"));
      rt::DbError refusal = rt::DbLastError();
      switch (c.outcome) {
        case Outcome::Refused:
          EXPECT_FALSE(indexed);
          EXPECT_EQ(refusal.code, rt::DbErrorCode::Corrupt) << refusal.description;
          if (opened) {
            EXPECT_EQ(rt::IndexOrd(), 0);
          }
          break;
        case Outcome::WalkError:
          for (bool forward : {true, false}) {
            ASSERT_TRUE(indexed) << refusal.description;
            Walk w = WalkAll(forward);
            EXPECT_FALSE(w.endless) << (forward ? "forward" : "backward");
            EXPECT_TRUE(w.damaged) << (forward ? "forward " : "backward ")
                                   << rt::DbLastError().description;
          }
          break;
        case Outcome::Full: {
          ASSERT_TRUE(indexed) << refusal.description;
          EXPECT_EQ(WalkAll(true).recs, all);
          EXPECT_EQ(WalkAll(false).recs, back);
          ASSERT_TRUE(rt::DbGoto(9));
          EXPECT_EQ(rt::FieldGet(1).AsString(), Key(9) + std::string(kKeyLen - Key(9).size(), ' '));
          break;
        }
      }
      rt::DbCloseArea();
      Raised();
      EXPECT_EQ(qxtest::ReadFile(Path("t.dbf")), c.dbf);
      EXPECT_EQ(qxtest::ReadFile(Path("tk.ntx")), c.ntx);
    }
  }
}

// Walks over an index in step with its table never report it out of step: a walk hides
// records or changes keys, a walk starts or turns elsewhere than at an end, a unique index
// holds fewer entries than the table has records.
TEST_F(Damaged, WalksOverAnIndexInStepAnswerWithoutError) {
  auto from = [](uint32_t first) {
    std::vector<uint32_t> v;
    for (uint32_t r = first; r <= kRecords; ++r) v.push_back(r);
    return v;
  };
  auto deleted = [&](const std::vector<uint32_t>& recs) {
    std::string b = dbf_;
    for (uint32_t r : recs) b[KeyByte(r) - 1] = '*';
    return b;
  };
  // Each walk answers the records it met; an error ends it.
  auto forward = [](std::function<bool()> start) {
    std::vector<uint32_t> recs;
    bool ok = start();
    for (size_t guard = 0; ok && !rt::Eof() && guard <= 3 * kRecords; ++guard) {
      recs.push_back(rt::RecNo());
      ok = rt::DbSkip(1);
    }
    EXPECT_TRUE(ok) << rt::DbLastError().description;
    return recs;
  };
  std::vector<uint32_t> hidden = from(1);
  hidden.erase(hidden.begin() + 74);
  hidden.erase(hidden.begin());
  hidden.pop_back();
  // A walk from the top that writes field pos of each record it meets (value(n) into the n-th).
  auto writing = [](int pos, std::function<Value(size_t)> value) {
    return [=] {
      std::vector<uint32_t> recs;
      bool ok = rt::DbGoTop();
      for (size_t guard = 0; ok && !rt::Eof() && guard <= 3 * kRecords; ++guard) {
        recs.push_back(rt::RecNo());
        ok = rt::FieldPut(pos, value(recs.size())) && rt::DbSkip(1);
      }
      EXPECT_TRUE(ok) << rt::DbLastError().description;
      return recs;
    };
  };

  struct Case {
    const char* what;
    std::string dbf;
    bool hide;
    std::function<std::vector<uint32_t>()> walk;
    std::vector<uint32_t> met;
  } cases[] = {
      {"deleted records hidden", deleted({1, 75, kRecords}), true,
       [&] { return forward(rt::DbGoTop); }, hidden},
      {"deleted records hidden, backwards", deleted({1, 75, kRecords}), true,
       [&] {
         std::vector<uint32_t> recs;
         bool ok = rt::DbGoBottom();
         for (size_t guard = 0; ok && !rt::Bof() && guard <= 3 * kRecords; ++guard) {
           recs.push_back(rt::RecNo());
           ok = rt::DbSkip(-1);
         }
         EXPECT_TRUE(ok) << rt::DbLastError().description;
         std::reverse(recs.begin(), recs.end());
         return recs;
       },
       hidden},
      {"every record hidden", deleted(from(1)), true,
       [&] {
         EXPECT_TRUE(rt::DbGoTop()) << rt::DbLastError().description;
         EXPECT_TRUE(rt::Eof());
         EXPECT_TRUE(rt::DbGoBottom()) << rt::DbLastError().description;
         EXPECT_TRUE(rt::Eof());
         return std::vector<uint32_t>{};
       },
       {}},
      {"a walk from a record reached by number", dbf_, false,
       [&] { return forward([] { return rt::DbGoto(40); }); }, from(40)},
      {"a walk that turns back", dbf_, false,
       [&] {
         return forward([] {  // from the top on to 6, back to 4
           bool ok = rt::DbGoTop();
           for (int i = 0; ok && i < 5; ++i) ok = rt::DbSkip(1);
           return ok && rt::DbSkip(-1) && rt::DbSkip(-1);
         });
       },
       from(4)},
      {"a walk that writes a field outside the key", dbf_, false,
       writing(2, [](size_t n) { return Value(int(n)); }), from(1)},
      // Keys that sort after every other: the record met moves to the end, and the walk ends.
      {"a walk that moves each record to the end", dbf_, false,
       writing(1, [](size_t n) { return Value('z' + std::to_string(n)); }), {1}},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(qxtest::WriteFile(Path("t.dbf"), c.dbf));
    for (bool shared : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (shared ? ", shared" : ", exclusive"));
      ASSERT_TRUE(qxtest::WriteFile(Path("tk.ntx"), ntx_));
      rt::SetDeleted(c.hide);
      ASSERT_TRUE(rt::DbUseArea(true, "DBFNTX", Path("t"), "T", shared));
      ASSERT_TRUE(rt::DbSetIndex(Path("tk"))) << rt::DbLastError().description;
      EXPECT_EQ(c.walk(), c.met);
      EXPECT_TRUE(rt::DbCloseArea());
      EXPECT_TRUE(Raised().empty());
      ASSERT_TRUE(qxtest::WriteFile(Path("t.dbf"), c.dbf));
    }
  }
  rt::SetDeleted(false);

  // A unique index keeps one record of each key.
  ASSERT_TRUE(rt::DbUseArea(true, "DBFNTX", Path("t"), "T", false));
  ASSERT_TRUE(rt::DbCreateIndex(Path("tu"), "LEFT(K,5)", true));  // "key10", "key11"
  ASSERT_TRUE(rt::DbCloseArea());
  for (bool shared : {false, true}) {
    SCOPED_TRACE(shared ? "unique, shared" : "unique, exclusive");
    ASSERT_TRUE(rt::DbUseArea(true, "DBFNTX", Path("t"), "T", shared));
    ASSERT_TRUE(rt::DbSetIndex(Path("tu")));
    EXPECT_EQ(forward(rt::DbGoTop), (std::vector<uint32_t>{1, 100}));
    EXPECT_TRUE(rt::DbCloseArea());
    EXPECT_TRUE(Raised().empty());
  }
}

// A record that another work area is adding stands blank in the table before its key reaches
// the index: a walk in between is in step. Once its fields are written, a record that is not
// in the index is out of step.
TEST_F(Damaged, ARecordBeingAddedElsewhereIsNotMissingFromTheIndex) {
  ASSERT_TRUE(rt::DbUseArea(true, "DBFNTX", Path("t"), "A", true));
  ASSERT_TRUE(rt::DbSetIndex(Path("tk")));
  ASSERT_TRUE(rt::DbAppend());
  ASSERT_TRUE(rt::FieldPut(1, Value("new")));  // in the buffer only
  ASSERT_TRUE(rt::DbUseArea(true, "DBFNTX", Path("t"), "B", true));
  ASSERT_TRUE(rt::DbSetIndex(Path("tk")));
  EXPECT_EQ(rt::LastRec(), kRecords + 1);
  EXPECT_EQ(dbftest::Forward().size(), kRecords) << rt::DbLastError().description;
  EXPECT_EQ(dbftest::Backward().size(), kRecords) << rt::DbLastError().description;
  EXPECT_TRUE(Raised().empty());

  ASSERT_TRUE(rt::DbSelectArea("A"));
  ASSERT_TRUE(rt::DbCommit());
  ASSERT_TRUE(rt::DbSelectArea("B"));
  EXPECT_EQ(dbftest::Forward().size(), kRecords + 1) << rt::DbLastError().description;
  EXPECT_TRUE(Raised().empty());
  rt::DbCloseAll();

  // The same record written by a program that leaves the index as it was.
  std::string dbf = qxtest::ReadFile(Path("t.dbf"));
  ASSERT_TRUE(qxtest::WriteFile(Path("tk.ntx"), ntx_));
  ASSERT_TRUE(rt::DbUseArea(true, "DBFNTX", Path("t"), "B", true));
  ASSERT_TRUE(rt::DbSetIndex(Path("tk")));
  Walk w = WalkAll(true);
  EXPECT_EQ(w.recs.size(), kRecords);
  EXPECT_TRUE(w.damaged) << rt::DbLastError().description;
  EXPECT_TRUE(WalkAll(false).damaged) << rt::DbLastError().description;
  rt::DbCloseAll();
  Raised();
  EXPECT_EQ(qxtest::ReadFile(Path("t.dbf")), dbf);
  EXPECT_EQ(qxtest::ReadFile(Path("tk.ntx")), ntx_);
}

// Two work areas add records at once and the later one's key reaches the index first: the
// earlier append then meets an entry for a record above its own, which is no damage.
TEST_F(Damaged, ARecordAddedElsewhereMeanwhileDoesNotStopAnAppend) {
  ASSERT_TRUE(rt::DbUseArea(true, "DBFNTX", Path("t"), "A", true));
  ASSERT_TRUE(rt::DbSetIndex(Path("tk")));
  ASSERT_TRUE(rt::DbAppend());
  ASSERT_TRUE(rt::FieldPut(1, Value("new1")));
  ASSERT_TRUE(rt::DbUseArea(true, "DBFNTX", Path("t"), "B", true));
  ASSERT_TRUE(rt::DbSetIndex(Path("tk")));
  ASSERT_TRUE(rt::DbAppend());
  ASSERT_TRUE(rt::FieldPut(1, Value("new2")));  // the same leaf as the other one
  ASSERT_TRUE(rt::DbCommit());
  ASSERT_TRUE(rt::DbSelectArea("A"));
  EXPECT_TRUE(rt::DbCommit()) << rt::DbLastError().description;
  EXPECT_EQ(dbftest::Forward().size(), kRecords + 2);
  EXPECT_TRUE(Raised().empty());
}

// An entry naming the record past the end would stand for the record an append adds, beside
// that record's own entry. An append that has met the entry (a walk read its page) is refused
// and taken back; one that has not is refused when the keys are equal, and every walk after it
// stops on the entry.
TEST_F(Damaged, AnEntryForTheRecordBeingAddedIsFoundByTheAppendOrTheWalks) {
  const size_t leaf = Child(ntx_, Child(ntx_, Root(ntx_), 1), 1);
  const size_t at = Item(ntx_, leaf, 1);
  const uint32_t named = U32(ntx_, at + 4);
  std::string bad = ntx_;
  Put32(bad, at + 4, kRecords + 1);
  for (bool walked : {true, false}) {
    for (bool sameKey : {false, true}) {
      for (bool shared : {false, true}) {
        SCOPED_TRACE(std::string(walked ? "walked first, " : "not walked, ") +
                     (sameKey ? "the lost record's key" : "a new key") +
                     (shared ? ", shared" : ", exclusive"));
        ASSERT_TRUE(qxtest::WriteFile(Path("t.dbf"), dbf_));
        ASSERT_TRUE(qxtest::WriteFile(Path("tk.ntx"), bad));
        ASSERT_TRUE(rt::DbUseArea(true, "DBFNTX", Path("t"), "T", shared));
        ASSERT_TRUE(rt::DbSetIndex(Path("tk")));
        if (walked) {
          EXPECT_TRUE(WalkAll(true).damaged);
        }
        ASSERT_TRUE(rt::DbAppend());
        ASSERT_TRUE(rt::FieldPut(1, Value(sameKey ? Key(named) : std::string("new"))));
        bool added = rt::DbCommit();
        if (walked || sameKey) {
          EXPECT_FALSE(added);
          EXPECT_EQ(rt::DbLastError().code, rt::DbErrorCode::Corrupt);
        }
        EXPECT_EQ(rt::LastRec(), added ? kRecords + 1 : kRecords);
        Walk w = WalkAll(true);
        EXPECT_FALSE(w.endless);
        EXPECT_TRUE(w.damaged) << rt::DbLastError().description;
        w = WalkAll(false);
        EXPECT_TRUE(w.damaged) << rt::DbLastError().description;
        rt::DbCloseArea();
        Raised();
        if (!added) {
          EXPECT_EQ(qxtest::ReadFile(Path("t.dbf")), dbf_);
          EXPECT_EQ(qxtest::ReadFile(Path("tk.ntx")), bad);
        }
      }
    }
  }
}

// The index update of an append fails: the table is as it was before the append.
TEST_F(Damaged, AFailedAppendIsTakenBackFromTheTable) {
  std::string bad = ntx_;
  const size_t root = Root(ntx_);
  const size_t lastMid = Child(ntx_, root, U16(ntx_, root));
  const size_t lastLeaf = Child(ntx_, lastMid, U16(ntx_, lastMid));
  bad[lastLeaf] = bad[lastLeaf + 1] = '\xFF';  // more keys than a page holds
  for (bool shared : {false, true}) {
    SCOPED_TRACE(shared ? "shared" : "exclusive");
    ASSERT_TRUE(qxtest::WriteFile(Path("t.dbf"), dbf_));
    ASSERT_TRUE(qxtest::WriteFile(Path("tk.ntx"), bad));
    ASSERT_TRUE(rt::DbUseArea(true, "DBFNTX", Path("t"), "T", shared));
    ASSERT_TRUE(rt::DbSetIndex(Path("tk")));
    ASSERT_TRUE(rt::DbAppend());
    ASSERT_TRUE(rt::FieldPut(1, Value("zzz")));  // its key goes into the damaged last leaf
    EXPECT_FALSE(rt::DbCommit());
    EXPECT_EQ(rt::DbLastError().code, rt::DbErrorCode::Corrupt);
    EXPECT_EQ(rt::LastRec(), kRecords);
    EXPECT_TRUE(rt::Eof());
    EXPECT_TRUE(rt::DbCloseArea());
    Raised();
    EXPECT_EQ(qxtest::ReadFile(Path("t.dbf")), dbf_);
    EXPECT_EQ(qxtest::ReadFile(Path("tk.ntx")), bad);
    ASSERT_TRUE(rt::DbUseArea(true, "DBFNTX", Path("t"), "T", shared));  // still opens
    EXPECT_EQ(rt::LastRec(), kRecords);
    rt::DbCloseArea();
  }
}

// attach <folder>: in one shared area, adds an index whose first leaf is damaged twice over (as
// a retry does) and appends; then, in another, adds a good index under two spellings of its
// name and appends. Answers 0 when every step answered as it should, else the wrong ones as
// bits; a commit that waits for itself never answers.
QX_CHILD(attach) {
  if (argc < 3) return 2;
  std::string dir = argv[2];
  rt::SetErrorHandler([](const rt::Error&) {});
  int wrong = 0;
  auto expect = [&](bool ok, int bit) {
    if (!ok) wrong |= bit;
  };
  expect(rt::DbUseArea(true, "DBFNTX", dir + "\\t", "T", true), 1);
  for (int attempt = 0; attempt < 2; ++attempt) {
    expect(!rt::DbSetIndex(dir + "\\bad"), 2);
    expect(rt::DbLastError().code == rt::DbErrorCode::Corrupt, 4);
  }
  expect(rt::IndexOrd() == 0, 8);
  expect(rt::DbAppend() && rt::FieldPut(1, Value("new")) && rt::DbCommit(), 16);
  rt::DbCloseAll();

  expect(rt::DbUseArea(true, "DBFNTX", dir + "\\t", "T", true), 1);
  expect(rt::DbSetIndex(dir + "\\tk"), 32);
  expect(!rt::DbSetIndex(dir + "\\.\\TK.NTX"), 64);
  expect(rt::DbLastError().code == rt::DbErrorCode::Argument, 128);
  expect(rt::DbAppend() && rt::FieldPut(1, Value("new2")) && rt::DbCommit(), 256);
  expect(rt::DbGoBottom() && rt::RecNo() == kRecords + 2, 512);
  rt::DbCloseAll();
  return wrong;
}

TEST_F(Damaged, AnIndexIsAttachedOnceAndOnlyWhenItOpens) {
  std::string bad = ntx_;
  const size_t firstLeaf = Child(ntx_, Child(ntx_, Root(ntx_), 0), 0);
  Put16(bad, firstLeaf, U16(bad, firstLeaf) + 1u);
  ASSERT_TRUE(qxtest::WriteFile(Path("bad.ntx"), bad));
  dbftest::Child child("attach", dir_.Path());
  ASSERT_TRUE(child.Started());
  EXPECT_EQ(child.Wait(20000), 0) << "-1: the child did not end in time";
}
