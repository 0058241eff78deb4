#include "rt/seams.h"

#include <windows.h>
#undef MessageBox

#include <atomic>

#include "rt/codepage.h"
#include "rt/dates.h"

namespace rt::seams {
namespace {

// Hooks are read on every file operation, from several threads at once, and set only by
// tests: readers share the lock, and no reader ever waits on the Wine server.
SRWLOCK gLock = SRWLOCK_INIT;

template <class H>
H Swap(H& slot, H h) {
  AcquireSRWLockExclusive(&gLock);
  H old = std::move(slot);
  slot = std::move(h);
  ReleaseSRWLockExclusive(&gLock);
  return old;
}
template <class H>
H Get(const H& slot) {
  AcquireSRWLockShared(&gLock);
  H h = slot;
  ReleaseSRWLockShared(&gLock);
  return h;
}

SleepHook gSleep;
MessageBoxHook gMessageBox;
ClockHook gClock;
FirstDayHook gFirstDay;
KeyStateHook gKeyState;
DriveTypeHook gDriveType;
FileFaultHook gFileFault;
std::atomic<bool> gFileFaultSet{false};

}  // namespace

SleepHook SetSleep(SleepHook h) { return Swap(gSleep, std::move(h)); }
void Sleep(unsigned ms) {
  if (auto h = Get(gSleep)) return h(ms);
  ::Sleep(ms);
}

MessageBoxHook SetMessageBox(MessageBoxHook h) { return Swap(gMessageBox, std::move(h)); }
int MessageBox(const MessageBoxCall& call) {
  if (auto h = Get(gMessageBox)) return h(call);
  std::wstring caption = ToWide(call.caption);
  return MessageBoxW(static_cast<HWND>(call.owner), ToWide(call.text).c_str(),
                     call.hasCaption ? caption.c_str() : nullptr, call.flags);
}

ClockHook SetClock(ClockHook h) { return Swap(gClock, std::move(h)); }
Clock Now() {
  if (auto h = Get(gClock)) return h();
  SYSTEMTIME st;
  GetLocalTime(&st);
  return {rt::JulianDay(st.wYear, st.wMonth, st.wDay),
          st.wHour * 3600.0 + st.wMinute * 60.0 + st.wSecond + st.wMilliseconds / 1000.0};
}

FirstDayHook SetFirstDayOfWeek(FirstDayHook h) { return Swap(gFirstDay, std::move(h)); }
std::string FirstDayOfWeek() {
  if (auto h = Get(gFirstDay)) return h();
  wchar_t buf[8] = {};
  if (GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_IFIRSTDAYOFWEEK, buf, 8) <= 0) return "0";
  return FromWide(buf);
}

DriveTypeHook SetDriveType(DriveTypeHook h) { return Swap(gDriveType, std::move(h)); }
unsigned DriveType(const std::string& root) {
  if (auto h = Get(gDriveType)) return h(root);
  return GetDriveTypeW(ToWide(root).c_str());
}

KeyStateHook SetKeyState(KeyStateHook h) { return Swap(gKeyState, std::move(h)); }
short KeyState(int vk) {
  if (auto h = Get(gKeyState)) return h(vk);
  return GetKeyState(vk);
}

FileFaultHook SetFileFault(FileFaultHook h) {
  AcquireSRWLockExclusive(&gLock);
  gFileFaultSet.store(static_cast<bool>(h), std::memory_order_release);
  FileFaultHook old = std::move(gFileFault);
  gFileFault = std::move(h);
  ReleaseSRWLockExclusive(&gLock);
  return old;
}
bool FileFaultHooked() { return gFileFaultSet.load(std::memory_order_acquire); }
unsigned long FileFault(const FileOpCall& call) {
  if (!FileFaultHooked()) return 0;
  if (auto h = Get(gFileFault)) return h(call);
  return 0;
}

}  // namespace rt::seams
