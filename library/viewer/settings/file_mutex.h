#pragma once
// A mutex of the machine named after one file, so that the library's processes take turns at
// a file that a whole operation reads and writes in many calls (the settings file's save).
#include <windows.h>

#include <string>

#include "rt/handles.h"

namespace qx::viewer {

// The mutex's name for a file (1251 path): a hash of its canonical full path (full, the folder
// as the file system names it, letter case ignored), so that every spelling of one file gives
// one name, of one length, with no backslash after its namespace.
std::wstring FileMutexName(const std::string& path);

class FileMutex {
 public:
  explicit FileMutex(std::string path) : path_(std::move(path)) {}
  ~FileMutex() { Unlock(); }
  FileMutex(const FileMutex&) = delete;
  FileMutex& operator=(const FileMutex&) = delete;

  // Waits at most `timeoutMs` for the file's turn; FALSE when it was not had (the wait ran out,
  // or the name is taken by an object that is no mutex or that this user may not open).
  bool Lock(unsigned long timeoutMs);
  void Unlock();

 private:
  std::string path_;
  rt::ScopedHandle h_;
  bool owned_ = false;
};

}  // namespace qx::viewer
