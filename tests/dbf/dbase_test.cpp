/*
 * Tests the dBase helper routines against real DBF/NTX files in the fixture's folder: OpenDbf,
 * NetUse, NetInd, the lock and append retry helpers, ADSDBUNLOCK, App_Zap, CloseArea,
 * DbSelectAreaNoError, FindKey and NewID. The Dbase fixture replaces the message box and sleep
 * seams, so boxes are recorded instead of shown and each retry pause is counted instead of slept.
 * A test can set onPause_ to release a lock or file that a separate rt::DbServer holds at a chosen
 * pause, which makes the number of retries exact. Raised() is used to check how many errors
 * reached the error handling.
 */
#include "quarnex/dbase.h"

#include <windows.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <set>

#include "dbf_fixture.h"
#include "rt/seams.h"
#include "rt/settings.h"

using dbftest::DbfTest;
using rt::Value;

namespace {

// One recorded message box call, copied from the seam's call in SetUp so ExpectBox can check it
// later.
struct Box {
  std::string text, caption;
  unsigned flags;
  void* owner;
};

// Builds an array Value of index names, the form OpenDbf takes for several indexes; a single name
// is passed as a plain string Value instead.
Value Names(std::initializer_list<std::string> names) {
  Value a = Value::NewArray();
  for (const auto& n : names) a.AsArray()->push_back(Value(n));
  return a;
}

}  // namespace

// Message boxes and pauses are recorded; a pause may run an action (to let go of a lock that
// another holder keeps).
class Dbase : public DbfTest {
 protected:
  // Each hook stays installed as long as its optional scope holds it. The box hook answers IDOK.
  // The sleep hook expects every pause to be 1000 ms, and passes onPause_ the running count, so n
  // is 1 at the first pause of a call.
  void SetUp() override {
    DbfTest::SetUp();
    box_.emplace(rt::seams::MessageBoxSeam(), [this](const rt::seams::MessageBoxCall& c) {
      boxes_.push_back({c.text, c.caption, c.flags, c.owner});
      return IDOK;
    });
    sleep_.emplace(rt::seams::SleepSeam(), [this](unsigned ms) {
      EXPECT_EQ(ms, 1000u);
      ++pauses_;
      if (onPause_) onPause_(pauses_);
    });
  }
  // The scopes are reset before the base teardown, so the hooks that capture this are removed
  // before the rest of the fixture goes away.
  void TearDown() override {
    box_.reset();
    sleep_.reset();
    DbfTest::TearDown();
  }
  // Requires exactly one box since the last check, with a stop icon and no owner window; clearing
  // the list makes the next check start from nothing.
  void ExpectBox(const std::string& text, const std::string& caption) {
    ASSERT_EQ(boxes_.size(), 1u) << text;
    EXPECT_EQ(boxes_[0].text, text);
    EXPECT_EQ(boxes_[0].caption, caption);
    EXPECT_EQ(boxes_[0].flags, unsigned(MB_OK | MB_ICONSTOP));
    EXPECT_EQ(boxes_[0].owner, nullptr);
    boxes_.clear();
  }

  std::vector<Box> boxes_;
  // Counts pauses since the test last set it to zero; tests reset it before each measured call.
  int pauses_ = 0;
  // Optional action run at each pause with its count; tests clear it before the objects it
  // captures by reference go out of scope.
  std::function<void(int)> onPause_;
  std::optional<rt::Seam<rt::seams::MessageBoxHook>::Scope> box_;
  std::optional<rt::Seam<rt::seams::SleepHook>::Scope> sleep_;
};

// ---------------------------------------------------------------- OpenDbf

