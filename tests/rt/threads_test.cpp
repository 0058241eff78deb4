// The platform's threads: a worker runs its jobs one at a time on a thread of its own, Join
// waits for the job in hand, Cancel reaches it, and the end of the worker waits for its job.
#include "rt/threads.h"

#include <windows.h>

#include "rt/seams.h"
#include "rt/handles.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace {

// Holds a job until the test lets it go, so that the test sees the worker while it runs.
struct Gate {
  rt::SlimLock lock;
  rt::Condition changed;
  bool open = false;
  bool entered = false;
  void Enter() {
    rt::SlimLock::Guard g(lock);
    entered = true;
    changed.WakeAll();
    changed.Wait(lock, [this] { return open; });
  }
  void AwaitEntered() {
    rt::SlimLock::Guard g(lock);
    changed.Wait(lock, [this] { return entered; });
  }
  void Open() {
    {
      rt::SlimLock::Guard g(lock);
      open = true;
    }
    changed.WakeAll();
  }
};

TEST(WorkerThread, RunsEachJobOnItsOwnThreadAndJoinWaitsForIt) {
  rt::WorkerThread w;
  ASSERT_TRUE(w.Started());
  DWORD first = 0, second = 0;
  Gate gate;
  bool done = false;
  w.Start([&] {
    first = GetCurrentThreadId();
    gate.Enter();
    done = true;
  });
  gate.AwaitEntered();
  gate.Open();
  w.Join();
  EXPECT_TRUE(done) << "Join returned before the job ended";
  w.Start([&] { second = GetCurrentThreadId(); });
  w.Join();
  EXPECT_NE(first, GetCurrentThreadId());
  EXPECT_EQ(first, second) << "the thread is kept for the next job";
}

TEST(WorkerThread, CancelReachesTheJobInHandAndTheNextJobStartsAfresh) {
  rt::WorkerThread w;
  ASSERT_TRUE(w.Started());
  std::atomic<int> rounds{0};
  w.Start([&] {
    while (!w.Cancelled()) {
      ++rounds;
      Sleep(1);
    }
  });
  while (rounds == 0) Sleep(1);
  w.Cancel();
  w.Join();
  bool cancelledAtStart = true;
  w.Start([&] { cancelledAtStart = w.Cancelled(); });
  w.Join();
  EXPECT_FALSE(cancelledAtStart);
}

TEST(WorkerThread, ItsEndCancelsAndWaitsForTheJobInHand) {
  auto job = std::make_shared<int>(0);
  std::atomic<bool> ended{false};
  {
    Gate gate;  // outlives the worker
    rt::WorkerThread w;
    ASSERT_TRUE(w.Started());
    w.Start([&, job] {
      gate.Enter();
      while (!w.Cancelled()) Sleep(1);
      ended = true;
    });
    gate.AwaitEntered();
    gate.Open();
  }
  EXPECT_TRUE(ended);
  EXPECT_EQ(job.use_count(), 1) << "what the job held went with it";
}

DWORD WINAPI JoinWorker(void* worker) {
  static_cast<rt::WorkerThread*>(worker)->Join();
  return 0;
}

// Without a thread the job is refused, for the caller to do itself, and Join has nothing to wait
// for. Join runs on a thread of the test's own, so that a Join that waits forever fails the test
// instead of hanging the suite.
TEST(WorkerThread, WithoutAThreadStartRefusesTheJobAndJoinReturns) {
  auto noThreads = rt::seams::ThreadSeam().Install([] { return false; });
  rt::WorkerThread w;
  EXPECT_FALSE(w.Started());
  bool ran = false;
  EXPECT_FALSE(w.Start([&] { ran = true; }));
  EXPECT_FALSE(ran);
  rt::ScopedHandle joiner(CreateThread(nullptr, 0, &JoinWorker, &w, 0, nullptr));
  ASSERT_TRUE(joiner.Valid());
  ASSERT_EQ(WaitForSingleObject(joiner.Get(), 5000), WAIT_OBJECT_0)
      << "Join waits for a job that no thread runs";
}

TEST(Condition, AWaitForThatTimesOutAnswersThePredicate) {
  rt::SlimLock lock;
  rt::Condition c;
  rt::SlimLock::Guard g(lock);
  EXPECT_FALSE(c.WaitFor(lock, [] { return false; }, 1));
  EXPECT_TRUE(c.WaitFor(lock, [] { return true; }, 1));
}

}  // namespace
