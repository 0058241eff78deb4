#pragma once
// Threads of our own and what they share: a slim lock with its guards, a condition to wait on
// under it, and a worker thread that runs one job at a time. All stay in the process: under
// Wine, a kernel event or mutex costs a round trip to the server on every wait and wake-up.
#include <functional>
#include <memory>

#include "rt/api.h"

namespace rt {

// An SRW lock: exclusive or shared, never taken twice by one thread.
class RT_API SlimLock {
 public:
  SlimLock() = default;
  SlimLock(const SlimLock&) = delete;
  SlimLock& operator=(const SlimLock&) = delete;
  void Lock();
  void Unlock();
  void LockShared();
  void UnlockShared();

  // Holds the lock for its scope.
  class [[nodiscard]] Guard {
   public:
    explicit Guard(SlimLock& l) : l_(l) { l_.Lock(); }
    ~Guard() { l_.Unlock(); }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;

   private:
    SlimLock& l_;
  };
  // Holds it shared for its scope.
  class [[nodiscard]] SharedGuard {
   public:
    explicit SharedGuard(SlimLock& l) : l_(l) { l_.LockShared(); }
    ~SharedGuard() { l_.UnlockShared(); }
    SharedGuard(const SharedGuard&) = delete;
    SharedGuard& operator=(const SharedGuard&) = delete;

   private:
    SlimLock& l_;
  };

 private:
  friend class Condition;
  void* state_ = nullptr;  // an SRWLOCK, unlocked when null
};

// A condition variable waited on with a SlimLock held exclusively.
class RT_API Condition {
 public:
  Condition() = default;
  Condition(const Condition&) = delete;
  Condition& operator=(const Condition&) = delete;

  // Until pred holds; the lock is released while waiting. pred is asked with the lock held.
  template <class Pred>
  void Wait(SlimLock& lock, Pred pred) {
    while (!pred()) Sleep(lock, kForever);
  }
  // The same, but one wait of at most ms milliseconds; answers pred().
  template <class Pred>
  bool WaitFor(SlimLock& lock, Pred pred, unsigned long ms) {
    if (!pred()) Sleep(lock, ms);
    return pred();
  }
  void WakeOne();
  void WakeAll();

 private:
  static constexpr unsigned long kForever = 0xFFFFFFFFul;
  void Sleep(SlimLock& lock, unsigned long ms);
  void* state_ = nullptr;  // a CONDITION_VARIABLE, empty when null
};

// A thread of its own that runs one job at a time and is kept for the next: Start hands it a
// job, Join waits until that job is done, Cancel asks it to stop early (the job reads
// Cancelled()). What a job leaves in its owner is the owner's to read after Join. The thread
// ends with the object, after the job in hand, which is cancelled first.
class RT_API WorkerThread {
 public:
  WorkerThread();
  ~WorkerThread();
  WorkerThread(const WorkerThread&) = delete;
  WorkerThread& operator=(const WorkerThread&) = delete;

  // FALSE when no thread could be made.
  bool Started() const;
  // After Join (or before any job). A job that holds no more than a pointer is kept without
  // allocating. FALSE when there is no thread: the job is dropped unrun, for the caller to do
  // itself, and Join has nothing to wait for.
  bool Start(std::function<void()> job);
  void Join();
  void Cancel();
  // Whether Cancel was called since the job in hand was started.
  bool Cancelled() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace rt