class OpenDbf : public Dbase {
 protected:
  // Three records stored as b, a, c, so in NAME order record 2 comes first; three identical
  // indexes are built exclusively and the area is closed so each test opens the table fresh.
  void SetUp() override {
    Dbase::SetUp();
    table_ = Path("Клиенты.2024");  // a dot in the name: ".dbf" is still added
    dbftest::MakeTable(table_ + ".dbf", {{"NAME", 'C', 8, 0}}, {{"b"}, {"a"}, {"c"}});
    ASSERT_TRUE(rt::DbUseArea(true, "DBFNTX", table_ + ".dbf", "MAKE", false));
    for (const char* i : {"i1", "i2", "i3"}) ASSERT_TRUE(rt::DbCreateIndex(Path(i), "NAME"));
    ASSERT_TRUE(rt::DbCloseArea());
  }
  std::string table_;
};

TEST_F(OpenDbf, OpensTheTableWithItsIndexesUnderTheNameOfTheFile) {
  ASSERT_TRUE(::OpenDbf(table_, std::nullopt, Value(Path("i1"))));
  EXPECT_TRUE(boxes_.empty());
  // The alias comes from the file name upper-cased, the dotted part included.
  EXPECT_EQ(rt::Alias(), "КЛИЕНТЫ.2024");
  EXPECT_EQ(rt::IndexOrd(), 1);
  EXPECT_EQ(rt::RecNo(), 2u);  // "a" is first in key order
  // Retry count 0 opens exclusively; any other count shares the table.
  EXPECT_FALSE(rt::DbUseArea(true, "DBFNTX", table_ + ".dbf", "OTHER", true));
  // The refused shared open sets the network error flag, showing the first open held the table
  // exclusively.
  EXPECT_TRUE(rt::NetErr());
  rt::DbCloseAll();
  ASSERT_TRUE(::OpenDbf(table_, "first", Value(), true, 3));
  ASSERT_TRUE(rt::DbUseArea(true, "DBFNTX", table_ + ".dbf", "OTHER", true));
  // Nothing holds the table, so three retries are allowed but none is used.
  EXPECT_EQ(pauses_, 0);
}

// The second call names an alias that is already open (in another case), a missing index, no
// retries and an unknown driver; none of these is used.
TEST_F(OpenDbf, AnOpenAliasIsSelectedAndMovedToItsTopWhateverElseIsAsked) {
  ASSERT_TRUE(::OpenDbf(table_, "cli", Names({Path("i1"), Path("i2")}), true, 2));
  ASSERT_TRUE(rt::DbGoBottom());
  ASSERT_TRUE(rt::DbSelectArea(0));
  int other = rt::Select();
  ASSERT_TRUE(::OpenDbf(table_, "CLI", Value(Path("missing")), true, 0, "no such driver"));
  EXPECT_TRUE(boxes_.empty());
  EXPECT_NE(rt::Select(), other);
  EXPECT_EQ(rt::Alias(), "CLI");
  EXPECT_EQ(rt::IndexOrd(), 1);
  // The call moved the area from the bottom to its top in the order of i1, where "a" is record 2.
  EXPECT_EQ(rt::RecNo(), 2u);
}

TEST_F(OpenDbf, MissingFilesAreNamedInMessageBoxes) {
  EXPECT_FALSE(::OpenDbf(Path("nothing")));
  ExpectBox("Не найден файл:" + Path("nothing") + ".dbf", "Ошибка!");
  EXPECT_FALSE(rt::Used());

  // A single index name: caption without "!".
  EXPECT_FALSE(::OpenDbf(table_, "one", Value(Path("none"))));
  ExpectBox("Не найден файл:" + Path("none") + ".ntx", "Ошибка");
  EXPECT_GT(rt::Select("one"), 0);  // the table stays open
  rt::DbCloseAll();

  // Three names with the second missing: the first is open, the third is not tried.
  EXPECT_FALSE(::OpenDbf(table_, "three", Names({Path("i1"), Path("gone"), Path("i3")}), true, 1));
  ExpectBox("Не найден файл:" + Path("gone") + ".ntx", "Ошибка!");
  EXPECT_EQ(rt::Select("three"), rt::Select());
  EXPECT_EQ(rt::IndexOrd(), 1);
  EXPECT_FALSE(rt::DbSetOrder(2));
  EXPECT_EQ(pauses_, 0);
  Raised();
}

