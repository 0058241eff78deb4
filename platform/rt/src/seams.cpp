#include "rt/seams.h"

#include <windows.h>
#undef MessageBox

#include <mutex>

#include "rt/codepage.h"
#include "rt/dates.h"

namespace rt::seams {
namespace {

std::mutex& M() {
  static std::mutex m;
  return m;
}

template <class H>
H Swap(H& slot, H h) {
  std::lock_guard<std::mutex> g(M());
  H old = std::move(slot);
  slot = std::move(h);
  return old;
}
template <class H>
H Get(const H& slot) {
  std::lock_guard<std::mutex> g(M());
  return slot;
}

SleepHook gSleep;
MessageBoxHook gMessageBox;
ClockHook gClock;
FirstDayHook gFirstDay;
KeyStateHook gKeyState;
FileFaultHook gFileFault;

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

KeyStateHook SetKeyState(KeyStateHook h) { return Swap(gKeyState, std::move(h)); }
short KeyState(int vk) {
  if (auto h = Get(gKeyState)) return h(vk);
  return GetKeyState(vk);
}

FileFaultHook SetFileFault(FileFaultHook h) { return Swap(gFileFault, std::move(h)); }
unsigned long FileFault(const FileOpCall& call) {
  if (auto h = Get(gFileFault)) return h(call);
  return 0;
}

}  // namespace rt::seams
