#pragma once
// Test seams: what tests replace so that the system's logic runs without waiting, without
// real message boxes and with chosen clocks, key states, locales and file-system faults.
// Each seam's hook is installed through its Scope (rt/seam.h); without one, the real behaviour.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "rt/api.h"
#include "rt/seam.h"

namespace rt::seams {

// Pauses (the network retries' one-second waits).
using SleepHook = std::function<void(unsigned ms)>;
RT_API Seam<SleepHook>& SleepSeam();
RT_API void Sleep(unsigned ms);

// Whether a thread of our own may be made: a test answers FALSE to see code go on without one,
// as it must when the system gives no thread.
using ThreadHook = std::function<bool()>;
RT_API Seam<ThreadHook>& ThreadSeam();
RT_API bool ThreadAllowed();

// Message boxes. owner is an HWND or null; caption null means a box without a caption of its
// own. Answers the button id (IDOK, IDYES, ...).
struct MessageBoxCall {
  void* owner = nullptr;
  std::string text;       // 1251
  std::string caption;    // 1251
  bool hasCaption = true;
  unsigned flags = 0;     // MB_* style bits
};
using MessageBoxHook = std::function<int(const MessageBoxCall&)>;
RT_API Seam<MessageBoxHook>& MessageBoxSeam();
// <windows.h> renames MessageBox to MessageBoxW (or A) in code that includes it; those names
// reach the same call, so callers need not care about the include order.
#pragma push_macro("MessageBox")
#undef MessageBox
RT_API int MessageBox(const MessageBoxCall& call);
inline int MessageBoxW(const MessageBoxCall& call) { return MessageBox(call); }
inline int MessageBoxA(const MessageBoxCall& call) { return MessageBox(call); }
#pragma pop_macro("MessageBox")

// Local date and time: Julian day number and seconds since midnight (with fraction).
struct Clock {
  int32_t julianDay;
  double seconds;
};
using ClockHook = std::function<Clock()>;
RT_API Seam<ClockHook>& ClockSeam();
RT_API Clock Now();

// The user locale's first day of the week as its one-character text ("0" Monday ... "6" Sunday).
using FirstDayHook = std::function<std::string()>;
RT_API Seam<FirstDayHook>& FirstDaySeam();
RT_API std::string FirstDayOfWeek();

// Key state as GetKeyState answers it (high bit down, low bit toggled).
using KeyStateHook = std::function<short(int vk)>;
RT_API Seam<KeyStateHook>& KeyStateSeam();
RT_API short KeyState(int vk);
// Whether key vk is down now, as KeyState answers it.
inline bool KeyHeld(int vk) { return (KeyState(vk) & 0x8000) != 0; }

// Drive types as GetDriveTypeW answers them, asked about a root ("C:\\").
using DriveTypeHook = std::function<unsigned(const std::string& root)>;
RT_API Seam<DriveTypeHook>& DriveTypeSeam();
RT_API unsigned DriveType(const std::string& root);

// File-system faults. File code asks before each operation; a non-zero answer is a Win32
// error code that the operation then fails with (without touching the file system).
enum class FileOp { Open, Create, Read, Write, Flush, Close, Rename, Replace, Delete, MakeDir,
                    SetTime, SetAttributes, List };
struct FileOpCall {
  FileOp op;
  std::string path;      // 1251; the file or folder the operation is on
  uint64_t offset = 0;   // for Read/Write: the file position before the operation
  uint64_t size = 0;     // for Read/Write: the bytes asked for
};
using FileFaultHook = std::function<unsigned long(const FileOpCall&)>;
RT_API Seam<FileFaultHook>& FileFaultSeam();
RT_API unsigned long FileFault(const FileOpCall& call);  // 0 when no fault is injected
// A Win32 wide path as the hook sees it: 1251, without the long-path prefix.
RT_API std::string SeamPath(std::wstring_view path);
// What file code asks before an operation on path: 0 lets it go on. Without a hook it costs
// no call and builds no text, so a hot path asks it per block.
inline unsigned long FileFault(FileOp op, std::string_view path, uint64_t offset = 0,
                               uint64_t size = 0) {
  if (!FileFaultSeam().Installed()) return 0;
  return FileFault(FileOpCall{op, std::string(path), offset, size});
}
inline unsigned long FileFault(FileOp op, std::wstring_view path, uint64_t offset = 0,
                               uint64_t size = 0) {
  if (!FileFaultSeam().Installed()) return 0;
  return FileFault(FileOpCall{op, SeamPath(path), offset, size});
}

}  // namespace rt::seams