// Retry count 2 gives two pauses; the first box names the table with an upper-case extension.
TEST_F(OpenDbf, FilesHeldElsewhereAreRetriedThenReported) {
  {
    // Opened exclusively and released when this block ends, before the index cases below.
    rt::DbServer holder(table_ + ".dbf", false);  // the table held exclusively
    ASSERT_TRUE(holder.Used());
    EXPECT_FALSE(::OpenDbf(table_, "t", Value(), true, 2));
    ExpectBox("Блокировка  открытия файла:" + table_ + ".DBF", "Ошибка!");
    EXPECT_EQ(pauses_, 2);
    EXPECT_TRUE(Raised().empty());
  }
  // An index held exclusively through another table of the same layout.
  ASSERT_TRUE(qxtest::WriteFile(Path("copy.dbf"), qxtest::ReadFile(table_ + ".dbf")));
  // A copy of the table with the same layout lets another area keep i2 exclusively without holding
  // the table itself.
  rt::DbServer holder(Path("copy"), false);
  ASSERT_TRUE(holder.SetIndex(Path("i2")));
  pauses_ = 0;
  EXPECT_FALSE(::OpenDbf(table_, "single", Value(Path("i2")), true, 1));
  ExpectBox("Блокировка при открытии файла:" + table_ + ".dbf", "Ошибка");
  EXPECT_EQ(pauses_, 2);  // two tries, each failure followed by a pause
  EXPECT_GT(rt::Select("single"), 0);
  pauses_ = 0;
  EXPECT_FALSE(::OpenDbf(table_, "list", Names({Path("i1"), Path("i2")}), true, 3));
  // With a list of names the box names the held index path without extension, and three retries
  // give three pauses.
  ExpectBox("Блокировка при открытии файла:" + Path("i2"), "Ошибка!");
  EXPECT_EQ(pauses_, 3);
  EXPECT_TRUE(Raised().empty());
}

// ---------------------------------------------------------------- retries

// Each operation fails while another holder keeps a lock (or the file); the holder lets go at
// the given pause (0: never).
TEST_F(Dbase, RetryCountsZeroAndOneBothRetryOnce) {
  // The helpers are called both on the current area (MINE) and on the separate server mine, both
  // shared on the same table.
  std::string t = Path("r");
  dbftest::MakeTable(t, {{"A", 'C', 2, 0}}, {{"x"}});
  ASSERT_TRUE(rt::DbUseArea(true, "DBFNTX", t, "MINE", true));
  rt::DbServer mine(t, true);
  ASSERT_TRUE(mine.Used());
  struct Case {
    const char* what;
    std::function<bool(int)> op;
  } ops[] = {
      {"AddRec", [](int r) { return AddRec(r); }},
      {"FilLock", [](int r) { return FilLock(r); }},
      {"RecLock", [](int r) { return RecLock(r); }},
      {"AddRecSer", [&](int r) { return AddRecSer(&mine, r); }},
      {"FilLockSer", [&](int r) { return FilLockSer(&mine, r); }},
      {"RecLockSer", [&](int r) { return RecLockSer(&mine, r); }},
  };
  // For example {3, 2, true, 2}: three retries allowed, the holder lets go at the second pause, so
  // the next try succeeds after two pauses. {0, 0, false, 1} shows that a count of 0 still pauses
  // once and retries once.
  struct Count {
    int retries, releaseAt;
    bool result;
    int pauses;
  } counts[] = {
      {0, 0, false, 1}, {1, 0, false, 1}, {3, 0, false, 3}, {3, 2, true, 2}, {0, 1, true, 1}};
  for (const auto& op : ops) {
    for (const auto& c : counts) {
      // A new holder per case takes a file lock, so every first try fails; it is destroyed at the
      // end of each iteration.
      rt::DbServer holder(t, true);
      ASSERT_TRUE(holder.FLock());
      ASSERT_TRUE(rt::DbSelectArea("MINE"));
      // Both areas stand on record 1 so the record lock variants have a record to lock.
      ASSERT_TRUE(rt::DbGoto(1));
      ASSERT_TRUE(mine.GoTo(1));
      pauses_ = 0;
      onPause_ = [&](int n) {
        if (n == c.releaseAt) holder.Unlock();
      };
      EXPECT_EQ(op.op(c.retries), c.result) << op.what << " retries " << c.retries;
      EXPECT_EQ(pauses_, c.pauses) << op.what << " retries " << c.retries;
      onPause_ = nullptr;
      // Each case lets go of its own locks so the next case starts with none held.
      ASSERT_TRUE(rt::DbUnlock());
      ASSERT_TRUE(mine.Unlock());
    }
  }
  EXPECT_TRUE(Raised().empty());
}

