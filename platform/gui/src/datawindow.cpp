/*
 * A DataWindow shows a dialog template as a scrollable surface inside three windows: the data
 * window itself, a child frame with scroll bars, and the surface, a dialog built from a copy of
 * the template turned into a child. The frame's scroll-bar messages go to ScrollFrame, which
 * computes a new offset. SetScrollOffset clamps that offset and moves the surface to its negative
 * inside the frame. The surface passes control notifications, painting and input on to the data
 * window's Dispatch, so handlers written for the data window receive them. Layout runs on show and
 * on resize, placing the frame below any toolbar and choosing the scroll bars.
 */
#include "gui/datawindow.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "binder.h"
#include "gui/application.h"
#include "gui/module.h"
#include "gui/toolbar.h"
#include "rt/codepage.h"

namespace gui {
namespace {

const wchar_t* DataWindowClass() {
  return detail::RegisterOwnClass(L"gui.DataWindow", CS_DBLCLKS,
                                  reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
}
const wchar_t* FrameClass() {
  return detail::RegisterOwnClass(L"gui.DataFrame", CS_DBLCLKS,
                                  reinterpret_cast<HBRUSH>(COLOR_APPWORKSPACE + 1));
}

// The frame: scroll bars that move the surface.
class FrameWindow : public Window {
 public:
  explicit FrameWindow(DataWindow* owner) : owner_(owner) {}
  bool Make(HWND parent) {
    return CreateHandle(WS_EX_CONTROLPARENT, FrameClass(), "",
                        WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_HSCROLL | WS_VSCROLL, 0, 0,
                        0, 0, parent, nullptr, ThisModule());
  }
  // A zero lParam marks the frame's own scroll bars. The thumb position is read through
  // SIF_TRACKPOS because it is 32-bit, unlike the 16-bit position in wParam.
  long Dispatch(Event& e) override {
    if ((e.message == WM_VSCROLL || e.message == WM_HSCROLL) && e.lParam == 0) {
      SCROLLINFO si{};
      si.cbSize = sizeof si;
      si.fMask = SIF_TRACKPOS;
      GetScrollInfo(e.hWnd, e.message == WM_VSCROLL ? SB_VERT : SB_HORZ, &si);
      owner_->ScrollFrame(e.message == WM_VSCROLL, LOWORD(e.wParam), si.nTrackPos);
      return 1;
    }
    return Window::Dispatch(e);
  }

 private:
  DataWindow* owner_;  // lives while its frame does: the frame is its child
};

// The surface: a dialog of the template whose messages are the data window's.
class SurfaceWindow : public Window {
 public:
  explicit SurfaceWindow(DataWindow* owner) : owner_(owner) {}
  // The listed messages are handled by the data window. The frame's and surface's own bars (lParam
  // 0) stay here; scroll-bar controls do not. The data window's pending return value is saved and
  // zeroed, and its answer is copied to the surface, whose return value the dialog procedure gives
  // back. The saved value is then restored, so a nested dispatch cannot overwrite it. keep holds
  // the data window alive in case a handler closes it.
  long Dispatch(Event& e) override {
    switch (e.message) {
      case WM_COMMAND: case WM_NOTIFY: case WM_DRAWITEM: case WM_MEASUREITEM:
      case WM_CTLCOLORDLG: case WM_CTLCOLOREDIT: case WM_CTLCOLORSTATIC: case WM_CTLCOLORBTN:
      case WM_CTLCOLORLISTBOX: case WM_CTLCOLORSCROLLBAR:
      case WM_PAINT: case WM_ERASEBKGND:
      case WM_KEYDOWN: case WM_KEYUP: case WM_CHAR: case WM_GETDLGCODE:
      case WM_LBUTTONDOWN: case WM_RBUTTONDOWN: case WM_MBUTTONDOWN:
      case WM_LBUTTONUP: case WM_RBUTTONUP: case WM_MBUTTONUP:
      case WM_LBUTTONDBLCLK: case WM_RBUTTONDBLCLK: case WM_MBUTTONDBLCLK:
      case WM_MOUSEMOVE: case WM_MOUSEWHEEL: case WM_CONTEXTMENU:
      case WM_HSCROLL: case WM_VSCROLL: {
        if ((e.message == WM_HSCROLL || e.message == WM_VSCROLL) && !e.lParam) break;
        auto keep = owner_->shared_from_this();
        LRESULT outer = owner_->EventReturnValue();
        owner_->SetEventReturnValue(0);
        long r = owner_->Dispatch(e);
        SetEventReturnValue(owner_->EventReturnValue());
        owner_->SetEventReturnValue(outer);
        return r;
      }
    }
    return Window::Dispatch(e);
  }

 private:
  DataWindow* owner_;
};

// A copy of the template made to be a child: no frame, no caption, a control parent.
std::vector<BYTE> ChildTemplate(HINSTANCE module, const wchar_t* name) {
  // The resource is copied because resource memory is read-only. 18 bytes is the size of the fixed
  // DLGTEMPLATE header. An extended template starts with version 1 and signature 0xFFFF, and holds
  // its extended style at byte 8 and style at byte 12; the classic one holds style at 0 and
  // extended style at 4.
  HRSRC r = FindResourceW(module, name, reinterpret_cast<LPCWSTR>(RT_DIALOG));
  if (!r) return {};
  HGLOBAL g = LoadResource(module, r);
  DWORD size = SizeofResource(module, r);
  const BYTE* p = g ? static_cast<const BYTE*>(LockResource(g)) : nullptr;
  if (!p || size < 18) return {};
  std::vector<BYTE> t(p, p + size);
  bool ex = t[0] == 1 && t[1] == 0 && t[2] == 0xFF && t[3] == 0xFF;
  size_t styleAt = ex ? 12 : 0, exStyleAt = ex ? 8 : 4;
  DWORD style, exStyle;
  std::memcpy(&style, &t[styleAt], 4);
  std::memcpy(&exStyle, &t[exStyleAt], 4);
  // Removes what makes a dialog a top-level or framed window, along with WS_DISABLED, so the
  // surface can sit inside the frame.
  style &= ~static_cast<DWORD>(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_BORDER |
                               WS_MINIMIZEBOX | WS_MAXIMIZEBOX | DS_MODALFRAME | DS_CENTER |
                               DS_SYSMODAL | DS_ABSALIGN | WS_DISABLED);
  style |= WS_CHILD | WS_VISIBLE | DS_CONTROL;
  exStyle &= ~static_cast<DWORD>(WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE | WS_EX_CLIENTEDGE);
  exStyle |= WS_EX_CONTROLPARENT;
  std::memcpy(&t[styleAt], &style, 4);
  std::memcpy(&t[exStyleAt], &exStyle, 4);
  return t;
}

}  // namespace

DataWindow::DataWindow() = default;
DataWindow::~DataWindow() = default;

bool DataWindow::Init(Window* owner, HINSTANCE module, const std::string& templateName,
                      bool asChild) {
  return Build(owner, module, rt::ToWide(templateName).c_str(), asChild);
}

bool DataWindow::Init(Window* owner, HINSTANCE module, int templateId, bool asChild) {
  return Build(owner, module, MAKEINTRESOURCEW(templateId), asChild);
}

// The object must be owned by a shared_ptr (weak_from_this not expired), because the surface later
// calls shared_from_this on it. The frame is made before the surface, which is its child.
// DialogProc attaches the surface through the pointer in lParam, and comparing handles confirms it
// did. Every failure after the window exists destroys it.
bool DataWindow::Build(Window* owner, HINSTANCE module, const wchar_t* name, bool asChild) {
  if (Handle() || weak_from_this().expired()) return false;
  if (asChild && (!owner || !owner->Handle())) return false;
  InitCommonControlsOnce();
  std::vector<BYTE> t = ChildTemplate(module, name);
  if (t.empty()) return false;
  SetOwnerObject(owner);
  // A child goes under the owner's control parent, so a data window inside another lands on that
  // one's surface; a top-level one only has the owner's window as its owner.
  HWND parent = owner ? (asChild ? owner->ControlParent() : owner->Handle()) : nullptr;
  DWORD style = asChild ? WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | WS_TABSTOP
                        : WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
  if (!CreateHandle(WS_EX_CONTROLPARENT, DataWindowClass(), "", style, CW_USEDEFAULT,
                    CW_USEDEFAULT, 100, 100, parent, nullptr, ThisModule()))
    return false;
  auto frame = std::make_shared<FrameWindow>(this);
  auto surface = std::make_shared<SurfaceWindow>(this);
  if (!frame->Make(Handle())) {
    Destroy();
    return false;
  }
  frame_ = frame;
  HWND sh = CreateDialogIndirectParamW(
      module, reinterpret_cast<const DLGTEMPLATE*>(t.data()), frame->Handle(),
      &detail::Binder::DialogProc, reinterpret_cast<LPARAM>(static_cast<Window*>(surface.get())));
  if (!sh || surface->Handle() != sh) {
    Destroy();
    return false;
  }
  surface_ = surface;
  SetCaption(surface->Caption());
  // The window's first size shows the whole surface (within the screen, for a top-level one).
  Dimension s = SurfaceSize();
  RECT want{0, 0, s.width, s.height};
  // Turns the surface's size into the outer window's size for this style. A top-level window is
  // then cut to the screen, for example to 1920 wide on a 1920-pixel screen.
  AdjustWindowRectEx(&want, static_cast<DWORD>(GetWindowLongPtrW(Handle(), GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongPtrW(Handle(), GWL_EXSTYLE)));
  int w = want.right - want.left, h = want.bottom - want.top;
  if (!asChild) {
    w = std::min(w, GetSystemMetrics(SM_CXSCREEN));
    h = std::min(h, GetSystemMetrics(SM_CYSCREEN));
  }
  SetWindowPos(Handle(), nullptr, 0, 0, w, h, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  Layout();
  return true;
}

HWND DataWindow::ControlParent() const {
  return surface_ && surface_->Handle() ? surface_->Handle() : Handle();
}

Dimension DataWindow::FrameSize() const { return frame_ ? frame_->ClientSize() : Dimension{}; }

Dimension DataWindow::SurfaceSize() const {
  return surface_ ? surface_->Size() : Dimension{};
}

void DataWindow::Show(int state) {
  Layout();
  Window::Show(state);
}

void DataWindow::Resize(ResizeEvent& e) { Layout(); }

// The frame fills the client area below the toolbar. For example, with an area of 300x200, a
// surface of 290x250 and bars 17 wide: the height needs a vertical bar, so w = 283; the surface
// then no longer fits at 290 > 283, so a horizontal bar is added too and h = 183.
void DataWindow::Layout() {
  if (!Handle() || !frame_ || !frame_->Handle()) return;
  RECT rc{};
  GetClientRect(Handle(), &rc);
  int top = GetToolBar() ? GetToolBar()->Height() : 0;
  SetWindowPos(frame_->Handle(), nullptr, 0, top, rc.right, std::max<int>(0, rc.bottom - top),
               SWP_NOZORDER | SWP_NOACTIVATE);
  // A scroll bar shows only where the surface does not fit; one that shows takes room from
  // the other direction.
  Dimension s = SurfaceSize();
  int w = rc.right, h = std::max<int>(0, rc.bottom - top);
  int vbar = GetSystemMetrics(SM_CXVSCROLL), hbar = GetSystemMetrics(SM_CYHSCROLL);
  bool needH = s.width > w, needV = s.height > h;
  if (needH) h -= hbar;
  if (needV) w -= vbar;
  if (!needH && s.width > w) {
    needH = true;
    h -= hbar;
    if (!needV && s.height > h) {
      needV = true;
      w -= vbar;
    }
  }
  HWND fh = frame_->Handle();
  ShowScrollBar(fh, SB_HORZ, needH);
  ShowScrollBar(fh, SB_VERT, needV);
  // The range covers each pixel of the surface, and the visible extent is passed as at least 1.
  if (needH) frame_->SetScrollRange(false, 0, s.width - 1, std::max(1, w));
  if (needV) frame_->SetScrollRange(true, 0, s.height - 1, std::max(1, h));
  // The current offset is applied again, so that it is clamped to the new sizes.
  SetScrollOffset(offset_);
}

// With a surface 800 wide and a frame 300 wide, x is held to 0..500, so 600 becomes 500. A surface
// smaller than the frame always stays at 0.
void DataWindow::SetScrollOffset(POINT p) {
  if (!frame_ || !surface_ || !surface_->Handle()) return;
  Dimension f = FrameSize(), s = SurfaceSize();
  p.x = std::clamp<LONG>(p.x, 0, std::max(0, s.width - f.width));
  p.y = std::clamp<LONG>(p.y, 0, std::max(0, s.height - f.height));
  offset_ = p;
  frame_->SetScrollPosition(false, p.x);
  frame_->SetScrollPosition(true, p.y);
  SetWindowPos(surface_->Handle(), nullptr, -p.x, -p.y, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Lines move by lineStep_ and pages by the frame's extent (at least 1). The thumb codes take the
// 32-bit track position. SB_BOTTOM asks for the full surface extent, which SetScrollOffset cuts
// down to the last valid offset. Other codes, such as SB_ENDSCROLL, change nothing.
void DataWindow::ScrollFrame(bool vertical, int code, int thumb) {
  Dimension f = FrameSize();
  int page = vertical ? f.height : f.width;
  int pos = vertical ? offset_.y : offset_.x;
  switch (code) {
    case SB_LINEUP: pos -= lineStep_; break;
    case SB_LINEDOWN: pos += lineStep_; break;
    case SB_PAGEUP: pos -= std::max(1, page); break;
    case SB_PAGEDOWN: pos += std::max(1, page); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: pos = thumb; break;
    case SB_TOP: pos = 0; break;
    case SB_BOTTOM: pos = vertical ? SurfaceSize().height : SurfaceSize().width; break;
    default: return;
  }
  POINT p = offset_;
  (vertical ? p.y : p.x) = pos;
  SetScrollOffset(p);
}

}  // namespace gui
