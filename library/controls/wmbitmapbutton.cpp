#include "quarnex/wmbitmapbutton.h"

#include "controls/buttons/latch.h"

namespace {

// A device context and a bitmap selected into it, both given back at the end of the scope.
class MemoryDC {
 public:
  MemoryDC(HDC compatible, HBITMAP bitmap) : dc_(CreateCompatibleDC(compatible)) {
    if (dc_ && bitmap) old_ = SelectObject(dc_, bitmap);
  }
  ~MemoryDC() {
    if (old_) SelectObject(dc_, old_);
    if (dc_) DeleteDC(dc_);
  }
  MemoryDC(const MemoryDC&) = delete;
  MemoryDC& operator=(const MemoryDC&) = delete;
  HDC Handle() const { return dc_; }

 private:
  HDC dc_;
  HGDIOBJ old_ = nullptr;
};

class WindowDC {
 public:
  explicit WindowDC(HWND h) : h_(h), dc_(GetDC(h)) {}
  ~WindowDC() {
    if (dc_) ReleaseDC(h_, dc_);
  }
  WindowDC(const WindowDC&) = delete;
  WindowDC& operator=(const WindowDC&) = delete;
  HDC Handle() const { return dc_; }

 private:
  HWND h_;
  HDC dc_;
};

void SetOwnerDrawn(HWND h) {
  LONG_PTR style = GetWindowLongPtrW(h, GWL_STYLE);
  SendMessageW(h, BM_SETSTYLE, static_cast<WPARAM>((style & ~BS_TYPEMASK) | BS_OWNERDRAW), TRUE);
}

}  // namespace

wmBitmapButton::wmBitmapButton() = default;

wmBitmapButton::~wmBitmapButton() { ReleaseBitmaps(); }

bool wmBitmapButton::Init(gui::Window* owner, int id) {
  if (!PushButton::Init(owner, id)) return false;
  SetOwnerDrawn(Handle());
  return true;
}

bool wmBitmapButton::Init(gui::Window* owner, int id, gui::Point origin, gui::Dimension size,
                          DWORD style, DWORD exStyle) {
  if (!PushButton::Init(owner, id, origin, size, style, exStyle)) return false;
  SetOwnerDrawn(Handle());
  return true;
}

bool wmBitmapButton::init(gui::Window* owner, int id, gui::Point origin, gui::Dimension size,
                          DWORD style, DWORD exStyle) {
  return Init(owner, id, origin, size, style, exStyle);
}

void wmBitmapButton::expose(gui::Event& e) { Expose(e); }

void wmBitmapButton::destroy() { Destroy(); }

long wmBitmapButton::Dispatch(gui::Event& e) {
  switch (e.message) {
    case WM_SETFOCUS:
      SetFocus();
      break;
    case BM_SETSTATE: {
      qx::buttons::Latch l{LDOWN, LTWOSTATE, LINSTATE};
      l.SetState(e.wParam == 1);
      LDOWN = l.down;
      LINSTATE = l.inState;
      InvalidateRect(Handle(), nullptr, TRUE);
      break;
    }
    case WM_GETDLGCODE:
      return 1;
  }
  return PushButton::Dispatch(e);
}

void wmBitmapButton::Expose(gui::Event& e) {
  HWND h = Handle();
  if (!h) return;
  {
    WindowDC dc(h);
    RECT r;
    GetClientRect(h, &r);
    HBITMAP bitmap = LDOWN ? HBITMAPDOWN : HBITMAPUP;
    // Where the bitmap does not reach (or there is none) the button shows its face colour.
    BITMAP info{};
    if (!bitmap || !GetObjectW(bitmap, sizeof info, &info) || info.bmWidth < r.right ||
        info.bmHeight < r.bottom)
      FillRect(dc.Handle(), &r, GetSysColorBrush(COLOR_BTNFACE));
    if (bitmap) {
      MemoryDC mem(dc.Handle(), bitmap);
      int w = info.bmWidth < r.right ? info.bmWidth : r.right;
      int hgt = info.bmHeight < r.bottom ? info.bmHeight : r.bottom;
      BitBlt(dc.Handle(), r.left, r.top, w, hgt, mem.Handle(), 0, 0, SRCCOPY);
    }
  }
  ValidateRect(h, nullptr);
  e.SetHandled(0);
}

void wmBitmapButton::ReleaseBitmaps() {
  if (HBITMAPUP) DeleteObject(HBITMAPUP);
  if (HBITMAPDOWN && HBITMAPDOWN != HBITMAPUP) DeleteObject(HBITMAPDOWN);
  HBITMAPUP = HBITMAPDOWN = nullptr;
}

void wmBitmapButton::Destroy() {
  ReleaseBitmaps();
  PushButton::Destroy();
}

void wmBitmapButton::Detached() {
  // The owner may destroy the window without the button's Destroy.
  ReleaseBitmaps();
  PushButton::Detached();
}