TEST_F(Dbase, NetUseAndNetIndRetryWhileTheFileIsHeld) {
  std::string t = Path("n");
  dbftest::MakeTable(t, {{"A", 'C', 2, 0}}, {{"x"}});
  ASSERT_TRUE(rt::DbUseArea(true, "DBFNTX", t, "MAKE", false));
  ASSERT_TRUE(rt::DbCreateIndex(Path("ni"), "A"));
  ASSERT_TRUE(rt::DbCloseArea());
  ASSERT_TRUE(qxtest::WriteFile(Path("n2.dbf"), qxtest::ReadFile(t + ".dbf")));
  struct Case {
    int count, releaseAt;
    bool result;
    int pauses;
  } useCases[] = {{0, 0, false, 1}, {2, 0, false, 2}, {2, 1, true, 1}},
    indCases[] = {
        {0, 0, false, 2}, {1, 0, false, 2}, {2, 0, false, 2}, {3, 0, false, 3}, {3, 1, true, 1}};
  for (const auto& c : useCases) {
    auto holder = std::make_unique<rt::DbServer>(t, false);
    pauses_ = 0;
    onPause_ = [&](int n) {
      if (n == c.releaseAt) holder->Close();
    };
    EXPECT_EQ(NetUse(t, "U", true, c.count), c.result) << c.count;
    EXPECT_EQ(pauses_, c.pauses) << c.count;
    EXPECT_EQ(rt::Select("U") > 0, c.result);
    rt::DbCloseAll();
  }
  for (const auto& c : indCases) {
    ASSERT_TRUE(rt::DbUseArea(true, "DBFNTX", t, "I", true));
    // The index is held exclusively through the copy n2, while the table itself is open shared in
    // area I.
    auto holder = std::make_unique<rt::DbServer>(Path("n2"), false);
    ASSERT_TRUE(holder->SetIndex(Path("ni")));
    pauses_ = 0;
    onPause_ = [&](int n) {
      if (n == c.releaseAt) holder->Close();
    };
    EXPECT_EQ(NetInd(Path("ni"), c.count), c.result) << c.count;
    EXPECT_EQ(pauses_, c.pauses) << c.count;
    EXPECT_EQ(rt::IndexOrd(), c.result ? 1 : 0);
    rt::DbCloseAll();
  }
  onPause_ = nullptr;
  EXPECT_TRUE(Raised().empty());
}

TEST_F(Dbase, AFailureOtherThanAHeldFileIsNotRetriedNorTakenForSuccess) {
  // Clipper's rule counts only the network flag; a damaged table or a table opened read-only
  // never opens or appends, and must not be answered TRUE.
  ASSERT_TRUE(qxtest::WriteFile(Path("bad.dbf"), "not a table at all, but long enough to read"));
  // A file that is not a table fails at once: no pause and exactly one raised error.
  EXPECT_FALSE(NetUse(Path("bad"), "BAD", true, 3));
  EXPECT_EQ(pauses_, 0);
  EXPECT_EQ(Raised().size(), 1u);
  dbftest::MakeTable(Path("ro"), {{"A", 'C', 2, 0}}, {});
  // The last argument opens the table read-only, so AddRec must fail without retries and add no
  // record.
  ASSERT_TRUE(rt::DbUseArea(true, "DBFNTX", Path("ro"), "RO", true, true));
  EXPECT_FALSE(AddRec(3));
  EXPECT_EQ(pauses_, 0);
  EXPECT_EQ(Raised().size(), 1u);
  EXPECT_EQ(rt::LastRec(), 0u);
}

