#include "gui/dialog.h"

#include "binder.h"
#include "gui/application.h"
#include "gui/controls.h"
#include "rt/codepage.h"

namespace gui {

DialogWindow::DialogWindow() = default;
DialogWindow::~DialogWindow() = default;

bool DialogWindow::Init(Window* owner, HINSTANCE module, const std::string& templateName,
                        bool modal) {
  SetOwnerObject(owner);
  return Build(owner ? owner->Handle() : nullptr, module, rt::ToWide(templateName).c_str(),
               modal);
}

bool DialogWindow::Init(HWND owner, HINSTANCE module, const std::string& templateName,
                        bool modal) {
  SetOwnerObject(FindWindowObject(owner).get());
  return Build(owner, module, rt::ToWide(templateName).c_str(), modal);
}

bool DialogWindow::Init(HWND owner, HINSTANCE module, int templateId, bool modal) {
  SetOwnerObject(FindWindowObject(owner).get());
  return Build(owner, module, MAKEINTRESOURCEW(templateId), modal);
}

bool DialogWindow::Build(HWND owner, HINSTANCE module, const wchar_t* name, bool modal) {
  if (Handle() || weak_from_this().expired()) return false;
  InitCommonControlsOnce();
  modal_ = modal;
  ended_ = false;
  result_ = 0;
  HWND h = CreateDialogParamW(module, name, owner, &detail::Binder::DialogProc,
                              reinterpret_cast<LPARAM>(static_cast<Window*>(this)));
  return h != nullptr && Handle() == h;
}

std::shared_ptr<Control> DialogWindow::ControlById(int id) const {
  auto it = controls_.find(id);
  return it == controls_.end() ? nullptr : it->second.lock();
}

void DialogWindow::Show(int state) {
  HWND h = Handle();
  if (!h) return;
  if (!modal_) {
    Window::Show(state);
    return;
  }
  if (running_) return;
  if (!ended_) {
    Window::Show(state);
    RunModal();
  }
  if (Handle()) DestroyWindow(Handle());
}

void DialogWindow::RunModal() {
  auto keep = shared_from_this();
  HWND h = Handle();
  HWND owner = GetWindow(h, GW_OWNER);
  bool reenable = owner && IsWindowEnabled(owner);
  if (reenable) EnableWindow(owner, FALSE);
  running_ = true;
  while (!ended_ && Handle() && IsWindow(h)) {
    MSG m;
    BOOL r = GetMessageW(&m, nullptr, 0, 0);
    if (r == 0) {
      PostQuitMessage(static_cast<int>(m.wParam));  // for the loop outside
      break;
    }
    if (r < 0) break;
    Application::Current().ProcessMessage(m);
  }
  running_ = false;
  ended_ = true;
  // Enable the owner before the dialog goes, so that it becomes the active window again.
  if (reenable) EnableWindow(owner, TRUE);
}

void DialogWindow::EndDialog(int result) {
  if (ended_) return;
  ended_ = true;
  result_ = result;
  if (!modal_) {
    Destroy();
  } else if (running_ && Handle()) {
    Post(WM_NULL);  // wakes the loop even when a nested loop runs
  }
}

void DialogWindow::CloseRequest(Event& e) {
  if (ended_) return;
  if (!AskClose(e)) return;
  EndDialog(0);
}

void DialogWindow::Detached() {
  // The window went (destroyed by its owner, or by Destroy): the dialog has ended.
  if (!ended_) ended_ = true;
}

long DialogWindow::Dispatch(Event& e) {
  switch (e.message) {
    case WM_CLOSE:
      CloseRequest(e);
      return 1;
    case WM_COMMAND: {
      int id = LOWORD(e.wParam);
      if (id != IDOK && id != IDCANCEL) break;
      // A bound button of that id with a handler of its own gets the click as usual.
      auto c = ControlById(id);
      if (c && e.lParam && HasMethod(c->NameSym())) break;
      if (id == IDCANCEL) CloseRequest(e);
      return 1;  // an OK command never ends the dialog by itself
    }
  }
  return Window::Dispatch(e);
}

}  // namespace gui
