#include "viewer/relayout/new_file.h"

#include <algorithm>
#include <cstring>

#include "rt/codepage.h"
#include "rt/seams.h"
#include "rt/temp_files.h"
#include "rt/threads.h"

namespace qx::viewer {

namespace {

using rt::seams::FileFault;
using rt::seams::FileOp;

constexpr size_t kBlock = 1u << 20;

}  // namespace

// Writes the blocks handed to it, in order, in a thread of its own: one block is written while
// the next is filled.
class NewFile::Writer {
 public:
  explicit Writer(HANDLE file) : file_(file) {}
  bool Started() const { return thread_.Started(); }

  // Waits until the block in hand is written; its error, 0 when none.
  unsigned long Wait() {
    thread_.Join();
    return error_;
  }
  // Hands over a block, after Wait; the bytes stay untouched until the next Wait. After a
  // failure nothing more is written.
  void Start(const char* bytes, size_t size) {
    bytes_ = bytes;
    size_ = size;
    thread_.Start([this] {
      if (!error_) error_ = WriteAll(file_, bytes_, size_);
    });
  }

 private:
  HANDLE file_;
  const char* bytes_ = nullptr;
  size_t size_ = 0;
  unsigned long error_ = 0;
  rt::WorkerThread thread_;  // declared last: it ends before what its job writes
};

unsigned long NewFile::WriteAll(HANDLE h, const char* bytes, size_t size) {
  size_t done = 0;
  while (done < size) {
    DWORD put = 0;
    if (!WriteFile(h, bytes + done, static_cast<DWORD>(std::min<size_t>(size - done, 1u << 30)),
                   &put, nullptr) ||
        put == 0) {
      const unsigned long e = GetLastError();
      return e ? e : ERROR_WRITE_FAULT;
    }
    done += put;
  }
  return 0;
}

NewFile::NewFile() = default;
NewFile::~NewFile() {
  if (!kept_) Discard();
}

unsigned long NewFile::Open(const std::string& path) {
  if (unsigned long e = FileFault(FileOp::Create, path)) return e;
  HANDLE h = CreateFileW(rt::ToWide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                         FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (h == INVALID_HANDLE_VALUE) return GetLastError();
  Begin(rt::ScopedHandle(h), path);
  return 0;
}

void NewFile::Begin(rt::ScopedHandle h, const std::string& path) {
  h_ = std::move(h);
  path_ = path;
  error_ = 0;
  written_ = 0;
  used_ = 0;
  if (!buffer_) buffer_.reset(new char[kBlock]);
  // Without a thread of its own it writes each block as it is full.
  writer_ = std::make_unique<Writer>(h_.Get());
  if (writer_->Started()) {
    if (!spare_) spare_.reset(new char[kBlock]);
  } else {
    writer_.reset();
  }
}

unsigned long NewFile::CreateIn(const std::string& folder, rt::TempKind kind) {
  rt::ScopedHandle h;
  std::wstring path;
  if (unsigned long e = rt::CreateTempFile(kind, rt::ToWide(folder), GENERIC_WRITE,
                                           FILE_FLAG_SEQUENTIAL_SCAN, &h, &path))
    return e;
  Begin(std::move(h), rt::FromWide(path));
  return 0;
}

unsigned long NewFile::CreateAt(const std::string& path) { return Open(path); }

// Hands the gathered block to the writing thread (or writes it); a failure of an earlier
// block, or of this one's handing over, fails the file.
bool NewFile::Flush() {
  if (error_) return false;
  if (!h_.Valid()) {
    error_ = ERROR_INVALID_HANDLE;
    return false;
  }
  if (used_ == 0) return true;
  if (unsigned long e = FileFault(FileOp::Write, path_, written_, used_)) {
    error_ = e;
    return false;
  }
  if (writer_) {
    if ((error_ = writer_->Wait()) != 0) return false;
    writer_->Start(buffer_.get(), used_);
    buffer_.swap(spare_);
  } else if ((error_ = WriteAll(h_.Get(), buffer_.get(), used_)) != 0) {
    return false;
  }
  written_ += used_;
  used_ = 0;
  return true;
}

// Every block handed over is written; 0 or the first error.
unsigned long NewFile::Drain() {
  if (!error_ && writer_) error_ = writer_->Wait();
  return error_;
}

bool NewFile::Write(std::string_view bytes) {
  if (error_) return false;
  if (!buffer_) {
    error_ = ERROR_INVALID_HANDLE;
    return false;
  }
  if (used_ + bytes.size() > kBlock) {
    if (!Flush()) return false;
    // More than a block: straight to the file, after what was handed over.
    if (bytes.size() > kBlock) {
      if (unsigned long e = FileFault(FileOp::Write, path_, written_, bytes.size())) {
        error_ = e;
        return false;
      }
      if (Drain() != 0 || (error_ = WriteAll(h_.Get(), bytes.data(), bytes.size())) != 0) return false;
      written_ += bytes.size();
      return true;
    }
  }
  std::memcpy(buffer_.get() + used_, bytes.data(), bytes.size());
  used_ += bytes.size();
  return true;
}

bool NewFile::WriteLine(std::string_view text) {
  if (error_ || !buffer_ || used_ + text.size() + 2 > kBlock) return Write(text) && Write("\r\n");
  char* p = buffer_.get() + used_;
  std::memcpy(p, text.data(), text.size());
  p[text.size()] = '\r';
  p[text.size() + 1] = '\n';
  used_ += text.size() + 2;
  return true;
}

unsigned long NewFile::Finish(bool durable) {
  if (!h_.Valid()) return error_ ? error_ : ERROR_INVALID_HANDLE;
  Flush();
  Drain();
  writer_.reset();
  if (durable && !error_) {
    error_ = FileFault(FileOp::Flush, path_);
    if (!error_ && !FlushFileBuffers(h_.Get())) error_ = GetLastError();
  }
  if (!error_) error_ = FileFault(FileOp::Close, path_);
  if (!h_.Close() && !error_) error_ = GetLastError();
  return error_;
}

void NewFile::Discard() {
  writer_.reset();
  h_.Reset();
  if (!path_.empty()) DeleteFileW(rt::ToWide(path_).c_str());
  path_.clear();
}

}  // namespace qx::viewer
