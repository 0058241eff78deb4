#pragma once
// Inside the library: the window registry (handle -> object), the window procedures that
// hand messages to the objects, and the deferred release of objects whose window is gone.
#include <windows.h>

#include <memory>

#include "gui/window.h"

namespace gui::detail {

struct Binder {
  // The procedure of the library's own window classes and of subclassed foreign windows.
  static LRESULT CALLBACK WindowProc(HWND h, UINT m, WPARAM w, LPARAM l);
  // The dialog procedure of dialog windows.
  static INT_PTR CALLBACK DialogProc(HWND h, UINT m, WPARAM w, LPARAM l);

  // Registers the object for the handle. subclass: replace a foreign window procedure.
  static bool Attach(Window& w, HWND h, bool subclass);
  static void Detach(HWND h);
  static std::shared_ptr<Window> Find(HWND h);
  // Hands a message to the object.
  static long Receive(Window& w, Event& e) { return w.Receive(e); }

  // The object whose window CreateHandle is making (for the library's own classes, which
  // attach at WM_NCCREATE).
  static Window*& Creating();
};

// Counts nested dispatches; when the outermost one ends, objects whose window is gone are
// released.
class DispatchScope {
 public:
  DispatchScope();
  ~DispatchScope();
  DispatchScope(const DispatchScope&) = delete;
  DispatchScope& operator=(const DispatchScope&) = delete;
};

// Registers a window class of the library (once) whose procedure is WindowProc; global
// classes can be used in the dialog templates of any module. Answers the class name.
const wchar_t* RegisterOwnClass(const wchar_t* name, UINT style, HBRUSH background,
                                bool global = false);

// Registers a window class of another module (a library's own control class for its dialog
// templates) whose procedure is WindowProc.
bool RegisterModuleClass(HINSTANCE module, const wchar_t* name, UINT style, HBRUSH background);

// Releases what is waiting (also called by the message loops between messages).
void ReleaseDeferred();

}  // namespace gui::detail
