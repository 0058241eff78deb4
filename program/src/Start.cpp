/*
 * Starts the program: App::Start makes the window registry and state record, reads the switches,
 * fixes the run-time settings, leaves when another instance runs, then shows the main window and
 * runs the message loop. BEFOREDISPATCH sees every message first, remapping keys in legacy-key
 * dialogs and opening the debugging tools on request.
 */
#include "Start.h"

#include <algorithm>

#include "BasicShell.h"
#include "Global.h"
#include "gui/controls.h"
#include "gui/dialog.h"
#include "gui/methods.h"
#include "gui/msgbox.h"
#include "quarnex/system.h"
#include "rt/classes.h"
#include "rt/codepage.h"
#include "rt/seams.h"
#include "rt/settings.h"

std::shared_ptr<MIRVALT> oWindowRegistry;

void MIRVALT::AddChild(const std::shared_ptr<gui::Window>& window) { ACHILDW.push_back(window); }

void MIRVALT::REMOVECHILD(const std::shared_ptr<gui::Window>& window) {
  auto it = std::find(ACHILDW.begin(), ACHILDW.end(), window);
  if (it != ACHILDW.end()) ACHILDW.erase(it);
}

bool MIRVALT::SEEKCHILD(const std::string& text) const {
  bool found = false;
  for (const auto& w : ACHILDW)
    if (w && w->Caption().find(text) != std::string::npos) found = true;
  return found;
}

MIRVALT& MIRVALT::RPMSG(const std::string& text, const std::optional<std::string>& caption) {
  gui::MsgBox(nullptr, text, caption ? *caption : "Ошибка").Show();
  return *this;
}

namespace mirvalt {

Switches ParseSwitches(const std::string& commandLine) {
  return {commandLine.find("/P") != std::string::npos,
          commandLine.find("/D") != std::string::npos};
}

void FixSettings() {
  rt::SetDateCountry(4);
  rt::SetCentury(false);
  rt::SetEpoch(1930);
  rt::SetDeleted(false);  // deleted records visible
  rt::SetDecimalSep('.');
  rt::SetSoftSeek(false);
  rt::SetExact(true);  // whole-text comparisons of paths
}

}  // namespace mirvalt

namespace {

bool IsClass(HWND h, const wchar_t* name) {
  wchar_t buf[32] = {};
  // A failed call or a class name over 31 characters leaves no exact match in the zero-filled
  // buffer.
  GetClassNameW(h, buf, 32);
  return _wcsicmp(buf, name) == 0;
}

bool Held(int vk) { return (rt::seams::KeyState(vk) & 0x8000) != 0; }

std::wstring ProgramFolder() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    // When the path is cut short the returned length equals the buffer size, so the buffer doubles
    // until it fits. On failure n is 0, the path empties, and npos + 1 wraps to 0, giving an empty
    // folder.
    DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n < path.size()) {
      path.resize(n);
      break;
    }
    path.resize(path.size() * 2);
  }
  return path.substr(0, path.find_last_of(L"\\/") + 1);
}

}  // namespace

bool App::BEFOREDISPATCH(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_KEYDOWN && (wParam == VK_RETURN || wParam == VK_UP || wParam == VK_DOWN)) {
    auto parent = std::dynamic_pointer_cast<gui::DialogWindow>(
        gui::FindWindowObject(GetParent(hwnd)));
    // Outside dialogs that ask for legacy keys, Enter, Up and Down pass through unchanged.
    if (!parent || !parent->LegacyKeys()) return true;
    if (wParam == VK_RETURN &&
        std::dynamic_pointer_cast<gui::PushButton>(gui::FindWindowObject(hwnd))) {
      // Enter on a push button becomes a Space press and release, which clicks it; the Enter
      // itself is dropped.
      PostMessageW(hwnd, WM_KEYDOWN, VK_SPACE, lParam);
      PostMessageW(hwnd, WM_KEYUP, VK_SPACE, lParam);
      return false;
    }
    if (IsClass(hwnd, L"ComboBox")) {
      const bool open = SendMessageW(hwnd, CB_GETDROPPEDSTATE, 0, 0) != 0;
      if (wParam == VK_RETURN) {
        if (open) return true;
        // On a combo box Enter opens a closed list, and Up and Down on an open list are sent as
        // Left and Right instead.
        PostMessageW(hwnd, CB_SHOWDROPDOWN, TRUE, 0);
        return false;
      }
      if (!open) return true;
      const WPARAM key = wParam == VK_UP ? VK_LEFT : VK_RIGHT;
      PostMessageW(hwnd, WM_KEYDOWN, key, lParam);
      PostMessageW(hwnd, WM_KEYUP, key, lParam);
      return false;
    }
    return true;
  }
  // Only with /D: any key pressed while Ctrl, Shift and Alt are held opens the debugging tools and
  // is dropped.
  if ((message == WM_KEYDOWN || message == WM_SYSKEYDOWN) && oGlobalState &&
      oGlobalState->ISDEBUG && Held(VK_CONTROL) && Held(VK_SHIFT) && Held(VK_MENU)) {
    INIT_XDEBUG();
    return false;
  }
  return true;
}

void App::INIT_XDEBUG() {
  if (!debugLibrary_) {
    // Only the program's own folder: never the current folder or the search path.
    const std::wstring path = ProgramFolder() + L"X-Debug.DLL";
    debugLibrary_ = LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_SEARCH_APPLICATION_DIR |
                                                             LOAD_LIBRARY_SEARCH_SYSTEM32);
    // A failed load leaves debugLibrary_ null, so the next call tries again; the entry runs only
    // after a successful load.
    if (!debugLibrary_) return;
    using Entry = void (*)();
    if (auto entry = reinterpret_cast<Entry>(
            reinterpret_cast<void*>(GetProcAddress(debugLibrary_, mirvalt::kDebugEntry))))
      entry();
  }
  // The object is made only when some code registered Z_DEBUG and it answers Init and Show;
  // debugObject_ keeps it alive after this call.
  if (!rt::IsClass("Z_DEBUG")) return;
  rt::ObjectRef object = rt::CreateObject("Z_DEBUG");
  auto* callable = dynamic_cast<gui::Callable*>(object.get());
  if (!callable || !callable->HasMethod("Init") || !callable->HasMethod("Show")) return;
  debugObject_ = object;
  callable->Invoke("Init");
  callable->Invoke("Show");
}

void App::Start() {
  oWindowRegistry = std::make_shared<MIRVALT>();
  oGlobalState = std::make_shared<GSTRU>();
  const mirvalt::Switches sw = mirvalt::ParseSwitches(commandLine_);
  oGlobalState->ISPATH = sw.path;
  oGlobalState->ISDEBUG = sw.debug;
  mirvalt::FixSettings();
  if (AppAlreadyRun("MIRVALT")) return;

  auto main = std::make_shared<BASICSHELLWINDOW>();
  if (!main->Init()) return;
  main->AttachHelp("MIRVALT.CHM");
  if (oGlobalState->MAINMINIMIZE) {
    main->SetSize({oGlobalState->MAINWIDTH, oGlobalState->MAINHEIGHT});
    main->Show(gui::ShowCentered);
  } else {
    main->Show(gui::ShowNormal);
  }
  Exec();
}
