/*
 * Routes a set of operating-system calls through replaceable hooks. Each seam pairs a lazily
 * created Seam holder with a wrapper that calls the installed hook when one is set, and otherwise
 * makes the real Windows call. A set hook replaces the call entirely, and its result is returned
 * as is. FileFault has no real call behind it: with no hook it reports no fault. SeamPath turns
 * extended-length paths back into plain form before they are passed to hooks.
 */
#include "rt/seams.h"

#include <windows.h>
#undef MessageBox

#include "rt/codepage.h"
#include "rt/dates.h"

namespace rt {

namespace seams {
// The seams are never destroyed: a thread still running at exit may read one.

Seam<SleepHook>& SleepSeam() {
  static auto* s = new Seam<SleepHook>;
  return *s;
}
void Sleep(unsigned ms) {
  if (auto h = SleepSeam().Get()) return h(ms);
  ::Sleep(ms);
}

Seam<ThreadHook>& ThreadSeam() {
  static auto* s = new Seam<ThreadHook>;
  return *s;
}
bool ThreadAllowed() {
  if (auto h = ThreadSeam().Get()) return h();
  // With no hook installed, threads are always allowed.
  return true;
}

Seam<MessageBoxHook>& MessageBoxSeam() {
  static auto* s = new Seam<MessageBoxHook>;
  return *s;
}
int MessageBox(const MessageBoxCall& call) {
  if (auto h = MessageBoxSeam().Get()) return h(call);
  std::wstring caption = ToWide(call.caption);
  // hasCaption separates "no caption" (nullptr, the system default title) from an empty caption
  // string.
  return MessageBoxW(static_cast<HWND>(call.owner), ToWide(call.text).c_str(),
                     call.hasCaption ? caption.c_str() : nullptr, call.flags);
}

Seam<ClockHook>& ClockSeam() {
  static auto* s = new Seam<ClockHook>;
  return *s;
}
Clock Now() {
  if (auto h = ClockSeam().Get()) return h();
  SYSTEMTIME st;
  GetLocalTime(&st);
  // Clock is a Julian day number plus seconds since local midnight; 13:05:07.250 gives 46800 + 300
  // + 7 + 0.25 = 47107.25.
  return {rt::JulianDay(st.wYear, st.wMonth, st.wDay),
          st.wHour * 3600.0 + st.wMinute * 60.0 + st.wSecond + st.wMilliseconds / 1000.0};
}

Seam<FirstDayHook>& FirstDaySeam() {
  static auto* s = new Seam<FirstDayHook>;
  return *s;
}
std::string FirstDayOfWeek() {
  if (auto h = FirstDaySeam().Get()) return h();
  wchar_t buf[8] = {};
  // If the locale lookup fails, "0" is returned in place of the locale's digit string.
  if (GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_IFIRSTDAYOFWEEK, buf, 8) <= 0) return "0";
  return FromWide(buf);
}

Seam<DriveTypeHook>& DriveTypeSeam() {
  static auto* s = new Seam<DriveTypeHook>;
  return *s;
}
unsigned DriveType(const std::string& root) {
  if (auto h = DriveTypeSeam().Get()) return h(root);
  return GetDriveTypeW(ToWide(root).c_str());
}

Seam<KeyStateHook>& KeyStateSeam() {
  static auto* s = new Seam<KeyStateHook>;
  return *s;
}
short KeyState(int vk) {
  if (auto h = KeyStateSeam().Get()) return h(vk);
  return GetKeyState(vk);
}

Seam<FileFaultHook>& FileFaultSeam() {
  static auto* s = new Seam<FileFaultHook>;
  return *s;
}
unsigned long FileFault(const FileOpCall& call) {
  if (auto h = FileFaultSeam().Get()) return h(call);
  // No hook means no fault: 0 lets the caller go on to the real operation.
  return 0;
}

std::string SeamPath(std::wstring_view path) {
  // The UNC form is checked first because it also begins with the shorter prefix;
  // "\\?\UNC\srv\share" becomes "\\srv\share" and "\\?\C:\x" becomes "C:\x".
  constexpr std::wstring_view longUnc = L"\\\\?\\UNC\\", longPrefix = L"\\\\?\\";
  if (path.compare(0, longUnc.size(), longUnc) == 0)
    return "\\\\" + FromWide(path.substr(longUnc.size()));
  if (path.compare(0, longPrefix.size(), longPrefix) == 0)
    return FromWide(path.substr(longPrefix.size()));
  return FromWide(path);
}

}  // namespace seams
}  // namespace rt
