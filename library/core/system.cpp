#include "quarnex/system.h"

#include <windows.h>

#include "drive_root.h"
#include "gui/application.h"
#include "rt/codepage.h"
#include "rt/handles.h"

extern "C" QX_API bool AppAlreadyRun(const char* name) {
  rt::ScopedHandle mutex(CreateMutexW(nullptr, TRUE, rt::ToWide(name ? name : "").c_str()));
  if (!mutex.Valid()) return true;
  if (GetLastError() == ERROR_ALREADY_EXISTS) return true;
  // The call that made the mutex keeps it for the life of the process: it marks the name as
  // running. Any other call lets its own handle go.
  mutex.Release();
  return false;
}

namespace {

HWND HandleOf(const gui::Window* w) { return w ? w->Handle() : nullptr; }

bool HasStyle(const gui::Window* window, LONG_PTR bit) {
  HWND h = HandleOf(window);
  if (!h) return true;
  return (GetWindowLongPtrW(h, GWL_STYLE) & bit) != 0;
}

}  // namespace

extern "C" QX_API bool IsMaxiMize(const gui::Window* window) {
  return HasStyle(window, WS_MAXIMIZE);
}

extern "C" QX_API bool IsMiniMize(const gui::Window* window) {
  return HasStyle(window, WS_MINIMIZE);
}

extern "C" QX_API void ChangeMyDialog(gui::Window* window, bool noClose, bool noMinimize,
                                      bool noMaximize) {
  HWND h = HandleOf(window);
  if (!h) return;
  LONG_PTR style = GetWindowLongPtrW(h, GWL_STYLE);
  HMENU menu = GetSystemMenu(h, FALSE);
  if (noMinimize) {
    if (menu) EnableMenuItem(menu, SC_MINIMIZE, MF_BYCOMMAND | MF_GRAYED);
    style &= ~static_cast<LONG_PTR>(WS_MINIMIZEBOX);
  }
  if (noMaximize) {
    if (menu) EnableMenuItem(menu, SC_MAXIMIZE, MF_BYCOMMAND | MF_GRAYED);
    style &= ~static_cast<LONG_PTR>(WS_MAXIMIZEBOX);
  }
  if (noClose && menu) DeleteMenu(menu, SC_CLOSE, MF_BYCOMMAND);
  SetWindowLongPtrW(h, GWL_STYLE, style);
}

extern "C" QX_API void SetModal(gui::Window* window, bool modal) {
  HWND h = HandleOf(window);
  if (!h) return;
  for (HWND w = GetWindow(h, GW_HWNDFIRST); w; w = GetWindow(w, GW_HWNDNEXT))
    if (gui::FindWindowObject(w)) EnableWindow(w, !modal);
  EnableWindow(h, TRUE);
}

extern "C" QX_API void YieldMessageLoop(gui::Window* window) {
  HWND h = HandleOf(window);
  if (window && !h) return;
  MSG m;
  while (PeekMessageW(&m, h, 0, 0, PM_REMOVE)) {
    if (m.message == WM_QUIT) {
      // The loop that waits for it must still see it.
      PostQuitMessage(static_cast<int>(m.wParam));
      return;
    }
    gui::Application::Current().ProcessMessage(m);
  }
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
  return static_cast<int>(qx::detail::DriveTypeOf(path));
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
