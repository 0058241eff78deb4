// SLEButton: the picker button attached to a right-aligned edit.
#include "quarnex/slebutton.h"

SLEButton::SLEButton() = default;
SLEButton::~SLEButton() = default;

bool SLEButton::Init(gui::Window* owner, int id, gui::Point origin, gui::Dimension size,
                     const std::shared_ptr<rightSle>& edit) {
  oSLE = edit;
  if (!wmBitmapButton::Init(owner, id, origin, size)) return false;
  NMESSAGE = WM_LBUTTONDBLCLK;
  lPressed = false;
  return true;
}

long SLEButton::Dispatch(gui::Event& e) {
  if (e.message == WM_LBUTTONUP && lPressed) {
    lPressed = false;
    SetEventReturnValue(1);
    if (auto edit = oSLE.lock()) {
      edit->LSENDFROMBUTTON = true;
      if (edit->Handle()) PostMessageW(edit->Handle(), NMESSAGE, 0, 0);
    }
    // The push button never sees this button-up: it would keep the mouse and look pressed.
    if (GetCapture() == Handle()) ReleaseCapture();
    Send(BM_SETSTATE, FALSE);
    return 1;
  }
  if (e.message == WM_LBUTTONDOWN) lPressed = true;
  return wmBitmapButton::Dispatch(e);
}
