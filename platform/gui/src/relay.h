#pragma once
// Inside the library: a window of a foreign class that sits between a window and its controls
// (a rebar holding toolbar bands) and hands the controls' messages on to that window, so
// that they are routed as if the controls were its own.
#include <windows.h>

#include "gui/window.h"

namespace gui::detail {

class Relay : public Window {
 public:
  explicit Relay(HWND to) : to_(to) {}
  bool Bind(HWND h) { return Attach(h); }

  long Dispatch(Event& e) override {
    switch (e.message) {
      case WM_COMMAND:
      case WM_NOTIFY:
      case WM_CTLCOLOREDIT:
      case WM_CTLCOLORSTATIC:
      case WM_CTLCOLORBTN:
      case WM_CTLCOLORLISTBOX:
      case WM_DRAWITEM:
      case WM_MEASUREITEM:
        if (IsWindow(to_)) {
          SetEventReturnValue(SendMessageW(to_, e.message, e.wParam, e.lParam));
          return 1;
        }
        return 0;
    }
    return 0;
  }

 private:
  HWND to_;
};

}  // namespace gui::detail
