/*
 * Wraps window messages in event objects that decode their parameters when built: mouse events
 * flip coordinates to a bottom-up position, scroll events work out the position the message refers
 * to, and paint and owner-draw events create their canvas only when first asked. Control events
 * hold a shared pointer to the sending control, which subclasses reach through GetControl.
 */
#include "gui/event.h"

#include <algorithm>

#include "gui/controls.h"
#include "gui/treeview.h"
#include "rt/codepage.h"

namespace gui {

Event::~Event() = default;

ExposeEvent::~ExposeEvent() = default;

Canvas& ExposeEvent::GetCanvas() {
  // The canvas is made on the first call, and later calls return the same one.
  if (!canvas_) canvas_ = std::make_unique<PaintCanvas>(hWnd);
  return *canvas_;
}

RECT ExposeEvent::ExposedArea() const {
  // Once a canvas exists its own area is used; before that, the window's update region is read
  // without erasing it.
  if (canvas_) return canvas_->PaintArea();
  RECT r{};
  GetUpdateRect(hWnd, &r, FALSE);
  return r;
}

MouseEvent::MouseEvent(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    : Event(hwnd, message, wParam, lParam) {
  // Casting through short keeps coordinates left of or above the client area negative.
  int x = static_cast<short>(LOWORD(lParam));
  int y = static_cast<short>(HIWORD(lParam));
  RECT rc{};
  GetClientRect(hwnd, &rc);
  topDownY_ = y;
  // Y is flipped so the origin is the bottom-left corner: with a client bottom of 300, a click at
  // y 50 gives 250, while the raw value stays in topDownY_.
  position_ = {x, rc.bottom - y};
}

bool MouseEvent::IsLeftButton() const {
  return message == WM_LBUTTONDOWN || message == WM_LBUTTONUP || message == WM_LBUTTONDBLCLK;
}
bool MouseEvent::IsRightButton() const {
  return message == WM_RBUTTONDOWN || message == WM_RBUTTONUP || message == WM_RBUTTONDBLCLK;
}

char CharEvent::Char() const {
  std::string c = rt::FromWide(std::wstring(1, WideChar()));
  // When the wide character yields no narrow text, '?' is returned.
  return c.empty() ? '?' : c[0];
}

POINT ContextMenuEvent::ScreenPosition() const {
  if (!FromKeyboard())
    return {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
  RECT r{};
  // A menu raised from the keyboard carries no usable point, so the top-left corner of the source
  // window, or else this window, is used.
  GetWindowRect(Source() ? Source() : hWnd, &r);
  return {r.left, r.top};
}

DrawItemEvent::~DrawItemEvent() = default;

Canvas& DrawItemEvent::GetCanvas() {
  if (!canvas_) canvas_ = std::make_unique<DeviceCanvas>(DC());
  return *canvas_;
}

ControlEvent::ControlEvent(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                           std::shared_ptr<Control> control)
    : Event(hwnd, message, wParam, lParam), control_(std::move(control)) {}
ControlEvent::~ControlEvent() = default;

rt::Symbol ControlEvent::NameSym() const { return control_ ? control_->NameSym() : rt::Symbol(); }

ScrollEvent::ScrollEvent(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                         std::shared_ptr<Control> control)
    : ControlEvent(hwnd, message, wParam, lParam, std::move(control)) {
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  si.fMask = SIF_POS | SIF_TRACKPOS | SIF_RANGE;
  // A nonzero lParam is the scroll-bar control's handle; otherwise the window's own vertical or
  // horizontal bar is queried.
  BOOL ok = lParam ? GetScrollInfo(reinterpret_cast<HWND>(lParam), SB_CTL, &si)
                   : GetScrollInfo(hwnd, message == WM_VSCROLL ? SB_VERT : SB_HORZ, &si);
  int code = LOWORD(wParam);
  if (!ok) {
    // Without scroll info, only the 16-bit position packed into wParam is left.
    position_ = static_cast<short>(HIWORD(wParam));
    return;
  }
  position_ = (code == SB_THUMBTRACK || code == SB_THUMBPOSITION) ? si.nTrackPos : si.nPos;
  // A scroll-bar control does not move its thumb by itself: a line step reports where it
  // leads.
  auto* bar = dynamic_cast<ScrollBar*>(GetControl().get());
  if (bar && (code == SB_LINEUP || code == SB_LINEDOWN)) {
    const long long to = static_cast<long long>(si.nPos) +
                         (code == SB_LINEDOWN ? bar->UnitSize() : -bar->UnitSize());
    // Example: nPos 95, unit 10, range 0 to 100, a line down gives 105, clamped to 100; the 64-bit
    // sum cannot overflow, and max keeps the upper bound from falling below nMin.
    position_ = static_cast<int>(std::clamp<long long>(to, si.nMin, std::max(si.nMin, si.nMax)));
  }
}

TreeViewExpandingEvent::TreeViewExpandingEvent(HWND hwnd, UINT message, WPARAM wParam,
                                               LPARAM lParam, std::shared_ptr<Control> control,
                                               std::shared_ptr<TreeViewItem> item, bool expand)
    : ControlEvent(hwnd, message, wParam, lParam, std::move(control)),
      item_(std::move(item)),
      expand_(expand) {}
TreeViewExpandingEvent::~TreeViewExpandingEvent() = default;

TreeViewMouseEvent::TreeViewMouseEvent(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                       std::shared_ptr<Control> control)
    : ControlEvent(hwnd, message, wParam, lParam, std::move(control)) {
  int x = static_cast<short>(LOWORD(lParam));
  int y = static_cast<short>(HIWORD(lParam));
  RECT rc{};
  GetClientRect(hwnd, &rc);
  position_ = {x, rc.bottom - y};
  // The item lookup gets the flipped, bottom-up position.
  if (auto* tree = dynamic_cast<TreeView*>(GetControl().get()))
    item_ = tree->GetItemAtPosition(position_);
}
TreeViewMouseEvent::~TreeViewMouseEvent() = default;

}  // namespace gui
