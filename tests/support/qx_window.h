#pragma once
// The window-test kit: running the message loop until something holds, keys held and typed,
// the messages posted to a window, a driver of modal dialogs, and scopes for the seams that window code goes through
// (clock, sleep, help, standard dialogs; message boxes: RecordedBoxes in qx_test.h).
#include <windows.h>

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "gui/help.h"
#include "gui/stddialogs.h"
#include "rt/seams.h"

namespace gui {
class Window;
}

namespace qxtest {

// Runs the pending messages, a few rounds (messages that post others included).
void Pump(int rounds = 4);
// Runs pending messages until `done` holds or `ms` have passed; answers `done`.
bool PumpUntil(const std::function<bool()>& done, unsigned ms = 5000);

// Keys held down for the length of a scope, for the key-state seam and for the thread's
// keyboard state (which the system's controls read).
class HeldKeys {
 public:
  explicit HeldKeys(std::vector<int> vks);
  ~HeldKeys();
  HeldKeys(const HeldKeys&) = delete;
  HeldKeys& operator=(const HeldKeys&) = delete;

 private:
  std::vector<int> vks_;
  BYTE keyboard_[256] = {};
  rt::Seam<rt::seams::KeyStateHook>::Scope keys_;
};

// A key pressed and released in window h, run through the message loop.
void PressKey(HWND h, int vk);
void PressEnter(HWND h);
// The characters of a Windows-1251 text typed into window h, run through the message loop.
void TypeText(HWND h, const std::string& text);

// The posted messages waiting for window h, taken off the queue.
std::vector<MSG> Posted(HWND h);
int CountPosted(const std::vector<MSG>& ms, UINT message, WPARAM wParam);

// Drives modal dialogs and menus from inside their own message loops. Each step waits for its
// window (a visible window of this thread with the caption, or what `find` answers) and acts
// on it once, in order; a step that a dialog opens waits until the step before it has ended.
// A thread timer runs the steps, every loop dispatches it, and it ends with the driver.
class DialogDriver {
 public:
  DialogDriver();
  ~DialogDriver();
  DialogDriver(const DialogDriver&) = delete;
  DialogDriver& operator=(const DialogDriver&) = delete;

  // caption: 1251. ready: the step waits until it holds too.
  DialogDriver& Add(const std::string& caption, std::function<void(HWND)> act,
                    std::function<bool(HWND)> ready = nullptr);
  // find answers the step's window, or null while it is not there.
  DialogDriver& Add(std::function<HWND()> find, std::function<void(HWND)> act);
  // A step on w, once it is shown (a modal dialog from inside its own loop).
  DialogDriver& Add(const gui::Window& w, std::function<void(HWND)> act);
  // Whether every step has run.
  bool Done() const { return steps_.empty(); }
  // How many steps have run.
  int Ran() const { return ran_; }

 private:
  struct Step {
    std::function<HWND()> find;
    std::function<void(HWND)> act;
    std::function<bool(HWND)> ready;
  };
  static void CALLBACK Tick(HWND, UINT, UINT_PTR id, DWORD);
  void RunNext();

  std::deque<Step> steps_;
  int ran_ = 0;
  bool busy_ = false;
  UINT_PTR timer_ = 0;
};

// The visible window of this thread with that caption (1251), or null.
HWND ThreadWindow(const std::string& caption);

// The clock stands at a given moment for the length of a scope.
class ClockScope {
 public:
  explicit ClockScope(rt::seams::Clock at);
  ClockScope(const ClockScope&) = delete;
  ClockScope& operator=(const ClockScope&) = delete;
  void Set(rt::seams::Clock at) { at_ = at; }

 private:
  rt::seams::Clock at_;
  rt::Seam<rt::seams::ClockHook>::Scope clock_;
};

// Pauses return at once and are counted, for the length of a scope.
class SleepScope {
 public:
  SleepScope();
  SleepScope(const SleepScope&) = delete;
  SleepScope& operator=(const SleepScope&) = delete;
  std::vector<unsigned> pauses;  // ms asked for, in order

 private:
  rt::Seam<rt::seams::SleepHook>::Scope sleep_;
};

// Help requests are recorded instead of shown, for the length of a scope.
class HelpScope {
 public:
  explicit HelpScope(bool answer = true);
  HelpScope(const HelpScope&) = delete;
  HelpScope& operator=(const HelpScope&) = delete;
  std::vector<gui::HelpCall> calls;

 private:
  rt::Seam<gui::HelpHook>::Scope help_;
};

// The standard dialogs answer from queues instead of showing, for the length of a scope.
// An empty queue answers "cancelled". Every call is recorded.
class StandardDialogs {
 public:
  StandardDialogs();
  StandardDialogs(const StandardDialogs&) = delete;
  StandardDialogs& operator=(const StandardDialogs&) = delete;

  std::deque<std::optional<std::string>> files, folders;
  std::deque<std::optional<LOGFONTW>> fonts;
  std::deque<gui::PrintSetupAnswer> setups;

  std::vector<gui::FileDialogCall> fileCalls;
  std::vector<gui::FolderDialogCall> folderCalls;
  std::vector<gui::FontDialogCall> fontCalls;
  std::vector<gui::PrintSetupCall> setupCalls;

 private:
  rt::Seam<gui::FileDialogHook>::Scope file_;
  rt::Seam<gui::FolderDialogHook>::Scope folder_;
  rt::Seam<gui::FontDialogHook>::Scope font_;
  rt::Seam<gui::PrintSetupHook>::Scope setup_;
};

}  // namespace qxtest
