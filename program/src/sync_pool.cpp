#include "sync_pool.h"

#include <windows.h>

namespace mirvalt {

void CopyTicket::Started(int64_t size) {
  {
    std::lock_guard<std::mutex> g(m_);
    started_ = true;
    size_ = size;
  }
  cv_.notify_one();
}

void CopyTicket::Copied(int64_t done) {
  {
    std::lock_guard<std::mutex> g(m_);
    done_ = done;
  }
  cv_.notify_one();
}

void CopyTicket::Finish(CopyResult result) {
  {
    std::lock_guard<std::mutex> g(m_);
    finished_ = true;
    result_ = result;
  }
  cv_.notify_one();
}

CopyResult CopyTicket::Replay(CopyListener& to) {
  bool startSent = false;
  int64_t doneSent = 0;
  std::unique_lock<std::mutex> lock(m_);
  for (;;) {
    cv_.wait(lock, [&] { return finished_ || (started_ && !startSent) || done_ > doneSent; });
    bool start = started_ && !startSent;
    int64_t size = size_, done = done_;
    bool finished = finished_;
    CopyResult result = result_;
    lock.unlock();
    if (start) {
      to.Started(size);
      startSent = true;
    }
    if (done > doneSent) {
      to.Copied(done);
      doneSent = done;
    }
    if (finished) return result;
    lock.lock();
  }
}

CopyPool::CopyPool(int workers, size_t blockSize) {
  for (int i = 0; i < workers; ++i) threads_.emplace_back([this, blockSize] { Work(blockSize); });
}

CopyPool::~CopyPool() {
  {
    std::lock_guard<std::mutex> g(m_);
    stop_ = true;
  }
  cv_.notify_all();
  for (std::thread& t : threads_) t.join();
}

std::shared_ptr<CopyTicket> CopyPool::Submit(CopyJob job) {
  auto ticket = std::make_shared<CopyTicket>();
  {
    std::lock_guard<std::mutex> g(m_);
    queue_.emplace_back(std::move(job), ticket);
  }
  cv_.notify_one();
  return ticket;
}

void CopyPool::Work(size_t blockSize) {
  std::vector<char> buffer;
  for (;;) {
    std::pair<CopyJob, std::shared_ptr<CopyTicket>> item;
    {
      std::unique_lock<std::mutex> lock(m_);
      cv_.wait(lock, [&] { return stop_ || !queue_.empty(); });
      if (queue_.empty()) return;
      item = std::move(queue_.front());
      queue_.pop_front();
    }
    CopyResult r{FileOutcome::Failed, ERROR_NOT_ENOUGH_MEMORY};
    try {
      if (buffer.size() != blockSize) buffer.resize(blockSize);
      r = CopyOne(item.first, buffer, *item.second);
    } catch (...) {
      // Only allocation can throw here; the copy's temporary file is gone with its owner.
    }
    item.second->Finish(r);
  }
}

}  // namespace mirvalt