// ---------------------------------------------------------------- unlock, copy, select, close

TEST_F(Dbase, AdsDbUnlockAnswersFalseForEveryFailureAndRaisesNothing) {
  std::string t = Path("u");
  dbftest::MakeTable(t, {{"A", 'C', 2, 0}}, {{"x"}, {"y"}});
  ASSERT_TRUE(rt::DbUseArea(true, "DBFNTX", t, "U", true));
  rt::DbServer other(t, true);
  ASSERT_TRUE(rt::DbGoto(2));
  ASSERT_TRUE(rt::RLock());
  ASSERT_TRUE(other.GoTo(2));
  EXPECT_FALSE(other.RLock());
  // With a record number, only that record's lock is released; record 1 is not locked, so the
  // answer is false.
  EXPECT_FALSE(ADSDBUNLOCK(1u));  // not held
  EXPECT_TRUE(ADSDBUNLOCK(2u));
  // The other holder can lock record 2 now, showing the release reached the file.
  EXPECT_TRUE(other.RLock());
  EXPECT_TRUE(ADSDBUNLOCK());  // nothing held: nothing fails
  ASSERT_TRUE(rt::DbSelectArea(0));
  EXPECT_FALSE(ADSDBUNLOCK());  // no table in the area
  EXPECT_FALSE(ADSDBUNLOCK(1u));
  EXPECT_TRUE(Raised().empty());
}

// The source stands on record 2 and the target on record 1, while an empty area is current.
TEST_F(Dbase, AppZapCopiesTheFieldsOfTheSameNameIntoTheCurrentTargetRecord) {
  dbftest::MakeTable(Path("src"),
                     {{"NAME", 'C', 10, 0}, {"QTY", 'N', 5, 0}, {"ONLYSRC", 'D', 8, 0}},
                     {{"first", 1, rt::Date{dbftest::Jd(2024, 1, 1)}},
                      {"second", 2, rt::Date{dbftest::Jd(2024, 1, 2)}}});
  dbftest::MakeTable(Path("dst"), {{"QTY", 'N', 5, 0}, {"OTHER", 'C', 3, 0}, {"NAME", 'C', 10, 0}},
                     {{0, "o1", "old1"}, {0, "o2", "old2"}});
  ASSERT_TRUE(rt::DbUseArea(true, "DBFNTX", Path("src"), "SRC", false));
  ASSERT_TRUE(rt::DbGoto(2));
  ASSERT_TRUE(rt::DbUseArea(true, "DBFNTX", Path("dst"), "DST", false));
  ASSERT_TRUE(rt::DbGoto(1));
  ASSERT_TRUE(rt::DbSelectArea(0));
  const int current = rt::Select();
  // The source is named by a string and the target by a symbol, in lower case.
  App_Zap(Value("src"), Value(rt::Symbol("dst")));
  EXPECT_EQ(rt::Select(), current);
  ASSERT_TRUE(rt::DbSelectArea("DST"));
  EXPECT_EQ(rt::LastRec(), 2u);
  EXPECT_EQ(rt::RecNo(), 1u);
  // QTY and NAME are copied by name although they stand at other positions in the target; OTHER
  // keeps its value and ONLYSRC, which the target lacks, is not used.
  EXPECT_EQ(rt::FieldGet(1).AsInteger(), 2);
  EXPECT_EQ(rt::FieldGet(2).AsString(), "o1 ");
  EXPECT_EQ(rt::FieldGet(3).AsString(), "second    ");
  ASSERT_TRUE(rt::DbGoto(2));
  // Only the current target record changes; record 2 and the record count are untouched.
  EXPECT_EQ(rt::FieldGet(3).AsString(), "old2      ");
  EXPECT_TRUE(Raised().empty());
  App_Zap(Value("nosuch"), Value(2));
  // An unknown source alias raises one error.
  EXPECT_EQ(Raised().size(), 1u);
}

