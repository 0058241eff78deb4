// Locks taken by a program that knows nothing of this library, with plain Win32 byte-range
// locks where the default driver puts them, are seen by the library's lock functions.
#include <windows.h>

#include <string>

#include "dbf_fixture.h"
#include "quarnex/dbase.h"
#include "rt/seams.h"

using dbftest::Child;
using dbftest::DbfTest;
using dbftest::Event;

namespace {

// Record n is locked by the single byte at kRecordBase + n, so record 2 is the byte at 1000000002.
constexpr uint64_t kRecordBase = 1000000000ull;    // + record number
// The file lock range starts at record 1's byte and spans every record byte after it, so it
// overlaps every record lock.
constexpr uint64_t kFileLockFrom = 1000000001ull;  // up to 2,000,000,001
constexpr uint64_t kFileLockLength = 1000000000ull;

std::string Ident() { return "qxnetlock" + std::to_string(GetCurrentProcessId()); }

}  // namespace

// rawlock <file> <offset> <length> <ident>: one exclusive byte-range lock, held until "go".
QX_CHILD(rawlock) {
  // argv[2] to argv[5] carry the four arguments; with fewer, the child exits with 2.
  if (argc < 6) return 2;
  // Sharing read and write lets this handle coexist with the test's own shared open of the table.
  HANDLE f = CreateFileA(argv[2], GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                         nullptr, OPEN_EXISTING, 0, nullptr);
  if (f == INVALID_HANDLE_VALUE) return 3;
  const uint64_t offset = _strtoui64(argv[3], nullptr, 10), length = _strtoui64(argv[4], nullptr, 10);
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(offset);
  at.OffsetHigh = static_cast<DWORD>(offset >> 32);
  // FAIL_IMMEDIATELY makes the child exit with 4 when the range is already held, instead of
  // blocking. The 64-bit length is split into low and high DWORDs the same way as the offset.
  if (!LockFileEx(f, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0,
                  static_cast<DWORD>(length), static_cast<DWORD>(length >> 32), &at))
    return 4;
  std::string ident = argv[5];
  Event ready(ident + "_ready"), go(ident + "_go");
  ready.Set();
  // Each failing step exits with its own code, so the 0 the test expects means the lock was taken,
  // held until "go" and released.
  if (!go.Wait()) return 5;
  UnlockFile(f, at.Offset, at.OffsetHigh, static_cast<DWORD>(length),
             static_cast<DWORD>(length >> 32));
  CloseHandle(f);
  return 0;
}

class NetLocks : public DbfTest {
 protected:
  void SetUp() override {
    DbfTest::SetUp();
    table_ = Path("shared");
    dbftest::MakeTable(table_, {{"A", 'C', 8, 0}}, {{"r1"}, {"r2"}, {"r3"}});
    // For the test's life, the layer's sleep seam returns at once. The scope sits in an optional
    // so TearDown can drop it before the base teardown runs.
    sleep_.emplace(rt::seams::SleepSeam(), [](unsigned) {});
  }
  void TearDown() override {
    sleep_.reset();
    DbfTest::TearDown();
  }
  bool LockAt(uint32_t record) {
    bool ok = rt::DbGoto(record) && RecLock();
    // A granted lock is let go, so the next probe starts with nothing held.
    if (ok) rt::DbUnlock();
    return ok;
  }
  std::string table_;
  std::optional<rt::Seam<rt::seams::SleepHook>::Scope> sleep_;
};

TEST_F(NetLocks, ARecordThenTheFileLockedElsewhere) {
  struct Case {
    const char* what;
    uint64_t offset, length;
    bool free[3];  // records 1 to 3 can be locked
  } cases[] = {
      {"record 2", kRecordBase + 2, 1, {true, false, true}},
      {"the file", kFileLockFrom, kFileLockLength, {false, false, false}},
  };
  ASSERT_TRUE(rt::DbUseArea(true, "DBFNTX", table_ + ".dbf", "T", true));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The events are declared inside the loop so each case gets new, unset events; the old ones
    // disappear once their last handles close.
    Event ready(Ident() + "_ready"), go(Ident() + "_go");
    Child child("rawlock", table_ + ".dbf " + std::to_string(c.offset) + " " +
                               std::to_string(c.length) + " " + Ident());
    ASSERT_TRUE(child.Started());
    ASSERT_TRUE(ready.Wait());
    // For "record 2" only record 2 is refused. For "the file" every record is refused, because the
    // file range covers each record byte.
    for (uint32_t r = 1; r <= 3; ++r) EXPECT_EQ(LockAt(r), c.free[r - 1]) << "record " << r;
    EXPECT_FALSE(FilLock());
    go.Set();
    ASSERT_EQ(child.Wait(), 0);
    for (uint32_t r = 1; r <= 3; ++r) EXPECT_TRUE(LockAt(r)) << "record " << r;
    EXPECT_TRUE(FilLock());
    // This releases the file lock just taken, so the next case starts with nothing held.
    rt::DbUnlock();
  }
}
