/*
 * Helpers for window tests: they run the application's pending messages, hold keys down through
 * both the key-state seam and the thread's real keyboard state, post key and character messages,
 * drain a window's posted messages, and drive modal dialogs from a thread timer. DialogDriver
 * keeps a queue of steps. Its timer callback finds the driver through a map keyed by timer id and
 * runs at most one step per tick, so any message loop that dispatches the timer keeps the steps
 * moving. The scope classes install seam hooks for their lifetime and record each call, and
 * StandardDialogs answers from its queues.
 */
#include "qx_window.h"

#include <map>

#include "gui/application.h"
#include "gui/window.h"
#include "rt/codepage.h"

namespace qxtest {

void Pump(int rounds) {
  // Each round calls RunPending once; extra rounds give messages posted by the handlers of earlier
  // ones a chance to run.
  for (int i = 0; i < rounds; ++i) gui::Application::Current().RunPending();
}

bool PumpUntil(const std::function<bool()>& done, unsigned ms) {
  // The elapsed time is an unsigned DWORD difference, which stays correct across the tick
  // counter's wraparound.
  DWORD start = GetTickCount();
  // `done` is checked before the deadline, so a condition that already holds answers true even
  // when ms is 0.
  while (!done()) {
    if (GetTickCount() - start > ms) return false;
    gui::Application::Current().RunPending();
    // The short sleep between rounds keeps the wait from spinning the processor.
    Sleep(5);
  }
  return true;
}

// The hook reports 0x8000, the high "down" bit, for each listed key and 0 for any other; it reads
// vks_, which the header declares before keys_, so vks_ is filled before the hook exists.
HeldKeys::HeldKeys(std::vector<int> vks)
    : vks_(std::move(vks)), keys_(rt::seams::KeyStateSeam(), [this](int vk) -> short {
        for (int d : vks_)
          if (d == vk) return static_cast<short>(0x8000);
        return 0;
      }) {
  // The thread's state from before the scope is kept in keyboard_ for the destructor to restore.
  GetKeyboardState(keyboard_);
  BYTE now[256];
  std::copy(std::begin(keyboard_), std::end(keyboard_), now);
  // Only the low byte of each code indexes the 256-entry array, and 0x80 marks that key as down.
  for (int vk : vks_) now[vk & 0xFF] |= 0x80;
  SetKeyboardState(now);
}

HeldKeys::~HeldKeys() { SetKeyboardState(keyboard_); }

void PressKey(HWND h, int vk) {
  UINT scan = MapVirtualKeyW(static_cast<UINT>(vk), MAPVK_VK_TO_VSC);
  // The lParam carries a repeat count of 1 in its low word and the scan code in bits 16 and up.
  LPARAM down = 1 | (static_cast<LPARAM>(scan) << 16);
  PostMessageW(h, WM_KEYDOWN, static_cast<WPARAM>(vk), down);
  // Key up adds bit 30 (the key was down) and bit 31 (it is being released) to the same lParam.
  PostMessageW(h, WM_KEYUP, static_cast<WPARAM>(vk), down | 0xC0000000);
  // Posted messages reach the window only when the loop runs, hence the pump.
  Pump();
}

void PressEnter(HWND h) { PressKey(h, VK_RETURN); }

void TypeText(HWND h, const std::string& text) {
  // Each UTF-16 unit of the converted text is posted as one WM_CHAR with a repeat count of 1.
  for (wchar_t c : rt::ToWide(text)) PostMessageW(h, WM_CHAR, c, 1);
  Pump();
}

std::vector<MSG> Posted(HWND h) {
  std::vector<MSG> out;
  MSG m;
  // PM_QS_POSTMESSAGE limits the peek to posted messages, and PM_REMOVE takes them off, so a
  // second call sees only what was posted since.
  while (PeekMessageW(&m, h, 0, 0, PM_REMOVE | PM_QS_POSTMESSAGE)) {
    if (m.message == WM_PAINT) break;  // paint requests are no posts
    out.push_back(m);
  }
  return out;
}

int CountPosted(const std::vector<MSG>& ms, UINT message, WPARAM wParam) {
  int n = 0;
  for (const MSG& m : ms)
    if (m.message == message && m.wParam == wParam) ++n;
  return n;
}

namespace {
// The drivers by their timers: a timer reaches its own driver, also when drivers nest.
std::map<UINT_PTR, DialogDriver*>& Drivers() {
  // A function-local static, built on first use and shared by every driver of the process.
  static std::map<UINT_PTR, DialogDriver*> drivers;
  return drivers;
}

struct CaptionSearch {
  std::wstring caption;
  HWND found;
};

// EnumThreadWindows callback: TRUE continues the enumeration, and FALSE stops it at the first
// visible window whose text equals the caption; text is read into 256 units, so a longer caption
// is cut and cannot match.
BOOL CALLBACK MatchCaption(HWND h, LPARAM p) {
  auto* s = reinterpret_cast<CaptionSearch*>(p);
  wchar_t text[256] = {};
  GetWindowTextW(h, text, 256);
  if (!IsWindowVisible(h) || s->caption != text) return TRUE;
  s->found = h;
  return FALSE;
}

}  // namespace

HWND ThreadWindow(const std::string& caption) {
  // `found` starts null, so with no match the search answers null; EnumThreadWindows visits only
  // the thread's top-level windows.
  CaptionSearch s{rt::ToWide(caption), nullptr};
  EnumThreadWindows(GetCurrentThreadId(), &MatchCaption, reinterpret_cast<LPARAM>(&s));
  return s.found;
}

// The shortest interval the system keeps: a step runs as soon after its window appears as it can.
DialogDriver::DialogDriver() : timer_(SetTimer(nullptr, 0, USER_TIMER_MINIMUM, &Tick)) {
  // Registration lets the static Tick reach this driver by the id that SetTimer answered.
  Drivers()[timer_] = this;
}

DialogDriver::~DialogDriver() {
  // The timer is killed first, so no later tick is dispatched for this id.
  KillTimer(nullptr, timer_);
  Drivers().erase(timer_);
}

DialogDriver& DialogDriver::Add(const std::string& caption, std::function<void(HWND)> act,
                                std::function<bool(HWND)> ready) {
  // The caption is captured by value, and the window is looked up again on every tick until it
  // appears.
  steps_.push_back({[caption] { return ThreadWindow(caption); }, std::move(act), std::move(ready)});
  return *this;
}

DialogDriver& DialogDriver::Add(std::function<HWND()> find, std::function<void(HWND)> act) {
  steps_.push_back({std::move(find), std::move(act), nullptr});
  return *this;
}

DialogDriver& DialogDriver::Add(const gui::Window& w, std::function<void(HWND)> act) {
  // w is captured by reference, so it must outlive the step.
  return Add([&w] { return IsWindowVisible(w.Handle()) ? w.Handle() : HWND(nullptr); },
             std::move(act));
}

void CALLBACK DialogDriver::Tick(HWND, UINT, UINT_PTR id, DWORD) {
  auto it = Drivers().find(id);
  // An id that is not in the map gets no step run.
  if (it != Drivers().end()) it->second->RunNext();
}

void DialogDriver::RunNext() {
  // A step's act may run a loop of its own; the next step waits for it to end.
  if (busy_ || steps_.empty()) return;
  // Only the front step is tried; a later step never runs before it, even when its own window is
  // already up.
  HWND h = steps_.front().find();
  if (!h || (steps_.front().ready && !steps_.front().ready(h))) return;
  // The step is moved out and popped before act runs, so its function objects stay alive even if
  // act adds steps.
  Step step = std::move(steps_.front());
  steps_.pop_front();
  busy_ = true;
  step.act(h);
  busy_ = false;
  // A step counts as run only once its act has returned.
  ++ran_;
}

ClockScope::ClockScope(rt::seams::Clock at)
    : at_(at), clock_(rt::seams::ClockSeam(), [this] { return at_; }) {}

SleepScope::SleepScope()
    : sleep_(rt::seams::SleepSeam(), [this](unsigned ms) { pauses.push_back(ms); }) {}

HelpScope::HelpScope(bool answer)
    : help_(gui::seams::HelpSeam(), [this, answer](const gui::HelpCall& c) {
        calls.push_back(c);
        return answer;
      }) {}

namespace {
template <class T>
T Next(std::deque<T>& q, T none) {
  // An empty queue answers the fallback; otherwise the front value is moved out and popped.
  if (q.empty()) return none;
  T v = std::move(q.front());
  q.pop_front();
  return v;
}
}  // namespace

StandardDialogs::StandardDialogs()
    : file_(gui::seams::FileDialogSeam(),
            [this](const gui::FileDialogCall& c) {
              fileCalls.push_back(c);
              // An empty optional is the cancelled answer for an empty queue.
              return Next(files, std::optional<std::string>());
            }),
      folder_(gui::seams::FolderDialogSeam(),
              [this](const gui::FolderDialogCall& c) {
                folderCalls.push_back(c);
                return Next(folders, std::optional<std::string>());
              }),
      font_(gui::seams::FontDialogSeam(),
            [this](const gui::FontDialogCall& c) {
              fontCalls.push_back(c);
              return Next(fonts, std::optional<LOGFONTW>());
            }),
      setup_(gui::seams::PrintSetupSeam(), [this](const gui::PrintSetupCall& c) {
        setupCalls.push_back(c);
        // The cancelled answer hands back the caller's own devMode and devNames unchanged.
        gui::PrintSetupAnswer cancelled;
        cancelled.devMode = c.devMode;
        cancelled.devNames = c.devNames;
        return Next(setups, cancelled);
      }) {}

}  // namespace qxtest
