#pragma once
// Scopes for Windows kernel handles: a handle (a file, a process, a thread) is closed and a
// folder search ended when its scope ends, whether it is a local of a function (on every path
// out) or a member of an object (when the object goes).
#include <windows.h>

namespace rt {

// A handle from CreateFileW, OpenProcess, CreateThread, ...; null and INVALID_HANDLE_VALUE are
// both "none", as the two families of calls answer a failure. It can be moved, and given a new
// handle: a member that is opened late, or again, holds one scope all its life.
class ScopedHandle {
 public:
  ScopedHandle() = default;
  explicit ScopedHandle(HANDLE h) : h_(h) {}
  ~ScopedHandle() { Reset(); }
  ScopedHandle(const ScopedHandle&) = delete;
  ScopedHandle& operator=(const ScopedHandle&) = delete;
  ScopedHandle(ScopedHandle&& other) noexcept : h_(other.Release()) {}
  ScopedHandle& operator=(ScopedHandle&& other) noexcept {
    if (this != &other) Reset(other.Release());
    return *this;
  }
  bool Valid() const { return h_ && h_ != INVALID_HANDLE_VALUE; }
  HANDLE Get() const { return h_; }
  // Closes the handle held, if any, and holds h from now on.
  void Reset(HANDLE h = nullptr) {
    if (Valid()) CloseHandle(h_);
    h_ = h;
  }
  // Closes the handle now; FALSE when the system could not (GetLastError tells why): where
  // the last bytes written to a file or a port may yet fail. Holds none after it.
  bool Close() {
    if (!Valid()) {
      h_ = nullptr;
      return true;
    }
    const bool ok = CloseHandle(h_) != FALSE;
    h_ = nullptr;
    return ok;
  }
  // Gives the handle up unclosed: the caller closes it.
  HANDLE Release() {
    HANDLE h = h_;
    h_ = nullptr;
    return h;
  }

 private:
  HANDLE h_ = nullptr;
};

// A search begun by FindFirstFileW or FindFirstFileExW.
class ScopedFind {
 public:
  explicit ScopedFind(HANDLE h) : h_(h) {}
  ~ScopedFind() {
    if (Valid()) FindClose(h_);
  }
  ScopedFind(const ScopedFind&) = delete;
  ScopedFind& operator=(const ScopedFind&) = delete;
  bool Valid() const { return h_ != INVALID_HANDLE_VALUE; }
  HANDLE Get() const { return h_; }

 private:
  HANDLE h_;
};

}  // namespace rt