TEST_F(Dbase, CloseAreaAndSelectionWithoutErrors) {
  dbftest::MakeTable(Path("a"), {{"A", 'C', 1, 0}}, {{"a"}});
  dbftest::MakeTable(Path("b"), {{"B", 'C', 1, 0}}, {{"b"}});
  ASSERT_TRUE(rt::DbUseArea(true, "DBFNTX", Path("a"), "A", true));
  ASSERT_TRUE(rt::DbUseArea(true, "DBFNTX", Path("b"), "B", true));
  ASSERT_TRUE(rt::DbSelectArea(1));

  // Closing another area leaves the current area selected.
  CloseArea(Value("b"));
  EXPECT_EQ(rt::Select(), 1);
  EXPECT_EQ(rt::Select("B"), 0);
  CloseArea(Value("nosuch"));
  EXPECT_EQ(rt::Select(), 1);
  ASSERT_TRUE(rt::DbSelectArea(5));
  CloseArea(Value(rt::Symbol("a")));
  EXPECT_EQ(rt::Select(), 5);
  EXPECT_EQ(rt::Select("A"), 0);

  // Areas 1 and 2 are free again, so the new area opens as 1.
  ASSERT_TRUE(rt::DbUseArea(true, "DBFNTX", Path("a"), "A", true));
  ASSERT_TRUE(rt::DbSelectArea(3));
  struct Case {
    Value area;
    bool ok;
    int current;
  } cases[] = {
      {Value("a"), true, 1},       {Value(rt::Symbol("A")), true, 1},
      {Value("nosuch"), false, 1}, {Value(7), true, 7},
      {Value(-1), false, 7},       {Value(100000), false, 7},
      {Value(), false, 7},         {Value(0), true, 2},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DbSelectAreaNoError(c.area), c.ok) << dbftest::Text(c.area);
    EXPECT_EQ(rt::Select(), c.current) << dbftest::Text(c.area);
  }
  EXPECT_TRUE(Raised().empty());
}

// ---------------------------------------------------------------- FindKey

