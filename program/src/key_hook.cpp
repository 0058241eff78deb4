// The program's pre-dispatch hook: the legacy keys of the dialogs that ask for them, and the
// debugging keys.
#include "start.h"

#include "program_state.h"
#include "gui/controls.h"
#include "gui/dialog.h"
#include "rt/seams.h"

namespace {

// Copies at most 31 characters of the class name into the 32-character buffer, so a longer name is
// cut off before the comparison, which ignores case.
bool IsClass(HWND h, const wchar_t* name) {
  wchar_t buf[32] = {};
  GetClassNameW(h, buf, 32);
  return _wcsicmp(buf, name) == 0;
}

}  // namespace

bool App::BEFOREDISPATCH(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_KEYDOWN && (wParam == VK_RETURN || wParam == VK_UP || wParam == VK_DOWN)) {
    auto parent = std::dynamic_pointer_cast<gui::DialogWindow>(
        gui::FindWindowObject(GetParent(hwnd)));
    // Enter, Up and Down go on unchanged unless the key's window sits directly in a dialog that
    // asks for legacy keys.
    if (!parent || !parent->LegacyKeys()) return true;
    if (wParam == VK_RETURN &&
        std::dynamic_pointer_cast<gui::PushButton>(gui::FindWindowObject(hwnd))) {
      // Enter on a push button is dropped and replaced by a posted Space press and release, which
      // clicks it.
      PostMessageW(hwnd, WM_KEYDOWN, VK_SPACE, lParam);
      PostMessageW(hwnd, WM_KEYUP, VK_SPACE, lParam);
      return false;
    }
    if (IsClass(hwnd, L"ComboBox")) {
      const bool open = SendMessageW(hwnd, CB_GETDROPPEDSTATE, 0, 0) != 0;
      if (wParam == VK_RETURN) {
        // Enter on an open list passes through, while Enter on a closed one opens it.
        if (open) return true;
        PostMessageW(hwnd, CB_SHOWDROPDOWN, TRUE, 0);
        return false;
      }
      if (!open) return true;
      // While the list is open, Up and Down are posted as Left and Right, and the original key is
      // dropped.
      const WPARAM key = wParam == VK_UP ? VK_LEFT : VK_RIGHT;
      PostMessageW(hwnd, WM_KEYDOWN, key, lParam);
      PostMessageW(hwnd, WM_KEYUP, key, lParam);
      return false;
    }
    return true;
  }
  // With /D given, any key pressed while Ctrl, Shift and Alt are held shows the debugging library.
  // With Alt held, Windows sends WM_SYSKEYDOWN, so both messages are tested.
  if ((message == WM_KEYDOWN || message == WM_SYSKEYDOWN) && oGlobalState &&
      oGlobalState->ISDEBUG && rt::seams::KeyHeld(VK_CONTROL) && rt::seams::KeyHeld(VK_SHIFT) &&
      rt::seams::KeyHeld(VK_MENU)) {
    INIT_XDEBUG();
    return false;
  }
  return true;
}
