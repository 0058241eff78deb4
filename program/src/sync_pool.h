#pragma once
// Copies small files on worker threads ahead of a run. The run still reports every file in
// the order of its list, on its own thread: it replays what a copy did when its turn comes.
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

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
  std::mutex m_;
  std::condition_variable cv_;
  bool started_ = false;
  bool finished_ = false;
  int64_t size_ = 0;
  int64_t done_ = 0;
  CopyResult result_;
};

class CopyPool {
 public:
  CopyPool(int workers, size_t blockSize);
  ~CopyPool();
  CopyPool(const CopyPool&) = delete;
  CopyPool& operator=(const CopyPool&) = delete;
  std::shared_ptr<CopyTicket> Submit(CopyJob job);

 private:
  void Work(size_t blockSize);
  std::mutex m_;
  std::condition_variable cv_;
  std::deque<std::pair<CopyJob, std::shared_ptr<CopyTicket>>> queue_;
  bool stop_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace mirvalt
