/*
 * Binds Windows windows to window objects through a registry that maps each handle to a shared
 * owner, and routes every message of a bound window into its object. A library-class window finds
 * its object at WM_NCCREATE through Creating(), and a dialog finds it in the lParam of
 * WM_INITDIALOG. At WM_NCDESTROY the object leaves the registry for a deferred list. That list is
 * emptied only when the outermost procedure call, counted by DispatchScope, returns.
 */
#include "binder.h"

#include <exception>
#include <string>
#include <unordered_map>
#include <vector>

#include "gui/application.h"
#include "gui/dialog.h"
#include "gui/module.h"

namespace gui::detail {
namespace {

std::unordered_map<HWND, std::shared_ptr<Window>>& Registry() {
  // Allocated and never freed, so it stays usable while static objects are destroyed at exit.
  static auto* r = new std::unordered_map<HWND, std::shared_ptr<Window>>;
  return *r;
}
std::vector<std::shared_ptr<Window>>& Deferred() {
  static auto* d = new std::vector<std::shared_ptr<Window>>;
  return *d;
}
int gDepth = 0;

void Report(const char* what) {
  try {
    Application::Current().UnhandledException(what);
  } catch (...) {
  }
}

// Hands one message to the object. handled: Dispatch answered 1; the answer is then the
// object's EventReturnValue for this message.
LRESULT Deliver(Window& w, HWND h, UINT m, WPARAM wp, LPARAM lp, bool& handled) {
  // The answer is saved and restored around the call, so a nested message to the same window keeps
  // the outer one's value. For example, the outer handler sets 5, then sends a message whose
  // handler sets 7, and the outer still reads 5 afterwards.
  Event e(h, m, wp, lp);
  LRESULT outer = w.EventReturnValue();
  w.SetEventReturnValue(0);
  long r = 0;
  try {
    r = Binder::Receive(w, e);
  } catch (const std::exception& ex) {
    // An exception counts as not handled, so the message goes on to default processing.
    Report(ex.what());
    r = 0;
  } catch (...) {
    Report("unknown exception");
    r = 0;
  }
  LRESULT mine = w.EventReturnValue();
  w.SetEventReturnValue(outer);
  handled = r != 0;
  return mine;
}

}  // namespace

Window*& Binder::Creating() {
  static Window* creating = nullptr;
  return creating;
}

std::shared_ptr<Window> Binder::Find(HWND h) {
  if (!h) return nullptr;
  auto& r = Registry();
  auto it = r.find(h);
  return it == r.end() ? nullptr : it->second;
}

bool Binder::Attach(Window& w, HWND h, bool subclass) {
  // weak_from_this is empty for an object not owned by a shared_ptr, so such an object is refused.
  std::shared_ptr<Window> self = w.weak_from_this().lock();
  if (!self || !h) return false;  // window objects must be shared-owned
  auto& r = Registry();
  if (r.count(h)) return false;
  r[h] = self;
  w.hwnd_ = h;
  w.original_ = nullptr;
  if (subclass) {
    auto current = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(h, GWLP_WNDPROC));
    // A window whose procedure is already ours is not subclassed, because it would call itself as
    // its own original.
    if (current != &WindowProc) {
      w.original_ = reinterpret_cast<WNDPROC>(
          SetWindowLongPtrW(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WindowProc)));
    }
  }
  return true;
}

void Binder::Detach(HWND h) {
  auto& r = Registry();
  auto it = r.find(h);
  if (it == r.end()) return;
  std::shared_ptr<Window> w = std::move(it->second);
  r.erase(it);
  if (w->original_ && IsWindow(h))
    SetWindowLongPtrW(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(w->original_));
  w->hwnd_ = nullptr;
  w->original_ = nullptr;
  try {
    w->Detached();
  } catch (...) {
    Report("exception while a window was released");
  }
  // The object is parked rather than freed here, so code still running for this window keeps a
  // live object until the outermost dispatch ends.
  Deferred().push_back(std::move(w));
}

