#include "quarnex/system.h"

#include <windows.h>

#include "rt/codepage.h"

extern "C" QX_API bool AppAlreadyRun(const char* name) {
  // The handle is kept for the life of the process: the mutex marks it as running.
  HANDLE h = CreateMutexW(nullptr, TRUE, rt::ToWide(name ? name : "").c_str());
  if (h == nullptr) return true;
  return GetLastError() == ERROR_ALREADY_EXISTS;
}
