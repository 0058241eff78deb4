#include "rt/file_at.h"

#include <algorithm>
#include <cstdint>

#include "rt/threads.h"

namespace rt {

namespace {

// A handle's lock, one of a few: two handles rarely share one, and one that does only waits
// for a system call.
SlimLock& LockOf(HANDLE file) {
  static SlimLock locks[64];
  return locks[(reinterpret_cast<uintptr_t>(file) >> 2) % 64];
}

bool Seek(HANDLE file, uint64_t offset) {
  LARGE_INTEGER at;
  at.QuadPart = static_cast<LONGLONG>(offset);
  return SetFilePointerEx(file, at, nullptr, FILE_BEGIN) != 0;
}

// One call moves at most this much: DWORD counts, and room for the system's own limits.
constexpr size_t kMostPerCall = 1u << 30;

}  // namespace

bool ReadAt(HANDLE file, uint64_t offset, void* to, size_t size, size_t& got) {
  got = 0;
  char* p = static_cast<char*>(to);
  SlimLock::Guard g(LockOf(file));
  if (!Seek(file, offset)) return false;
  while (got < size) {
    DWORD done = 0;
    if (!ReadFile(file, p + got, static_cast<DWORD>(std::min(size - got, kMostPerCall)), &done,
                  nullptr))
      return GetLastError() == ERROR_HANDLE_EOF;
    if (done == 0) break;  // the end of the file
    got += done;
  }
  return true;
}

bool WriteAt(HANDLE file, uint64_t offset, const void* from, size_t size) {
  const char* p = static_cast<const char*>(from);
  SlimLock::Guard g(LockOf(file));
  if (!Seek(file, offset)) return false;
  while (size > 0) {
    DWORD done = 0;
    if (!WriteFile(file, p, static_cast<DWORD>(std::min(size, kMostPerCall)), &done, nullptr)) {
      if (GetLastError() == 0) SetLastError(ERROR_WRITE_FAULT);
      return false;
    }
    if (done == 0) {
      SetLastError(ERROR_WRITE_FAULT);
      return false;
    }
    p += done;
    size -= done;
  }
  return true;
}

}  // namespace rt