LRESULT CALLBACK Binder::WindowProc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
  DispatchScope scope;
  std::shared_ptr<Window> self = Find(h);
  if (!self) {
    Window* creating = Creating();
    // Messages that arrive before WM_NCCREATE, and windows no object is creating, get
    // DefWindowProc. Answering FALSE to WM_NCCREATE makes the creation fail.
    if (m == WM_NCCREATE && creating && !creating->hwnd_) {
      Creating() = nullptr;
      if (!Attach(*creating, h, false)) return FALSE;
      self = Find(h);
    } else {
      return DefWindowProcW(h, m, wp, lp);
    }
  }
  WNDPROC original = self->original_;
  bool handled = false;
  LRESULT mine = Deliver(*self, h, m, wp, lp, handled);
  if (m == WM_NCDESTROY) {
    // WM_NCDESTROY always gets default processing, handled or not, before the object is detached.
    LRESULT r = original ? CallWindowProcW(original, h, m, wp, lp) : DefWindowProcW(h, m, wp, lp);
    Detach(h);
    return r;
  }
  if (handled) return mine;
  // A mismatched hwnd_ means the window was destroyed inside the handler, so there is nothing left
  // to process by default.
  if (self->hwnd_ != h) return 0;  // the window went while the message was handled
  try {
    return self->CallDefault(m, wp, lp);
  } catch (...) {
    Report("exception in default processing");
    return 0;
  }
}

INT_PTR CALLBACK Binder::DialogProc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
  DispatchScope scope;
  std::shared_ptr<Window> self = Find(h);
  if (!self) {
    if (m != WM_INITDIALOG || !lp) return FALSE;
    auto* w = reinterpret_cast<Window*>(lp);
    if (!Attach(*w, h, false)) return FALSE;
    self = Find(h);
  }
  bool handled = false;
  LRESULT mine = Deliver(*self, h, m, wp, lp, handled);
  if (m == WM_NCDESTROY) {
    Detach(h);
    return FALSE;
  }
  // An unhandled WM_INITDIALOG answers TRUE, which lets the dialog manager set the focus.
  if (!handled) return m == WM_INITDIALOG ? TRUE : FALSE;
  switch (m) {
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_QUERYDRAGICON:
    case WM_INITDIALOG:
      // These messages return their result directly from a dialog procedure. Any other handled
      // message stores its result in DWLP_MSGRESULT and returns TRUE.
      return static_cast<INT_PTR>(mine);
    default:
      if (IsWindow(h)) SetWindowLongPtrW(h, DWLP_MSGRESULT, mine);
      return TRUE;
  }
}

const wchar_t* RegisterOwnClass(const wchar_t* name, UINT style, HBRUSH background, bool global) {
  static std::unordered_map<std::wstring, ATOM>* done = new std::unordered_map<std::wstring, ATOM>;
  // Each name is registered at most once per process, and later calls only return the name.
  auto it = done->find(name);
  if (it != done->end()) return name;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.style = style | (global ? CS_GLOBALCLASS : 0);
  wc.lpfnWndProc = &Binder::WindowProc;
  wc.hInstance = ThisModule();
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = background;
  wc.lpszClassName = name;
  (*done)[name] = RegisterClassExW(&wc);
  return name;
}

bool RegisterModuleClass(HINSTANCE module, const wchar_t* name, UINT style, HBRUSH background) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.style = style;
  wc.lpfnWndProc = &Binder::WindowProc;
  wc.hInstance = module;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = background;
  wc.lpszClassName = name;
  return RegisterClassExW(&wc) != 0;
}

DispatchScope::DispatchScope() { ++gDepth; }
DispatchScope::~DispatchScope() {
  if (--gDepth == 0) ReleaseDeferred();
}

void ReleaseDeferred() {
  if (gDepth != 0) return;
  // Releasing an object may release others; take the list first.
  while (!Deferred().empty()) {
    std::vector<std::shared_ptr<Window>> gone;
    // Freeing an object can detach more windows and refill the list, so the loop swaps and clears
    // until the list stays empty.
    gone.swap(Deferred());
    gone.clear();
  }
}

}  // namespace gui::detail

namespace gui {
std::shared_ptr<Window> FindWindowObject(HWND hwnd) { return detail::Binder::Find(hwnd); }
}  // namespace gui
