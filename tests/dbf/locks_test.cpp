#include <windows.h>

#include "dbf_fixture.h"

using dbftest::Child;
using dbftest::DbfTest;
using dbftest::Event;
using rt::Value;

namespace {

std::string Ident() { return "qxlocks" + std::to_string(GetCurrentProcessId()); }

}  // namespace

// holder <table> <ident> <rlock2|flock>: takes the lock in another process, says "ready",
// waits for "go", then changes record 2 (and with the file lock adds a record) and lets go.
QX_CHILD(holder) {
  if (argc < 5) return 2;
  dbftest::PrintErrors();
  std::string ident = argv[3], what = argv[4];
  if (!rt::DbUseArea(true, "DBFNTX", argv[2], "T", true)) return 3;
  if (!rt::DbGoto(2)) return 4;
  if (!(what == "flock" ? rt::FLock() : rt::RLock())) return 5;
  Event ready(ident + "_ready"), go(ident + "_go");
  ready.Set();
  if (!go.Wait()) return 6;
  if (!rt::FieldPut(1, Value("child"))) return 7;
  if (what == "flock" && (!rt::DbAppend() || !rt::FieldPut(1, Value("added")))) return 8;
  if (!rt::DbUnlock()) return 9;
  rt::DbCloseAll();
  return 0;
}

class Locks : public DbfTest {
 protected:
  void SetUp() override {
    DbfTest::SetUp();
    table_ = Path("shared");
    dbftest::MakeTable(table_, {{"A", 'C', 8, 0}}, {{"r1"}, {"r2"}, {"r3"}});
  }
  std::string table_;
};

TEST_F(Locks, ARecordLockElsewhereKeepsThatRecordAndTheFileLockOut) {
  Event ready(Ident() + "_ready"), go(Ident() + "_go");
  ASSERT_TRUE(rt::DbUseArea(true, "DBFNTX", table_, "T", true));
  Child child("holder", table_ + " " + Ident() + " rlock2");
  ASSERT_TRUE(child.Started());
  ASSERT_TRUE(ready.Wait());

  ASSERT_TRUE(rt::DbGoto(3));
  EXPECT_TRUE(rt::RLock());  // another record is free
  ASSERT_TRUE(rt::DbGoto(2));
  EXPECT_EQ(rt::FieldGet(1).AsString(), "r2      ");
  EXPECT_FALSE(rt::RLock());
  EXPECT_FALSE(rt::FLock());
  EXPECT_TRUE(rt::DbAppend());  // the new record is nobody else's
  EXPECT_FALSE(rt::NetErr());
  EXPECT_EQ(rt::RecNo(), 4u);
  EXPECT_TRUE(rt::DbUnlock(4));
  EXPECT_FALSE(rt::DbUnlock(4));  // not held any more
  ASSERT_TRUE(rt::DbGoto(2));

  go.Set();
  ASSERT_EQ(child.Wait(), 0);
  // The lock brings in what the other process wrote, without moving the record pointer.
  EXPECT_EQ(rt::FieldGet(1).AsString(), "r2      ");
  ASSERT_TRUE(rt::RLock());
  EXPECT_EQ(rt::FieldGet(1).AsString(), "child   ");
}

TEST_F(Locks, AFileLockElsewhereStopsAppendsAndEveryRecordLock) {
  Event ready(Ident() + "_ready"), go(Ident() + "_go");
  ASSERT_TRUE(rt::DbUseArea(true, "DBFNTX", table_, "T", true));
  ASSERT_TRUE(rt::DbGoto(2));
  Child child("holder", table_ + " " + Ident() + " flock");
  ASSERT_TRUE(child.Started());
  ASSERT_TRUE(ready.Wait());

  EXPECT_FALSE(rt::RLock());
  EXPECT_FALSE(rt::FLock());
  EXPECT_FALSE(rt::DbAppend());
  EXPECT_TRUE(rt::NetErr());
  EXPECT_EQ(rt::RecNo(), 2u);

  go.Set();
  ASSERT_EQ(child.Wait(), 0);
  ASSERT_TRUE(rt::FLock());
  EXPECT_EQ(rt::FieldGet(1).AsString(), "child   ");
  EXPECT_EQ(rt::LastRec(), 4u);
  ASSERT_TRUE(rt::DbGoBottom());
  EXPECT_EQ(rt::FieldGet(1).AsString(), "added   ");
  ASSERT_TRUE(rt::DbAppend());  // with the file lock held no record lock is needed
  EXPECT_EQ(rt::RecNo(), 5u);
}

TEST_F(Locks, LocksInOneProcessFollowTheArea) {
  ASSERT_TRUE(rt::DbUseArea(true, "DBFNTX", table_, "A", true));
  ASSERT_TRUE(rt::DbUseArea(true, "DBFNTX", table_, "B", true));
  ASSERT_TRUE(rt::DbSelectArea("A"));
  ASSERT_TRUE(rt::DbGoto(1));
  ASSERT_TRUE(rt::RLock());
  ASSERT_TRUE(rt::DbGoto(2));
  ASSERT_TRUE(rt::RLock());  // a new record lock lets go of the area's others
  ASSERT_TRUE(rt::DbSelectArea("B"));
  ASSERT_TRUE(rt::DbGoto(1));
  EXPECT_TRUE(rt::RLock());
  ASSERT_TRUE(rt::DbGoto(2));
  EXPECT_FALSE(rt::RLock());
  EXPECT_FALSE(rt::FLock());
  ASSERT_TRUE(rt::DbSelectArea("A"));
  ASSERT_TRUE(rt::DbUnlock());
  ASSERT_TRUE(rt::DbSelectArea("B"));
  EXPECT_TRUE(rt::FLock());  // its own record lock was let go first
  ASSERT_TRUE(rt::DbSelectArea("A"));
  EXPECT_FALSE(rt::RLock());
  EXPECT_FALSE(rt::DbAppend());
  EXPECT_TRUE(rt::NetErr());

  // In an exclusive table every lock is granted at once.
  rt::DbCloseAll();
  ASSERT_TRUE(rt::DbUseArea(true, "DBFNTX", table_, "X", false));
  EXPECT_TRUE(rt::RLock());
  EXPECT_TRUE(rt::FLock());
  EXPECT_TRUE(rt::DbUnlock(2));
}
