#include "quarnex/system.h"

#include <windows.h>

#include "drive_root.h"
#include "rt/codepage.h"

extern "C" QX_API bool AppAlreadyRun(const char* name) {
  // The handle is kept for the life of the process: the mutex marks it as running.
  HANDLE h = CreateMutexW(nullptr, TRUE, rt::ToWide(name ? name : "").c_str());
  if (h == nullptr) return true;
  return GetLastError() == ERROR_ALREADY_EXISTS;
}

namespace {
BYTE gKeys[256];  // one caller at a time, on the GUI thread
}

extern "C" QX_API void SSetInsert(bool on) {
  if (!GetKeyboardState(gKeys)) return;
  // Bit 0 is the toggle; the top bit (key held down) is kept either way.
  if (on)
    gKeys[VK_INSERT] |= 0x7F;
  else
    gKeys[VK_INSERT] &= 0x80;
  SetKeyboardState(gKeys);
}

extern "C" QX_API int WhereAmI(const std::string& path, const rt::Value&) {
  return static_cast<int>(GetDriveTypeW(rt::ToWide(qx::detail::DriveRoot(path)).c_str()));
}

extern "C" QX_API std::string KiLL1310(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    unsigned char b = static_cast<unsigned char>(c);
    if (b != 13 && b != 10 && b != 12 && b != 141) out += c;
  }
  return out;
}
