#pragma once
// Copies small files on worker threads ahead of a run. The run still reports every file in
// the order of its list, on its own thread: it replays what a copy did when its turn comes.
#include <windows.h>

#include <deque>
#include <memory>
#include <vector>

#include "sync_copy.h"

namespace mirvalt {

// Waits and wake-ups between the run and its workers happen per file. Slim locks and
// condition variables keep them in the process; under Wine, other primitives cost a round trip
// to the server each, which the copies themselves need.
class SlimLock {
 public:
  SlimLock() = default;
  SlimLock(const SlimLock&) = delete;
  SlimLock& operator=(const SlimLock&) = delete;
  void lock() { AcquireSRWLockExclusive(&l_); }
  void unlock() { ReleaseSRWLockExclusive(&l_); }
  // Releases the lock while waiting; pred is checked with the lock held.
  template <class Pred>
  void Wait(CONDITION_VARIABLE& cv, Pred pred) {
    while (!pred()) SleepConditionVariableSRW(&cv, &l_, INFINITE, 0);
  }
  // The same, but gives up after ms milliseconds; answers pred().
  template <class Pred>
  bool WaitFor(CONDITION_VARIABLE& cv, Pred pred, DWORD ms) {
    if (!pred()) SleepConditionVariableSRW(&cv, &l_, ms, 0);
    return pred();
  }

 private:
  SRWLOCK l_ = SRWLOCK_INIT;
};

// One copy handed to the pool: what it has done so far, as the worker tells it.
class CopyTicket : public CopyListener {
 public:
  void Started(int64_t size) override;
  void Copied(int64_t done) override;
  void Finish(CopyResult result);
  // Waits for the copy, passing on what it does as it happens, and answers its result.
  CopyResult Replay(CopyListener& to);

 private:
  SlimLock m_;
  CONDITION_VARIABLE cv_ = CONDITION_VARIABLE_INIT;
  bool started_ = false;
  bool finished_ = false;
  int64_t size_ = 0;
  int64_t done_ = 0;
  CopyResult result_;
  ULONGLONG wokenAt_ = 0;  // the worker's own: when it last woke the run's thread
};

class CopyPool {
 public:
  CopyPool(int workers, size_t blockSize);
  ~CopyPool();
  CopyPool(const CopyPool&) = delete;
  CopyPool& operator=(const CopyPool&) = delete;
  // False when no worker could be started: nothing may be submitted then.
  bool Running() const { return !threads_.empty(); }
  std::shared_ptr<CopyTicket> Submit(CopyJob job);

 private:
  static DWORD WINAPI Main(void* self);
  void Work();
  SlimLock m_;
  CONDITION_VARIABLE cv_ = CONDITION_VARIABLE_INIT;
  std::deque<std::pair<CopyJob, std::shared_ptr<CopyTicket>>> queue_;
  bool stop_ = false;
  size_t blockSize_;
  std::vector<HANDLE> threads_;
};

}  // namespace mirvalt
