/*
 * A Control either attaches to an existing child with a given id, or creates its own child window.
 * Both paths then set id_, call Registered, which links the owner and, for a dialog owner, fills
 * its id map, and finally call the Bound hook. ControlColor answers the WM_CTLCOLOR* messages from
 * the control's own colours, the owner's background, or system colours. Buttons, radio groups,
 * progress bars and scroll bars send the standard messages, and CustomControl registers window
 * classes whose procedure is the library's.
 */
#include "gui/controls.h"

#include "binder.h"
#include "gui/dialog.h"
#include "gui/module.h"

namespace gui {

Control::Control() = default;
Control::~Control() = default;

// The map entry keyed by id_ is what DialogWindow::ControlById reads; a second control with the
// same id replaces the first. shared_from_this requires the control to be owned by a shared_ptr.
void Control::Registered(Window* owner) {
  SetOwnerObject(owner);
  if (auto* dlg = dynamic_cast<DialogWindow*>(owner)) {
    dlg->controls_[id_] = std::static_pointer_cast<Control>(shared_from_this());
  }
}

// Fails when the owner has no window, when this control is already bound, or when no child has
// that id. The child is looked up under ControlParent, which for a data window is its surface. id_
// must be set before Registered, which uses it as the key.
bool Control::Init(Window* owner, int id) {
  if (!owner || !owner->Handle() || Handle()) return false;
  HWND h = GetDlgItem(owner->ControlParent(), id);
  if (!h || !Attach(h)) return false;
  id_ = id;
  Registered(owner);
  Bound();
  return true;
}

bool Control::Init(Window* owner, int id, const HyperLabel& hl) {
  if (!Init(owner, id)) return false;
  SetHyperLabel(hl);
  return true;
}

// origin.y counts up from the bottom of the parent's client area. With a client height of 200,
// origin.y 10 and height 20, the window's top is 200 - 10 - 20 = 170.
bool Control::Init(Window* owner, int id, Point origin, Dimension size, DWORD style,
                   DWORD exStyle) {
  if (!owner || !owner->Handle() || Handle()) return false;
  RECT rc{};
  HWND parent = ParentFor(*owner);
  GetClientRect(parent, &rc);
  int top = rc.bottom - origin.y - size.height;
  DWORD st = WS_CHILD | WS_VISIBLE | KindStyle() | style;
  if (!CreateHandle(exStyle, WindowClass(), "", st, origin.x, top, size.width, size.height,
                    parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                    WindowModule()))
    return false;
  // The owner's font, as a control of its template would have.
  if (auto f = owner->Send(WM_GETFONT)) Send(WM_SETFONT, static_cast<WPARAM>(f), FALSE);
  id_ = id;
  Registered(owner);
  Bound();
  return true;
}

void Control::Show(int state) {
  if (Handle()) ShowWindow(Handle(), SW_SHOW);
}

void Control::SetTextColor(Color c) {
  textColor_ = c;
  hasTextColor_ = true;
  if (Handle()) InvalidateRect(Handle(), nullptr, TRUE);
}

// The background comes from the control, then from the owner, except for edits and list boxes,
// which keep their white. No brush and no text colour returns null, which leaves the default
// painting alone. With only a text colour, a system brush is returned: COLOR_WINDOW for edits and
// list boxes, COLOR_BTNFACE for the rest.
HBRUSH Control::ControlColor(HDC dc, UINT message) {
  std::shared_ptr<Brush> back = BackgroundBrush();
  // An edit keeps the white of its text area unless it has a colour of its own.
  if (!back && message != WM_CTLCOLOREDIT && message != WM_CTLCOLORLISTBOX) {
    if (auto o = Owner()) back = o->BackgroundBrush();
  }
  if (!back && !hasTextColor_) return nullptr;
  if (hasTextColor_) ::SetTextColor(dc, textColor_.Value());
  if (back) {
    SetBkColor(dc, back->GetColor().Value());
    return back->Handle();
  }
  int sys = message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX ? COLOR_WINDOW
                                                                        : COLOR_BTNFACE;
  SetBkColor(dc, GetSysColor(sys));
  return GetSysColorBrush(sys);
}

// --- Buttons ---

void Button::Click() { Send(BM_CLICK); }

// Only BN_CLICKED is taken; any other notification returns false, so the owner can handle it.
bool Button::OwnerCommand(Window& owner, Event& e) {
  if (HIWORD(e.wParam) != BN_CLICKED) return false;
  ControlEvent ce(e.hWnd, e.message, e.wParam, e.lParam,
                  std::static_pointer_cast<Control>(shared_from_this()));
  owner.RouteButtonClick(ce);
  return true;
}

bool RadioButton::Pressed() const { return Send(BM_GETCHECK) == BST_CHECKED; }

void RadioButton::SetPressed(bool on) { Send(BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED); }

void RadioButtonGroup::FillUsing(
    std::vector<std::pair<std::shared_ptr<RadioButton>, rt::Value>> buttons) {
  buttons_ = std::move(buttons);
}

// The value of the first pressed button in the stored order, or a nil Value when none is pressed.
rt::Value RadioButtonGroup::Value() const {
  for (const auto& [b, v] : buttons_)
    if (b && b->Pressed()) return v;
  return {};
}

// Every button is set: those whose value matches exactly are pressed, all others are released.
// With no match, none stay pressed.
void RadioButtonGroup::SetValue(const rt::Value& v) {
  for (const auto& [b, value] : buttons_)
    if (b) b->SetPressed(value.ExactlyEquals(v));
}

// --- ProgressBar ---

void ProgressBar::Bound() {}

int ProgressBar::Position() const { return static_cast<int>(Send(PBM_GETPOS)); }

void ProgressBar::SetPosition(int p) { Send(PBM_SETPOS, static_cast<WPARAM>(p)); }

// PBM_SETRANGE32 takes full int bounds; Range reads them back through a PBRANGE.
void ProgressBar::SetRange(int low, int high) {
  Send(PBM_SETRANGE32, static_cast<WPARAM>(low), static_cast<LPARAM>(high));
}

std::pair<int, int> ProgressBar::Range() const {
  PBRANGE r{};
  Send(PBM_GETRANGE, FALSE, reinterpret_cast<LPARAM>(&r));
  return {r.iLow, r.iHigh};
}

void ProgressBar::Advance(int amount) { Send(PBM_DELTAPOS, static_cast<WPARAM>(amount)); }

// --- ScrollBar ---

void ScrollBar::SetRange(int low, int high) {
  // Each setter fills only the field named in fMask, so range, position and page never overwrite
  // one another. Without a window, setters do nothing and getters answer zeros.
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  si.fMask = SIF_RANGE;
  si.nMin = low;
  si.nMax = high;
  if (Handle()) SetScrollInfo(Handle(), SB_CTL, &si, TRUE);
}

std::pair<int, int> ScrollBar::Range() const {
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  si.fMask = SIF_RANGE;
  if (!Handle() || !GetScrollInfo(Handle(), SB_CTL, &si)) return {0, 0};
  return {si.nMin, si.nMax};
}

int ScrollBar::ThumbPosition() const {
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  si.fMask = SIF_POS;
  if (!Handle() || !GetScrollInfo(Handle(), SB_CTL, &si)) return 0;
  return si.nPos;
}

void ScrollBar::SetThumbPosition(int p) {
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  si.fMask = SIF_POS;
  si.nPos = p;
  if (Handle()) SetScrollInfo(Handle(), SB_CTL, &si, TRUE);
}

int ScrollBar::PageSize() const {
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  si.fMask = SIF_PAGE;
  if (!Handle() || !GetScrollInfo(Handle(), SB_CTL, &si)) return 0;
  return static_cast<int>(si.nPage);
}

void ScrollBar::SetPageSize(int n) {
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  si.fMask = SIF_PAGE;
  // A negative page size is sent as 0, because nPage is unsigned.
  si.nPage = static_cast<UINT>(n < 0 ? 0 : n);
  if (Handle()) SetScrollInfo(Handle(), SB_CTL, &si, TRUE);
}

// --- CustomControl ---

const wchar_t* CustomControl::RegisteredClass() {
  // Registered as global so that dialog templates of any module can name this class. COLOR_WINDOW
  // + 1 is the Win32 form for a system colour used as a class brush.
  return detail::RegisterOwnClass(L"CustomControl", CS_DBLCLKS,
                                  reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1), true);
}

// A class already registered in that module counts as success and is not registered again.
bool CustomControl::RegisterWindowClass(HINSTANCE module, const wchar_t* name, int sysColor) {
  if (!module || !name) return false;
  WNDCLASSEXW existing{};
  existing.cbSize = sizeof existing;
  if (GetClassInfoExW(module, name, &existing)) return true;
  return detail::RegisterModuleClass(module, name, CS_DBLCLKS,
                                     reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(sysColor + 1)));
}

}  // namespace gui
