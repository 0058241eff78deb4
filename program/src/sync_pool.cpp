#include "sync_pool.h"

#include <windows.h>

#include "sync_engine.h"

namespace mirvalt {

namespace {
// The run's thread is woken when a copy ends, and while it goes on at most this often: a
// wake-up for each step of every small file would cost more than copying it. What the run
// reports does not change, only when it reports it.
constexpr ULONGLONG kWakeMs = 50;
}  // namespace

void CopyTicket::Started(int64_t size) {
  {
    rt::SlimLock::Guard g(m_);
    started_ = true;
    size_ = size;
  }
  wokenAt_ = GetTickCount64();
}

void CopyTicket::Copied(int64_t done) {
  {
    rt::SlimLock::Guard g(m_);
    done_ = done;
  }
  const ULONGLONG now = GetTickCount64();
  if (now - wokenAt_ < kWakeMs) return;
  wokenAt_ = now;
  cv_.WakeOne();
}

void CopyTicket::Finish(CopyResult result) {
  {
    rt::SlimLock::Guard g(m_);
    finished_ = true;
    result_ = result;
  }
  cv_.WakeOne();
}

CopyResult CopyTicket::Replay(CopyListener& to) {
  bool startSent = false;
  int64_t doneSent = 0;
  for (;;) {
    bool news = false, start = false, finished = false;
    int64_t size = 0, done = 0;
    CopyResult result;
    while (!news) {
      {
        rt::SlimLock::Guard g(m_);
        news = cv_.WaitFor(
            m_, [&] { return finished_ || (started_ && !startSent) || done_ > doneSent; }, 100);
        start = started_ && !startSent;
        size = size_;
        done = done_;
        finished = finished_;
        result = result_;
      }
      // The run's thread waits here; meanwhile its window keeps answering the system.
      if (!news) Alive();
    }
    if (start) {
      to.Started(size);
      startSent = true;
    }
    if (done > doneSent) {
      to.Copied(done);
      doneSent = done;
    }
    if (finished) return result;
  }
}

CopyPool::CopyPool(int workers, size_t blockSize) : blockSize_(blockSize) {
  for (int i = 0; i < workers; ++i) {
    auto w = std::make_unique<rt::WorkerThread>();
    if (!w->Started()) continue;
    w->Start([this, self = w.get()] { Work(*self); });
    workers_.push_back(std::move(w));
  }
}

CopyPool::~CopyPool() {
  {
    // Under the lock: a worker between its look at the queue and its wait still sees it.
    rt::SlimLock::Guard g(m_);
    for (auto& w : workers_) w->Cancel();
  }
  cv_.WakeAll();
  workers_.clear();
}

std::shared_ptr<CopyTicket> CopyPool::Submit(CopyJob job) {
  auto ticket = std::make_shared<CopyTicket>();
  {
    rt::SlimLock::Guard g(m_);
    queue_.emplace_back(std::move(job), ticket);
  }
  cv_.WakeOne();
  return ticket;
}

void CopyPool::Work(const rt::WorkerThread& self) {
  std::vector<char> buffer;
  for (;;) {
    std::pair<CopyJob, std::shared_ptr<CopyTicket>> item;
    {
      rt::SlimLock::Guard g(m_);
      cv_.Wait(m_, [&] { return self.Cancelled() || !queue_.empty(); });
      // A cancelled pool copies nothing more: a run that ends early does not wait for the
      // copies queued ahead of it, which nobody reports.
      if (self.Cancelled()) return;
      item = std::move(queue_.front());
      queue_.pop_front();
    }
    CopyResult r{FileOutcome::Failed, ERROR_NOT_ENOUGH_MEMORY};
    try {
      if (buffer.size() != blockSize_) buffer.resize(blockSize_);
      r = CopyOne(item.first, buffer, *item.second);
    } catch (...) {
      // Only allocation can throw here; the copy's temporary file is gone with its owner.
    }
    item.second->Finish(r);
  }
}

}  // namespace mirvalt
