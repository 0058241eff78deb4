#pragma once
// Scopes for Windows kernel handles opened inside one function: a handle (a file, a process, a
// thread) is closed and a folder search ended when the scope goes, on every path out.
#include <windows.h>

namespace rt {

// A handle from CreateFileW, OpenProcess, CreateThread, ...; null and INVALID_HANDLE_VALUE are
// both "none", as the two families of calls answer a failure.
class ScopedHandle {
 public:
  explicit ScopedHandle(HANDLE h) : h_(h) {}
  ~ScopedHandle() {
    if (Valid()) CloseHandle(h_);
  }
  ScopedHandle(const ScopedHandle&) = delete;
  ScopedHandle& operator=(const ScopedHandle&) = delete;
  bool Valid() const { return h_ && h_ != INVALID_HANDLE_VALUE; }
  HANDLE Get() const { return h_; }

 private:
  HANDLE h_;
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
