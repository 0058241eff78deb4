/*
 * Wraps Windows slim locks and condition variables, each kept in one pointer-sized field, and
 * builds on them a worker thread that runs one job at a time. Owner and thread share a heap State
 * under its lock: Start stores the job and sets busy, Run takes it, runs it unlocked, clears busy
 * and wakes all waiters, and Join waits for busy to clear. Cancel only sets a flag the job may
 * read.
 */
#include "rt/threads.h"

#include <windows.h>

#include <atomic>
#include <utility>

#include "rt/handles.h"
#include "rt/seams.h"

namespace rt {

static_assert(sizeof(SRWLOCK) == sizeof(void*), "SlimLock holds an SRWLOCK in a pointer");
static_assert(sizeof(CONDITION_VARIABLE) == sizeof(void*),
              "Condition holds a CONDITION_VARIABLE in a pointer");

namespace {
PSRWLOCK Srw(void*& state) { return reinterpret_cast<PSRWLOCK>(&state); }
}  // namespace

void SlimLock::Lock() { AcquireSRWLockExclusive(Srw(state_)); }
void SlimLock::Unlock() { ReleaseSRWLockExclusive(Srw(state_)); }
void SlimLock::LockShared() { AcquireSRWLockShared(Srw(state_)); }
void SlimLock::UnlockShared() { ReleaseSRWLockShared(Srw(state_)); }

// The lock is released during the wait and held again on return; the wait may also end by timeout
// or spuriously, so callers recheck their condition. Flag 0 waits in exclusive mode.
void Condition::Sleep(SlimLock& lock, unsigned long ms) {
  SleepConditionVariableSRW(reinterpret_cast<PCONDITION_VARIABLE>(&state_), Srw(lock.state_), ms,
                            0);
}
void Condition::WakeOne() { WakeConditionVariable(reinterpret_cast<PCONDITION_VARIABLE>(&state_)); }
void Condition::WakeAll() {
  WakeAllConditionVariable(reinterpret_cast<PCONDITION_VARIABLE>(&state_));
}

// Apart from its owner, so that the thread's function can reach it before the owner is built.
struct WorkerThread::State {
  SlimLock lock;
  Condition changed;  // a job handed over, done, or the end asked for
  std::function<void()> job;
  bool busy = false;
  bool stop = false;
  std::atomic<bool> cancel{false};
  ScopedHandle thread;

  static DWORD WINAPI Main(void* self) {
    static_cast<State*>(self)->Run();
    return 0;
  }
  void Run() {
    for (;;) {
      std::function<void()> next;
      {
        SlimLock::Guard g(lock);
        changed.Wait(lock, [this] { return busy || stop; });
        // busy is tested before stop, so a job handed over before stop was asked for still runs.
        if (!busy) return;
        next = std::move(job);
      }
      next();
      next = nullptr;  // what the job holds goes before Join returns
      {
        SlimLock::Guard g(lock);
        busy = false;
      }
      // Several Join callers may wait at once, and every one of them must see busy cleared.
      changed.WakeAll();
    }
  }
};

WorkerThread::WorkerThread() : state_(std::make_unique<State>()) {
  if (seams::ThreadAllowed())
    state_->thread.Reset(CreateThread(nullptr, 0, &State::Main, state_.get(), 0, nullptr));
}

WorkerThread::~WorkerThread() {
  if (!Started()) return;
  Cancel();
  Join();
  {
    SlimLock::Guard g(state_->lock);
    state_->stop = true;
  }
  state_->changed.WakeAll();
  // Waiting for the thread to exit keeps State alive until Run has returned.
  WaitForSingleObject(state_->thread.Get(), INFINITE);
}

bool WorkerThread::Started() const { return state_->thread.Valid(); }

bool WorkerThread::Start(std::function<void()> job) {
  // Without a thread no job could ever end: a busy mark here would hold Join forever.
  if (!Started()) return false;
  {
    SlimLock::Guard g(state_->lock);
    state_->job = std::move(job);
    state_->cancel = false;
    state_->busy = true;
  }
  state_->changed.WakeAll();
  return true;
}

void WorkerThread::Join() {
  SlimLock::Guard g(state_->lock);
  state_->changed.Wait(state_->lock, [this] { return !state_->busy; });
}

void WorkerThread::Cancel() { state_->cancel = true; }
bool WorkerThread::Cancelled() const { return state_->cancel; }

}  // namespace rt
