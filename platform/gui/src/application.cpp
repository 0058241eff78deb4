/*
 * Keeps a chain of Application objects, the newest being current, and runs the message loop. Exec
 * and RunPending pass each message to ProcessMessage. ProcessMessage lets BeforeDispatch drop it,
 * gives dialog keyboard handling to dialog-like top-level windows, and otherwise translates and
 * dispatches it. After each message it frees window objects whose windows were destroyed
 * meanwhile.
 */
#include "gui/application.h"

#include <commctrl.h>

#include "binder.h"
#include "gui/controls.h"
#include "gui/datawindow.h"
#include "gui/dialog.h"
#include "gui/window.h"
#include "rt/codepage.h"

namespace gui {
namespace {

Application* gCurrent = nullptr;

// A dialog frame is one of our dialog or data window objects, or any window of the system dialog
// class "#32770".
bool IsDialogFrame(HWND h) {
  auto w = FindWindowObject(h);
  // A data window's controls lie on a dialog inside it: the dialog keys work there too.
  if (std::dynamic_pointer_cast<DialogWindow>(w) || std::dynamic_pointer_cast<DataWindow>(w))
    return true;
  wchar_t cls[16] = {};
  GetClassNameW(h, cls, 16);
  return lstrcmpW(cls, L"#32770") == 0;
}

}  // namespace

// Each new application becomes current. The destructor restores the previous one only while this
// one is still current.
Application::Application() : previous_(gCurrent) { gCurrent = this; }

Application::~Application() {
  if (gCurrent == this) gCurrent = previous_;
}

Application& Application::Current() {
  if (!gCurrent) {
    // When no application exists, a plain one is made once and never deleted.
    static Application* plain = new Application();  // becomes current in its constructor
    (void)plain;
  }
  return *gCurrent;
}

int Application::Run() {
  InitCommonControlsOnce();
  Start();
  return 0;
}

void Application::ProcessMessage(MSG& m) {
  if (!BeforeDispatch(m.hwnd, m.message, m.wParam, m.lParam)) return;
  if (m.hwnd) {
    HWND root = GetAncestor(m.hwnd, GA_ROOT);
    // Dialog navigation keys such as Tab, the arrows and Enter are consumed here, and the message
    // is then neither translated nor dispatched.
    if (root && IsDialogFrame(root) && IsDialogMessageW(root, &m)) {
      detail::ReleaseDeferred();
      return;
    }
  }
  TranslateMessage(&m);
  DispatchMessageW(&m);
  detail::ReleaseDeferred();
}

int Application::Exec() {
  MSG m;
  for (;;) {
    BOOL r = GetMessageW(&m, nullptr, 0, 0);
    // GetMessageW answers 0 for WM_QUIT, whose wParam is the exit code, and a negative value on
    // error.
    if (r == 0) return static_cast<int>(m.wParam);
    if (r < 0) return -1;
    ProcessMessage(m);
  }
}

bool Application::RunPending() {
  MSG m;
  while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
    if (m.message == WM_QUIT) {
      // Whoever runs the real loop must still see it.
      PostQuitMessage(static_cast<int>(m.wParam));
      return false;
    }
    ProcessMessage(m);
  }
  return true;
}

void Application::Quit(int exitCode) { PostQuitMessage(exitCode); }

void Application::UnhandledException(const std::string& what) {
  OutputDebugStringW(rt::ToWide("unhandled exception in a window procedure: " + what).c_str());
}

void InitCommonControlsOnce() {
  static bool done = false;
  if (done) return;
  done = true;
  INITCOMMONCONTROLSEX icc{};
  icc.dwSize = sizeof icc;
  icc.dwICC = ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES | ICC_PROGRESS_CLASS |
              ICC_TREEVIEW_CLASSES | ICC_BAR_CLASSES | ICC_UPDOWN_CLASS | ICC_COOL_CLASSES;
  InitCommonControlsEx(&icc);
  CustomControl::RegisteredClass();  // templates may name it
}

}  // namespace gui
