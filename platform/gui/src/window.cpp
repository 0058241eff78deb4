/*
 * Ties a Window object to its native window and turns the messages it gets into calls on its event
 * methods. Positions count y upward from the bottom of a reference area: the parent's client area
 * for a child, the screen for a top-level window. Origin, SetOrigin and SetSize convert to and
 * from the native top-down rectangles. Dispatch sends input messages through Deliver as typed
 * events, and routes WM_COMMAND, WM_NOTIFY, colour and owner-draw messages first to the bound
 * control they come from. A method returns 1 when it took a message, with its answer in
 * eventReturnValue_, and 0 when it did not.
 */
#include "gui/window.h"

#include <algorithm>

#include "binder.h"
#include "gui/application.h"
#include "gui/controls.h"
#include "gui/menu.h"
#include "gui/toolbar.h"
#include "rt/codepage.h"

namespace gui {
namespace {

// The one timer id this class uses; RegisterTimer, UnregisterTimer and WM_TIMER all go by it.
constexpr UINT_PTR kTimerId = 0x5154;

bool IsChildWindow(HWND h) { return (GetWindowLongPtrW(h, GWL_STYLE) & WS_CHILD) != 0; }

// The height of the area that a window's origin is counted in, and that area's top-left
// corner in screen coordinates.
int ReferenceHeight(HWND h, POINT* topLeft) {
  if (IsChildWindow(h)) {
    HWND p = GetParent(h);
    RECT rc{};
    GetClientRect(p, &rc);
    POINT o{0, 0};
    ClientToScreen(p, &o);
    *topLeft = o;
    return rc.bottom;
  }
  *topLeft = {0, 0};
  // SM_CYSCREEN is the primary screen's height.
  return GetSystemMetrics(SM_CYSCREEN);
}

std::shared_ptr<Control> ControlOf(HWND h) {
  // Null when no object is found for the handle or the object is not a Control.
  return std::dynamic_pointer_cast<Control>(FindWindowObject(h));
}

long Finish(Window& w, Event& sub) {
  // Returns 1 and passes the event's result on only when a handler marked it handled.
  if (!sub.handled) return 0;
  w.SetEventReturnValue(sub.result);
  return 1;
}

// A message handed to one event method as its own kind of event, and that event's answer made
// the window's.
template <class Kind>
long Deliver(Window& w, const Event& e, void (Window::*method)(Kind&)) {
  Kind sub(e.hWnd, e.message, e.wParam, e.lParam);
  (w.*method)(sub);
  return Finish(w, sub);
}

}  // namespace

Window::Window() = default;
Window::~Window() {
  // The registry holds every object whose window exists, so a window is gone by now, except
  // for an object that was never registered.
}

bool Window::IsValid() const { return hwnd_ && IsWindow(hwnd_); }

HWND Window::OwnerHandle() const {
  // Before the window exists, the owner is the object set with SetOwnerObject, if it still lives.
  if (!hwnd_) {
    auto o = owner_.lock();
    return o ? o->Handle() : nullptr;
  }
  return IsChildWindow(hwnd_) ? GetParent(hwnd_) : GetWindow(hwnd_, GW_OWNER);
}

std::string Window::Caption() const {
  if (!hwnd_) return {};
  int n = GetWindowTextLengthW(hwnd_);
  // One extra character is allowed for the terminator; the string is then cut to the count
  // actually copied, or to 0 on failure.
  std::wstring w(static_cast<size_t>(n) + 1, L'\0');
  n = GetWindowTextW(hwnd_, w.data(), n + 1);
  w.resize(static_cast<size_t>(std::max(n, 0)));
  return rt::FromWide(w);
}

void Window::SetCaption(const std::string& text) {
  if (hwnd_) SetWindowTextW(hwnd_, rt::ToWide(text).c_str());
}

void Window::SetIcon(std::shared_ptr<Icon> icon) {
  icon_ = std::move(icon);
  if (hwnd_) Send(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_ ? icon_->Handle() : nullptr));
}

