#include "sync_pool.h"

#include <mutex>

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
    std::lock_guard<SlimLock> g(m_);
    started_ = true;
    size_ = size;
  }
  wokenAt_ = GetTickCount64();
}

void CopyTicket::Copied(int64_t done) {
  {
    std::lock_guard<SlimLock> g(m_);
    done_ = done;
  }
  const ULONGLONG now = GetTickCount64();
  if (now - wokenAt_ < kWakeMs) return;
  wokenAt_ = now;
  WakeConditionVariable(&cv_);
}

void CopyTicket::Finish(CopyResult result) {
  {
    std::lock_guard<SlimLock> g(m_);
    finished_ = true;
    result_ = result;
  }
  WakeConditionVariable(&cv_);
}

CopyResult CopyTicket::Replay(CopyListener& to) {
  bool startSent = false;
  int64_t doneSent = 0;
  for (;;) {
    m_.lock();
    // The run's thread waits here: it is let be seen alive meanwhile.
    while (!m_.WaitFor(
        cv_, [&] { return finished_ || (started_ && !startSent) || done_ > doneSent; }, 100)) {
      m_.unlock();
      Alive();
      m_.lock();
    }
    bool start = started_ && !startSent;
    int64_t size = size_, done = done_;
    bool finished = finished_;
    CopyResult result = result_;
    m_.unlock();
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
    HANDLE t = CreateThread(nullptr, 0, &CopyPool::Main, this, 0, nullptr);
    if (t) threads_.push_back(t);
  }
}

CopyPool::~CopyPool() {
  {
    std::lock_guard<SlimLock> g(m_);
    stop_ = true;
  }
  WakeAllConditionVariable(&cv_);
  for (HANDLE t : threads_) {
    WaitForSingleObject(t, INFINITE);
    CloseHandle(t);
  }
}

DWORD WINAPI CopyPool::Main(void* self) {
  static_cast<CopyPool*>(self)->Work();
  return 0;
}

std::shared_ptr<CopyTicket> CopyPool::Submit(CopyJob job) {
  auto ticket = std::make_shared<CopyTicket>();
  {
    std::lock_guard<SlimLock> g(m_);
    queue_.emplace_back(std::move(job), ticket);
  }
  WakeConditionVariable(&cv_);
  return ticket;
}

void CopyPool::Work() {
  std::vector<char> buffer;
  for (;;) {
    std::pair<CopyJob, std::shared_ptr<CopyTicket>> item;
    {
      std::lock_guard<SlimLock> g(m_);
      m_.Wait(cv_, [&] { return stop_ || !queue_.empty(); });
      if (queue_.empty()) return;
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
