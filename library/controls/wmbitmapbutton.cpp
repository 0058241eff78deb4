// wmBitmapButton: a push button drawn from its released and pressed bitmaps.
#include "quarnex/wmbitmapbutton.h"

#include <algorithm>
#include <utility>

#include "controls/buttons/latch.h"

namespace {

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

void wmBitmapButton::expose(gui::ExposeEvent& e) { Expose(e); }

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

void wmBitmapButton::Expose(gui::ExposeEvent& e) {
  if (!Handle()) return;
  RECT r;
  GetClientRect(Handle(), &r);
  Paint(e.GetCanvas(), r);
  e.SetHandled(0);
}

void wmBitmapButton::Paint(gui::Canvas& c, const RECT& r) const {
  HBITMAP bitmap = LDOWN ? HBITMAPDOWN : HBITMAPUP;
  // Where the bitmap does not reach (or there is none) the button shows its face colour.
  BITMAP info{};
  if (!bitmap || !GetObjectW(bitmap, sizeof info, &info) || info.bmWidth < r.right ||
      info.bmHeight < r.bottom)
    c.FillRect(r, GetSysColorBrush(COLOR_BTNFACE));
  if (!bitmap) return;
  gui::MemoryCanvas source(&c, gui::Dimension{1, 1});
  gui::SelectedObject selected(source, bitmap);
  c.BitBlt(r.left, r.top, std::min<int>(info.bmWidth, r.right), std::min<int>(info.bmHeight, r.bottom),
           source, 0, 0, SRCCOPY);
}

void wmBitmapButton::ReleaseBitmaps() {
  // The fields are open to the client, so the button owns whatever they hold when it lets go;
  // one bitmap in both is deleted once.
  HBITMAP up = std::exchange(HBITMAPUP, nullptr), down = std::exchange(HBITMAPDOWN, nullptr);
  const gui::Bitmap releasedUp(up);
  const gui::Bitmap releasedDown(down != up ? down : nullptr);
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