void Window::SetSmallIcon(std::shared_ptr<Icon> icon) {
  smallIcon_ = std::move(icon);
  if (hwnd_)
    Send(WM_SETICON, ICON_SMALL,
         reinterpret_cast<LPARAM>(smallIcon_ ? smallIcon_->Handle() : nullptr));
}

Point Window::Origin() const {
  if (!hwnd_) return {};
  RECT r{};
  GetWindowRect(hwnd_, &r);
  POINT tl;
  int h = ReferenceHeight(hwnd_, &tl);
  // For example, a top-level window whose bottom edge is at 1000 on a 1080-high screen has an
  // origin y of 80.
  return {r.left - tl.x, h - (r.bottom - tl.y)};
}

void Window::SetOrigin(Point p) {
  if (!hwnd_) return;
  RECT r{};
  GetWindowRect(hwnd_, &r);
  POINT tl;
  int h = ReferenceHeight(hwnd_, &tl);
  // For example, on a 1080-high screen, p.y 80 for a 300-high window gives top 700, putting the
  // bottom edge at 1000.
  int top = h - p.y - (r.bottom - r.top);
  SetWindowPos(hwnd_, nullptr, p.x, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

Dimension Window::Size() const {
  if (!hwnd_) return {};
  RECT r{};
  GetWindowRect(hwnd_, &r);
  return {r.right - r.left, r.bottom - r.top};
}

void Window::SetSize(Dimension d) {
  if (!hwnd_) return;
  RECT r{};
  GetWindowRect(hwnd_, &r);
  POINT tl;
  ReferenceHeight(hwnd_, &tl);
  // Keep the bottom-left corner: the top moves.
  int left = r.left - tl.x;
  // For example, a bottom edge at 500 with a new height of 200 gives top 300.
  int top = (r.bottom - tl.y) - d.height;
  SetWindowPos(hwnd_, nullptr, left, top, d.width, d.height, SWP_NOZORDER | SWP_NOACTIVATE);
}

Dimension Window::ClientSize() const {
  if (!hwnd_) return {};
  RECT r{};
  GetClientRect(hwnd_, &r);
  return {r.right, r.bottom};
}

void Window::Show(int state) {
  if (!hwnd_) return;
  if (state == ShowCentered) {
    RECT me{};
    GetWindowRect(hwnd_, &me);
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    RECT ref = work;
    HWND owner = GetWindow(hwnd_, GW_OWNER);
    // A visible owner that is not minimised is the frame to centre on; otherwise the work area is.
    if (owner && IsWindowVisible(owner) && !IsIconic(owner)) GetWindowRect(owner, &ref);
    int w = me.right - me.left, h = me.bottom - me.top;
    int x = ref.left + ((ref.right - ref.left) - w) / 2;
    int y = ref.top + ((ref.bottom - ref.top) - h) / 2;
    // Keep it on the work area.
    x = std::max<int>(work.left, std::min<int>(x, work.right - w));
    y = std::max<int>(work.top, std::min<int>(y, work.bottom - h));
    SetWindowPos(hwnd_, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // Only ShowCentered moves the window first; every state ends with a normal show.
  ShowWindow(hwnd_, SW_SHOWNORMAL);
  UpdateWindow(hwnd_);
}

void Window::Hide() {
  if (hwnd_) ShowWindow(hwnd_, SW_HIDE);
}

bool Window::IsVisible() const { return hwnd_ && IsWindowVisible(hwnd_); }

void Window::Enable() {
  if (hwnd_) EnableWindow(hwnd_, TRUE);
}

void Window::Disable() {
  if (hwnd_) EnableWindow(hwnd_, FALSE);
}

bool Window::IsEnabled() const { return hwnd_ && IsWindowEnabled(hwnd_); }

void Window::Destroy() {
  if (hwnd_) DestroyWindow(hwnd_);
}

void Window::SetFocus() {
  if (hwnd_) ::SetFocus(hwnd_);
}

void Window::SetFont(std::shared_ptr<Font> font) {
  font_ = std::move(font);
  if (hwnd_) Send(WM_SETFONT, reinterpret_cast<WPARAM>(font_ ? font_->Handle() : nullptr), TRUE);
}

bool Window::Post(UINT message, WPARAM wParam, LPARAM lParam) const {
  return hwnd_ && PostMessageW(hwnd_, message, wParam, lParam);
}

LRESULT Window::Send(UINT message, WPARAM wParam, LPARAM lParam) const {
  return hwnd_ ? SendMessageW(hwnd_, message, wParam, lParam) : 0;
}

void Window::EndWindow() { Send(WM_CLOSE); }

bool Window::RegisterTimer(unsigned seconds, bool oneTime) {
  if (!hwnd_ || seconds == 0) return false;
  unsigned long long ms = static_cast<unsigned long long>(seconds) * 1000ULL;
  // Seconds become milliseconds, capped at the largest interval SetTimer takes. Calling again
  // replaces the running timer, since the id is the same.
  if (ms > USER_TIMER_MAXIMUM) ms = USER_TIMER_MAXIMUM;
  if (!SetTimer(hwnd_, kTimerId, static_cast<UINT>(ms), nullptr)) return false;
  timerSeconds_ = seconds;
  timerOnce_ = oneTime;
  return true;
}

void Window::UnregisterTimer() {
  // timerSeconds_ 0 means no timer is running.
  if (hwnd_ && timerSeconds_) KillTimer(hwnd_, kTimerId);
  timerSeconds_ = 0;
  timerOnce_ = false;
}

void Window::SetMenu(std::shared_ptr<Menu> menu) {
  // The old menu is taken off the window and told so before the new one is put on.
  if (menu_) {
    if (hwnd_) ::SetMenu(hwnd_, nullptr);
    menu_->Attached(false);
  }
  menu_ = std::move(menu);
  if (menu_ && hwnd_) {
    ::SetMenu(hwnd_, menu_->Handle());
    menu_->Attached(true);
  }
}

void Window::SetScrollRange(bool vertical, int low, int high, int page) {
  if (!hwnd_) return;
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  // The page size is sent only when positive, so a page of 0 leaves the current page unchanged.
  si.fMask = SIF_RANGE | (page > 0 ? SIF_PAGE : 0);
  si.nMin = low;
  si.nMax = high;
  si.nPage = static_cast<UINT>(page > 0 ? page : 0);
  SetScrollInfo(hwnd_, vertical ? SB_VERT : SB_HORZ, &si, TRUE);
}

int Window::ScrollPosition(bool vertical) const {
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  si.fMask = SIF_POS;
  if (!hwnd_ || !GetScrollInfo(hwnd_, vertical ? SB_VERT : SB_HORZ, &si)) return 0;
  return si.nPos;
}

void Window::SetScrollPosition(bool vertical, int position) {
  if (!hwnd_) return;
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  si.fMask = SIF_POS;
  si.nPos = position;
  SetScrollInfo(hwnd_, vertical ? SB_VERT : SB_HORZ, &si, TRUE);
}

int Window::ScrollPage(bool vertical) const {
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  si.fMask = SIF_PAGE;
  if (!hwnd_ || !GetScrollInfo(hwnd_, vertical ? SB_VERT : SB_HORZ, &si)) return 0;
  return static_cast<int>(si.nPage);
}

void Window::SetBackgroundColor(Color c) {
  background_ = std::make_shared<Brush>(c);
  if (hwnd_) InvalidateRect(hwnd_, nullptr, TRUE);
}

void Window::SetToolBar(std::shared_ptr<ToolBar> toolBar) {
  toolBar_ = std::move(toolBar);
  if (!toolBar_ || !hwnd_) return;
  // A toolbar made without a window gets it from the window that takes it.
  if (!toolBar_->Handle() && !toolBar_->Init(this)) return;
  toolBar_->Arrange();
  // What lies below the toolbar moves down: the window lays itself out again.
  RECT rc{};
  GetClientRect(hwnd_, &rc);
  // The WM_SIZE reruns toolbar arrangement, alignments and Resize, as a real resize would.
  SendMessageW(hwnd_, WM_SIZE, SIZE_RESTORED, MAKELPARAM(rc.right, rc.bottom));
}

bool Window::AddAlign(const std::shared_ptr<Window>& child, int alignment) {
  if (!child || !hwnd_ || !IsWindow(hwnd_) || !child->IsValid()) return false;
  Align a;
  a.child = child;
  a.alignment = alignment;
  GetWindowRect(child->Handle(), &a.start);
  // The child's rectangle and the client size are stored as they are now; each later WM_SIZE moves
  // the child by the change from that client size.
  MapWindowPoints(HWND_DESKTOP, hwnd_, reinterpret_cast<POINT*>(&a.start), 2);
  RECT rc{};
  GetClientRect(hwnd_, &rc);
  a.client = {rc.right, rc.bottom};
  aligns_.push_back(a);
  return true;
}

void Window::ApplyAlignments(int width, int height) {
  for (auto it = aligns_.begin(); it != aligns_.end();) {
    auto child = it->child.lock();
    if (!child || !child->IsValid()) {
      it = aligns_.erase(it);
      continue;
    }
    // For example, a client that was 400 wide and is now 500 gives dx = 100. Bit 0x4000 moves the
    // child right by 100, while bit 0x0400 widens it by 100; 0x1000 and 0x0100 do the same
    // vertically with dy.
    int dx = width - it->client.cx, dy = height - it->client.cy;
    RECT r = it->start;
    int a = it->alignment;
    if (a & 0x4000) r.left += dx, r.right += dx;
    if (a & 0x0400) r.right += dx;
    if (a & 0x1000) r.top += dy, r.bottom += dy;
    if (a & 0x0100) r.bottom += dy;
    // A rectangle turned inside out is given zero width or height.
    SetWindowPos(child->Handle(), nullptr, r.left, r.top, std::max<int>(0, r.right - r.left),
                 std::max<int>(0, r.bottom - r.top), SWP_NOZORDER | SWP_NOACTIVATE);
    ++it;
  }
}

bool Window::CreateHandle(DWORD exStyle, const wchar_t* windowClass, const std::string& text,
                          DWORD style, int x, int y, int width, int height, HWND parent,
                          HMENU menuOrId, HINSTANCE module) {
  // Refuses a second handle, and an object not held by a shared_ptr.
  if (hwnd_ || weak_from_this().expired()) return false;
  InitCommonControlsOnce();
  Window*& creating = detail::Binder::Creating();
  Window* outer = creating;
  // Creating() names the object being created so the window procedure can bind it at WM_NCCREATE.
  // The previous value is saved and restored because a window may be created while another is
  // still being created.
  creating = this;
  HWND h = CreateWindowExW(exStyle, windowClass, rt::ToWide(text).c_str(), style, x, y, width,
                           height, parent, menuOrId, module ? module : GetModuleHandleW(nullptr),
                           nullptr);
  bool ours = creating != this;  // our own class attached at WM_NCCREATE
  creating = outer;
  if (!h) return false;
  // When the window procedure did not bind the object during creation, it is attached now; a
  // failed attach destroys the window rather than leave it unbound.
  if (!ours && !detail::Binder::Attach(*this, h, true)) {
    DestroyWindow(h);
    return false;
  }
  return true;
}

bool Window::Attach(HWND hwnd) { return detail::Binder::Attach(*this, hwnd, true); }

void Window::SetOwnerObject(Window* owner) {
  owner_ = owner ? owner->weak_from_this() : std::weak_ptr<Window>();
}

LRESULT Window::CallDefault(UINT message, WPARAM wParam, LPARAM lParam) {
  if (!hwnd_) return 0;
  // When original_ is set, messages passed on go to that procedure instead of the system default.
  return original_ ? CallWindowProcW(original_, hwnd_, message, wParam, lParam)
                   : DefWindowProcW(hwnd_, message, wParam, lParam);
}

void Window::RouteButtonClick(ControlEvent& e) {
  rt::Symbol name = e.NameSym();
  // A button whose name matches a method runs that method instead of the ButtonClick event.
  if (!name.IsNull() && HasMethod(name)) {
    Invoke(name);
    return;
  }
  ButtonClick(e);
}

bool Window::AskClose(Event& e) {
  // When QueryClose answers false, Close is not called and the window stays.
  if (!QueryClose(e)) return false;
  Close(e);
  return true;
}

long Window::RouteCommand(Event& e) {
  // By source: a control's notification belongs to that control (and through it to this
  // window's handlers for it), never to the command handlers, even when a command has the
  // same number as the control's id. The toolbar's commands are commands.
  if (e.lParam) {
    auto c = ControlOf(reinterpret_cast<HWND>(e.lParam));
    if (c && c->OwnerCommand(*this, e)) {
      eventReturnValue_ = 0;
      return 1;
    }
    // A control that does not take its notification leaves the message unhandled.
    return 0;
  }
  return RouteMenuCommand(e);
}

long Window::RouteMenuCommand(Event& e) {
  int id = LOWORD(e.wParam);
  rt::Symbol name;
  if (menu_) {
    if (const HyperLabel* hl = menu_->Item(id)) name = hl->name;
  }
  // The menu item's name picks a method to run. A command with no such method becomes a
  // MenuCommand event carrying the name, which may be null.
  if (!name.IsNull() && HasMethod(name)) {
    Invoke(name);
    eventReturnValue_ = 0;
    return 1;
  }
  MenuCommandEvent me(e.hWnd, e.message, e.wParam, e.lParam, name);
  MenuCommand(me);
  return Finish(*this, me);
}

long Window::RouteNotify(Event& e) {
  auto* hdr = reinterpret_cast<NMHDR*>(e.lParam);
  if (!hdr) return 0;
  auto c = ControlOf(hdr->hwndFrom);
  LRESULT result = 0;
  if (c && c->OwnerNotify(*this, e, result)) {
    eventReturnValue_ = result;
    return 1;
  }
  return 0;
}

long Window::RouteColor(Event& e) {
  HDC dc = reinterpret_cast<HDC>(e.wParam);
  HWND from = reinterpret_cast<HWND>(e.lParam);
  HBRUSH b = nullptr;
  if (e.message == WM_CTLCOLORDLG) {
    if (background_) {
      SetBkColor(dc, background_->GetColor().Value());
      b = background_->Handle();
    }
  } else if (auto c = ControlOf(from)) {
    // A bound control's answer decides; a null brush from it leaves the message unhandled.
    b = c->ControlColor(dc, e.message);
  } else if (background_ && e.message != WM_CTLCOLOREDIT && e.message != WM_CTLCOLORLISTBOX) {
    // A control that is not bound stands on this window's background.
    SetBkColor(dc, background_->GetColor().Value());
    b = background_->Handle();
  }
  // Unbound edit fields and list boxes are left out above, so they keep the system colours.
  if (!b) return 0;
  eventReturnValue_ = reinterpret_cast<LRESULT>(b);
  return 1;
}

long Window::RouteOwnerDraw(Event& e) {
  if (!e.lParam) return 0;
  if (e.message == WM_DRAWITEM) {
    const auto* dis = reinterpret_cast<const DRAWITEMSTRUCT*>(e.lParam);
    std::shared_ptr<Control> c;
    if (dis->CtlType != ODT_MENU) {
      c = ControlOf(dis->hwndItem);
      // A control not found by its handle is looked up by its id among the children of
      // ControlParent().
      if (!c) c = ControlOf(GetDlgItem(ControlParent(), static_cast<int>(dis->CtlID)));
    }
    DrawItemEvent de(e.hWnd, e.message, e.wParam, e.lParam);
    // The control draws first, and the window only when the control did not handle it. The check
    // against this skips a second call when the window is the control itself.
    if (c && c.get() != this) c->DrawItem(de);
    if (!de.handled) DrawItem(de);
    return Finish(*this, de);
  }
  auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(e.lParam);
  std::shared_ptr<Control> c;
  // WM_MEASUREITEM gives no window handle, so the control is found by id only; menu items go
  // straight to the window.
  if (mis->CtlType != ODT_MENU)
    c = ControlOf(GetDlgItem(ControlParent(), static_cast<int>(mis->CtlID)));
  MeasureItemEvent me(e.hWnd, e.message, e.wParam, e.lParam);
  if (c && c.get() != this) c->MeasureItem(me);
  if (!me.handled) MeasureItem(me);
  return Finish(*this, me);
}

long Window::RouteScroll(Event& e) {
  // Only a scroll-bar control sends its handle; the window's own scroll bars give a null control.
  std::shared_ptr<Control> c = e.lParam ? ControlOf(reinterpret_cast<HWND>(e.lParam)) : nullptr;
  ScrollEvent se(e.hWnd, e.message, e.wParam, e.lParam, c);
  if (e.message == WM_HSCROLL)
    HorizontalScroll(se);
  else
    VerticalScroll(se);
  return Finish(*this, se);
}

long Window::Dispatch(Event& e) {
  switch (e.message) {
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      return Deliver(*this, e, &Window::FocusChange);
    case WM_KEYDOWN:
      return Deliver(*this, e, &Window::KeyDown);
    case WM_KEYUP:
      return Deliver(*this, e, &Window::KeyUp);
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      return Deliver(*this, e, &Window::MouseButtonDown);
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
      return Deliver(*this, e, &Window::MouseButtonUp);
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
      return Deliver(*this, e, &Window::MouseButtonDoubleClick);
    case WM_MOUSEMOVE:
      return Deliver(*this, e, &Window::MouseMove);
    case WM_MOUSEWHEEL:
      return Deliver(*this, e, &Window::MouseWheel);
    case WM_CHAR:
      return Deliver(*this, e, &Window::KeyChar);
    case WM_GETDLGCODE:
      return Deliver(*this, e, &Window::DialogCode);
    case WM_CONTEXTMENU:
      return Deliver(*this, e, &Window::ShowContextMenu);
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
      return RouteOwnerDraw(e);
    case WM_ERASEBKGND:
      // Filling the client area and answering 1 tells the system the background is erased; without
      // a brush the message stays unhandled.
      if (background_ && e.wParam) {
        RECT rc{};
        GetClientRect(e.hWnd, &rc);
        FillRect(reinterpret_cast<HDC>(e.wParam), &rc, background_->Handle());
        eventReturnValue_ = 1;
        return 1;
      }
      return 0;
    case WM_TIMER:
      if (e.wParam == kTimerId && timerSeconds_) {
        // A one-shot timer is stopped before Timer runs, so Timer can start a new one.
        if (timerOnce_) UnregisterTimer();
        Timer();
        return 1;
      }
      return 0;
    case WM_CLOSE:
      // Returning 1 marks WM_CLOSE as handled.
      if (!AskClose(e)) return 1;  // stays open
      return 0;
    case WM_SIZE: {
      ResizeEvent re(e.hWnd, e.message, e.wParam, e.lParam);
      // The toolbar is arranged first, so alignments and Resize handlers that read its height see
      // the new one.
      if (toolBar_) toolBar_->Arrange();
      // A minimised window reports a zero client size, which would shift every aligned child.
      if (e.wParam != SIZE_MINIMIZED) ApplyAlignments(LOWORD(e.lParam), HIWORD(e.lParam));
      Resize(re);
      return Finish(*this, re);
    }
    case WM_PAINT: {
      ExposeEvent xe(e.hWnd, e.message, e.wParam, e.lParam);
      Expose(xe);
      // A painting that began has validated the window: the default painting would find
      // nothing left to do.
      if (xe.Painted() && !xe.handled) xe.SetHandled(0);
      return Finish(*this, xe);
    }
    case WM_COMMAND:
      return RouteCommand(e);
    case WM_NOTIFY:
      return RouteNotify(e);
    case WM_CTLCOLORDLG:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSCROLLBAR:
      return RouteColor(e);
    case WM_HSCROLL:
    case WM_VSCROLL:
      return RouteScroll(e);
    case WM_DESTROY: {
      if (timerSeconds_) UnregisterTimer();
      if (menu_) {
        ::SetMenu(hwnd_, nullptr);  // the menu object keeps and frees its handle
        menu_->Attached(false);
      }
      auto main = Application::Current().MainWindow();
      // PostQuitMessage posts WM_QUIT, which ends a standard message loop.
      if (main.get() == this) PostQuitMessage(0);
      return 0;
    }
  }
  return 0;
}

}  // namespace gui
