#pragma once
// The kernel handles this process holds, counted by asking each handle value in turn: Wine
// answers GetProcessHandleCount with 0. Handle values are multiples of 4, and a process of a
// test holds far fewer than the range asked.
#include <windows.h>

namespace qxtest {

inline int OpenHandleCount() {
  int n = 0;
  for (ULONG_PTR v = 4; v < 0x10000; v += 4) {
    DWORD flags = 0;
    if (GetHandleInformation(reinterpret_cast<HANDLE>(v), &flags)) ++n;
  }
  return n;
}

}  // namespace qxtest
