// CALCSINGLELINEEDIT: the pop-up calculator's display, which filters the keys it types.
#include "quarnex/calcsinglelineedit.h"

#include <cstring>

CALCSINGLELINEEDIT::CALCSINGLELINEEDIT() = default;
CALCSINGLELINEEDIT::~CALCSINGLELINEEDIT() = default;

namespace {

// lParam of a character sent to the dialog: 1 an operator, 0 a character of the number.
constexpr LPARAM kOperator = 1, kEntry = 0;

// The characters the display's keys type into it, and the most it shows.
constexpr const wchar_t* kTyped = L"0123456789.";
constexpr size_t kDisplayRoom = 18;

}  // namespace

long CALCSINGLELINEEDIT::Dispatch(gui::Event& e) {
  HWND dialog = OwnerHandle();
  switch (e.message) {
    case WM_GETDLGCODE: {
      // The dialog manager asks for an Enter's key-down and again for its character: "=" is
      // done once, for the key-down.
      const MSG* m = reinterpret_cast<const MSG*>(e.lParam);
      if (e.wParam == VK_RETURN && m && m->message == WM_KEYDOWN) {
        enterSent_ = true;
        if (dialog) SendMessageW(dialog, WM_CHAR, VK_RETURN, kOperator);
        SetEventReturnValue(DLGC_WANTMESSAGE);
        return 1;
      }
      break;
    }
    case WM_KEYDOWN:
      if (e.wParam == VK_RETURN && enterSent_) {
        enterSent_ = false;
        return 1;
      }
      break;
    case WM_CHAR: {
      const WPARAM c = e.wParam;
      if (c == VK_BACK || (c >= '0' && c <= '9') || c == '.') {
        if (dialog) SendMessageW(dialog, WM_CHAR, c, kEntry);
        break;  // typed as usual
      }
      if (c < 0x80 && c != 0 && std::strchr("cC+*-/=", static_cast<int>(c))) {
        if (dialog) SendMessageW(dialog, WM_CHAR, c, kOperator);
      }
      return 1;
    }
  }
  return SingleLineEdit::Dispatch(e);
}

std::optional<gui::SingleLineEdit::OutsideRoom> CALCSINGLELINEEDIT::RoomForOutside() const {
  return OutsideRoom{kDisplayRoom, {}};
}

bool CALCSINGLELINEEDIT::TakeOutside(const OutsideText& in, Arrival how) {
  if (how != Arrival::Paste) return false;
  // A character the keys would not type, or more than the display shows, and none of it goes
  // in: a paste of "1e5" is no 1.
  if (in.longer || in.text.empty() ||
      in.text.find_first_not_of(kTyped) != std::wstring::npos) {
    Refused();
    return true;
  }
  for (wchar_t c : in.text) Send(WM_CHAR, c, kEntry);
  return true;
}
