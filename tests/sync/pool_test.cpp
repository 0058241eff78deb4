// The pool that copies small files ahead of a run.
#include <windows.h>

#include <atomic>
#include <memory>

#include "qx_test.h"
#include "rt/codepage.h"
#include "sync_pool.h"
#include "sync_support.h"

using namespace synctest;
using rt::seams::FileOp;

namespace {

DWORD WINAPI EndPool(void* pool) {
  static_cast<std::unique_ptr<mirvalt::CopyPool>*>(pool)->reset();
  return 0;
}

// A run that ends early (its thread unwinds) ends the pool with copies still queued: those
// are never made, and the end waits only for the copy in hand.
TEST(SyncPool, EndingThePoolLeavesQueuedCopiesUndone) {
  qxtest::TempDir tmp;
  const std::string src = tmp / "src", dst = tmp / "dst";
  MakeDirs(dst);
  constexpr int kFiles = 6;
  for (int i = 0; i < kFiles; ++i)
    Put(src + "\\f" + std::to_string(i) + ".txt", "x", Stamp(2024, 1, 1));
  const std::string first = src + "\\f0.txt";
  HANDLE inHand = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  HANDLE release = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  std::atomic<int> opened{0};
  auto hook = rt::seams::FileFaultSeam().Install([&](const rt::seams::FileOpCall& c) -> unsigned long {
    if (c.op != FileOp::Open) return 0;
    ++opened;
    if (c.path == first) {
      SetEvent(inHand);
      WaitForSingleObject(release, 30000);
    }
    return 0;
  });
  auto pool = std::make_unique<mirvalt::CopyPool>(1, 1 << 20);
  ASSERT_TRUE(pool->Running());
  for (int i = 0; i < kFiles; ++i) {
    const std::string name = "\\f" + std::to_string(i) + ".txt";
    mirvalt::CopyJob job;
    job.source = L"\\\\?\\" + rt::ToWide(src + name);
    job.target = L"\\\\?\\" + rt::ToWide(dst + name);
    job.targetDir = L"\\\\?\\" + rt::ToWide(dst);
    job.sourceWrite = Stamp(2024, 1, 1);
    pool->Submit(std::move(job));
  }
  ASSERT_EQ(WaitForSingleObject(inHand, 30000), WAIT_OBJECT_0);
  // The pool ends on another thread while its worker is in the first copy.
  HANDLE ender = CreateThread(nullptr, 0, EndPool, &pool, 0, nullptr);
  ASSERT_NE(ender, nullptr);
  // It cannot end before the copy in hand does.
  EXPECT_EQ(WaitForSingleObject(ender, 200), unsigned(WAIT_TIMEOUT));
  SetEvent(release);
  EXPECT_EQ(WaitForSingleObject(ender, 30000), WAIT_OBJECT_0);
  CloseHandle(ender);
  CloseHandle(inHand);
  CloseHandle(release);
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(Names(Snapshot(dst)), std::vector<std::string>{"f0.txt"});
}

}  // namespace
