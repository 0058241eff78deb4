/*
 * Creates an overlapped window of a class with double clicks and the button-face background; the
 * first one made without an owner becomes the main window when there is none.
 */
#include "gui/shell.h"

#include "binder.h"
#include "gui/application.h"
#include "gui/module.h"

namespace gui {
namespace {

const wchar_t* ShellClass() {
  return detail::RegisterOwnClass(L"gui.ShellWindow", CS_DBLCLKS,
                                  reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
}

}  // namespace

ShellWindow::ShellWindow() = default;
ShellWindow::~ShellWindow() = default;

bool ShellWindow::Init(Window* owner) {
  HWND ownerHandle = owner ? owner->Handle() : nullptr;
  SetOwnerObject(owner);
  if (!CreateHandle(0, ShellClass(), "", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                    CW_USEDEFAULT, CW_USEDEFAULT, ownerHandle, nullptr, ThisModule()))
    return false;
  Application& app = Application::Current();
  // shared_from_this needs the object to be held by a std::shared_ptr already.
  if (!owner && !app.MainWindow()) app.SetMainWindow(shared_from_this());
  return true;
}

}  // namespace gui