TEST_F(Dbase, FindKeyAnswersAFreeValue) {
  // For example {1, 2, 4, 9} with length 1 answers 3, the first unused value; {1, 2, 4} with
  // length 2 answers 5, one past the last, because only a last key of all nines makes gaps count.
  struct Case {
    const char* what;
    std::vector<int> keys;
    int length;
    Value want;
  } cases[] = {
      {"below the first", {2, 3}, 2, Value(1)},
      {"after the last", {1, 2, 4}, 2, Value(5)},  // gaps only when the last is all nines
      {"a gap", {1, 2, 4, 9}, 1, Value(3)},
      {"all taken", {1, 2, 3, 4, 5, 6, 7, 8, 9}, 1, Value()},
      {"empty table", {}, 3, Value(1)},
      {"repeated keys", {1, 1, 2, 9}, 1, Value(3)},
      {"a zero key", {0, 1, 2, 9, 9}, 1, Value(3)},
  };
  int n = 0;
  for (const auto& c : cases) {
    for (bool server : {false, true}) {
      std::string t = Path(std::string("k").append(std::to_string(++n)));
      std::vector<std::vector<Value>> recs;
      // With no keys the loop does not run, so the modulo never divides by zero.
      for (size_t i = 0; i < c.keys.size(); ++i)  // stored out of key order (7: prime to sizes)
        recs.push_back({Value(c.keys[(i * 7 + 3) % c.keys.size()]), Value(int(i))});
      dbftest::MakeTable(t, {{"NUM", 'N', 4, 0}, {"SEQ", 'N', 3, 0}}, recs);
      ASSERT_TRUE(rt::DbUseArea(true, "DBFNTX", t, "K", false));
      ASSERT_TRUE(rt::DbCreateIndex(t + "x", "NUM"));
      // The index exists but order 0 and the bottom are set, so FindKey must pick the order and
      // position itself; afterwards it is expected to restore order 0 and leave the record first
      // in key order.
      ASSERT_TRUE(rt::DbSetOrder(0));
      uint32_t firstInOrder = 0;
      if (!c.keys.empty()) {
        ASSERT_TRUE(rt::DbSetOrder(1));
        ASSERT_TRUE(rt::DbGoTop());
        firstInOrder = rt::RecNo();
        ASSERT_TRUE(rt::DbSetOrder(0));
      }
      ASSERT_TRUE(rt::DbGoBottom());
      Value got;
      if (server) {
        rt::DbCloseAll();
        rt::DbServer s(t, false);
        ASSERT_TRUE(s.SetIndex(t + "x"));
        ASSERT_TRUE(s.SetOrder(0));
        got = FindKeySer(&s, "num", c.length, Value(1));
        EXPECT_EQ(s.IndexOrd(), 0) << c.what;
        if (!c.keys.empty()) {
          EXPECT_EQ(s.RecNo(), firstInOrder) << c.what;
        }
      } else {
        ASSERT_TRUE(rt::DbSelectArea(0));
        // The alias is given in lower case, the order by its index file name; the caller's area 2
        // is current.
        got = FindKey(Value("k"), "NUM", c.length,
                      Value(std::string("K").append(std::to_string(n)).append("X")));
        EXPECT_EQ(rt::Select(), 2) << c.what;  // the caller's area stays current
        ASSERT_TRUE(rt::DbSelectArea("K"));
        EXPECT_EQ(rt::IndexOrd(), 0) << c.what;
        if (!c.keys.empty()) {
          EXPECT_EQ(rt::RecNo(), firstInOrder) << c.what;
        }
      }
      EXPECT_TRUE(got.ExactlyEquals(c.want))
          << c.what << (server ? " (server)" : "") << ": " << dbftest::Text(got);
      rt::DbCloseAll();
    }
  }
  EXPECT_TRUE(Raised().empty());
}

TEST_F(Dbase, FindKeyOfACharacterKeyAnswersItsDigitsRightAligned) {
  std::vector<std::vector<Value>> recs;
  for (const char* k : {"    3", "99999", "    1", "    6", "    2", "    5", "    4"})
    recs.push_back({Value(k)});
  dbftest::MakeTable(Path("c"), {{"CODE", 'C', 5, 0}}, recs);
  ASSERT_TRUE(rt::DbUseArea(true, "DBFNTX", Path("c"), "C", true));
  ASSERT_TRUE(rt::DbCreateIndex(Path("cx"), "CODE"));
  Value got = FindKey(Value("C"), "CODE", 5, Value(1));
  // Keys 1 to 6 are taken and 99999 is last, so the answer is 7, padded to the field width of 5.
  EXPECT_TRUE(got.ExactlyEquals(Value("    7"))) << dbftest::Text(got);
  rt::DbServer s(Path("c"), true);
  // Without the index file the natural order has "99999" second: the walk is not needed.
  got = FindKeySer(&s, "CODE", 5, Value(0));
  EXPECT_TRUE(got.ExactlyEquals(Value("    2"))) << dbftest::Text(got);

  // Faults go to the error handling: an unknown field, area or order, no data server.
  EXPECT_TRUE(FindKey(Value("C"), "NOPE", 5, Value(1)).IsNil());
  EXPECT_TRUE(FindKey(Value("nosuch"), "CODE", 5, Value(1)).IsNil());
  EXPECT_TRUE(FindKey(Value("C"), "CODE", 5, Value(4)).IsNil());
  EXPECT_TRUE(FindKeySer(nullptr, "CODE", 5, Value(1)).IsNil());
  // The four fault cases each raise one error and answer NIL.
  EXPECT_EQ(Raised().size(), 4u);
}

// ---------------------------------------------------------------- NewID

