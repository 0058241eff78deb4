#pragma once
// Copies small files on worker threads ahead of a run. The run still reports every file in
// the order of its list, on its own thread: it replays what a copy did when its turn comes.
#include <deque>
#include <memory>
#include <vector>

#include "rt/threads.h"
#include "sync_copy.h"

namespace mirvalt {

// One copy handed to the pool: what it has done so far, as the worker tells it.
class CopyTicket : public CopyListener {
 public:
  void Started(int64_t size) override;
  void Copied(int64_t done) override;
  void Finish(CopyResult result);
  // Waits for the copy, passing on what it does as it happens, and answers its result.
  CopyResult Replay(CopyListener& to);

 private:
  // Waits and wake-ups happen per file: they stay in the process (rt/threads.h).
  rt::SlimLock m_;
  rt::Condition cv_;
  bool started_ = false;
  bool finished_ = false;
  int64_t size_ = 0;
  int64_t done_ = 0;
  CopyResult result_;
  unsigned long long wokenAt_ = 0;  // the worker's own: when it last woke the run's thread
};

class CopyPool {
 public:
  CopyPool(int workers, size_t blockSize);
  // Waits for the copies in hand; those still queued are never made, and their tickets never
  // finish.
  ~CopyPool();
  CopyPool(const CopyPool&) = delete;
  CopyPool& operator=(const CopyPool&) = delete;
  // False when no worker could be started: nothing may be submitted then.
  bool Running() const { return !workers_.empty(); }
  std::shared_ptr<CopyTicket> Submit(CopyJob job);

 private:
  // Copies what the queue holds until its worker is cancelled.
  void Work(const rt::WorkerThread& self);
  rt::SlimLock m_;
  rt::Condition cv_;
  std::deque<std::pair<CopyJob, std::shared_ptr<CopyTicket>>> queue_;
  size_t blockSize_;
  std::vector<std::unique_ptr<rt::WorkerThread>> workers_;
};

}  // namespace mirvalt
