#pragma once
// A worker thread that runs one job at a time, for reading ahead and writing behind.
#include <windows.h>

#include <functional>
#include <utility>

namespace qx::viewer {

// A thread of its own that runs one job at a time: Start hands it a job, Wait waits until the
// job is done. What the job leaves in its owner is the owner's to read after Wait.
class JobThread {
 public:
  JobThread() { thread_ = CreateThread(nullptr, 0, &JobThread::Main, this, 0, nullptr); }
  ~JobThread() {
    if (!thread_) return;
    Wait();
    AcquireSRWLockExclusive(&lock_);
    stop_ = true;
    ReleaseSRWLockExclusive(&lock_);
    WakeAllConditionVariable(&cv_);
    WaitForSingleObject(thread_, INFINITE);
    CloseHandle(thread_);
  }
  JobThread(const JobThread&) = delete;
  JobThread& operator=(const JobThread&) = delete;
  bool Started() const { return thread_ != nullptr; }

  // After Wait. A job that holds no more than a pointer is kept without allocating.
  void Start(std::function<void()> job) {
    AcquireSRWLockExclusive(&lock_);
    job_ = std::move(job);
    busy_ = true;
    ReleaseSRWLockExclusive(&lock_);
    WakeAllConditionVariable(&cv_);
  }
  void Wait() {
    AcquireSRWLockExclusive(&lock_);
    while (busy_) SleepConditionVariableSRW(&cv_, &lock_, INFINITE, 0);
    ReleaseSRWLockExclusive(&lock_);
  }

 private:
  static DWORD WINAPI Main(void* self) {
    static_cast<JobThread*>(self)->Run();
    return 0;
  }
  void Run() {
    AcquireSRWLockExclusive(&lock_);
    for (;;) {
      while (!busy_ && !stop_) SleepConditionVariableSRW(&cv_, &lock_, INFINITE, 0);
      if (!busy_) break;
      std::function<void()> job = std::move(job_);
      ReleaseSRWLockExclusive(&lock_);
      job();
      AcquireSRWLockExclusive(&lock_);
      busy_ = false;
      WakeAllConditionVariable(&cv_);
    }
    ReleaseSRWLockExclusive(&lock_);
  }

  HANDLE thread_ = nullptr;
  SRWLOCK lock_ = SRWLOCK_INIT;
  CONDITION_VARIABLE cv_ = CONDITION_VARIABLE_INIT;
  std::function<void()> job_;
  bool busy_ = false;
  bool stop_ = false;
};

}  // namespace qx::viewer