class NewId : public Dbase {
 protected:
  void SetUp() override {
    Dbase::SetUp();
    // DOC holds "99", the largest value of its two digits, and ACT holds 41 right-aligned in six.
    dbftest::MakeTable(Path("fconf"), {{"DOC", 'C', 2, 0}, {"ACT", 'C', 6, 0}}, {{"99", "    41"}});
    dbftest::MakeTable(Path("work"), {{"DOC", 'C', 2, 0}}, {{"50"}});
  }
};

TEST_F(NewId, CountsOnAndWrapsAfterTheNines) {
  ASSERT_TRUE(rt::DbUseArea(true, "DBFNTX", Path("fconf"), "Fconf", true));
  ASSERT_TRUE(rt::DbUseArea(true, "DBFNTX", Path("work"), "WORK", true));
  struct Case {
    const char* field;
    int length;
    bool lock;
    int64_t want;
    const char* stored;
  } cases[] = {
      {"DOC", 2, false, 1, " 1"},      {"doc", 2, true, 2, " 2"},
      {"ACT", 6, false, 42, "    42"}, {"ACT", 6, true, 43, "    43"},
      {"ACT", 2, false, 44, "44    "}, {"ACT", 1, false, 1, "1     "},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NewID(c.field, c.length, "Fconf", c.lock), c.want) << c.field << c.length;
    // NewID leaves the caller's area current after working in the counter area.
    EXPECT_EQ(rt::Alias(), "WORK");
    ASSERT_TRUE(rt::DbSelectArea("Fconf"));
    EXPECT_EQ(rt::FieldGet(rt::FieldPos(c.field)).AsString(), c.stored) << c.field << c.length;
    ASSERT_TRUE(rt::DbSelectArea("WORK"));
  }
  // Written through to the file, and no lock left behind.
  rt::DbServer other(Path("fconf"), true);
  EXPECT_EQ(other.FieldGet("DOC").AsString(), " 2");
  // Another holder can lock the record, so no call left a lock behind.
  EXPECT_TRUE(other.RLock());
  EXPECT_EQ(pauses_, 0);
}

TEST_F(NewId, TheCounterAliasNotOpenGivesZeroAndWritesNothing) {
  ASSERT_TRUE(rt::DbUseArea(true, "DBFNTX", Path("work"), "WORK", true));
  const std::string before = qxtest::ReadFile(Path("work.dbf"));
  for (bool lock : {false, true}) {
    EXPECT_EQ(NewID("DOC", 2, "Fconf", lock), 0);
    EXPECT_EQ(rt::Alias(), "WORK");
    EXPECT_EQ(rt::FieldGet(1).AsString(), "50");
  }
  rt::DbCloseAll();
  EXPECT_EQ(qxtest::ReadFile(Path("work.dbf")), before);
  EXPECT_TRUE(Raised().empty());
}

TEST_F(NewId, ALockHeldElsewhereGivesZeroAfterSixRoundsOfTries) {
  ASSERT_TRUE(rt::DbUseArea(true, "DBFNTX", Path("fconf"), "CNT", true));
  rt::DbServer holder(Path("fconf"), true);
  ASSERT_TRUE(holder.RLock());
  const std::string before = qxtest::ReadFile(Path("fconf.dbf"));
  // With the record held elsewhere, six rounds of 30 pauses pass and nothing is written.
  EXPECT_EQ(NewID("ACT", 6, "cnt", true), 0);
  EXPECT_EQ(pauses_, 6 * 30);
  EXPECT_EQ(qxtest::ReadFile(Path("fconf.dbf")), before);
  // Let go during the fourth round: the number comes then.
  pauses_ = 0;
  onPause_ = [&](int n) {
    // Pause 95 falls in the fourth round; the first call wrote nothing, so the counter moves from
    // 41 to 42.
    if (n == 3 * 30 + 5) holder.Unlock();
  };
  EXPECT_EQ(NewID("ACT", 6, "cnt", true), 42);
  EXPECT_EQ(pauses_, 3 * 30 + 5);
}
