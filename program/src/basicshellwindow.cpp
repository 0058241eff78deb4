// BASICSHELLWINDOW: the main window, with its menu, icon and help.
#include "basicshellwindow.h"

#include "basicmenu.h"
#include "gnome.h"
#include "wmirvalt.h"

int TopInsideWorkArea(const RECT& window, const RECT& work) {
  return window.top < work.top ? work.top : window.top;
}

bool BASICSHELLWINDOW::Init(gui::Window* owner) {
  if (!ShellWindow::Init(owner)) return false;
  SetCaption("Синхронизация");
  SetHyperLabel(gui::HyperLabel("BASICSHELLWINDOW", "Синхронизация"));
  auto menu = std::make_shared<BasicMenu>();
  if (menu->Init()) SetMenu(menu);
  SetIcon(std::make_shared<GNOME>());
  SetSmallIcon(std::make_shared<GNOME>(16, 16));
  SetSize({400, 300});
  SetOrigin({23, 675});
  // On a screen too low for that origin the title bar would be out of reach: keep the
  // window's top inside the work area.
  RECT work{}, r{};
  if (SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0) && GetWindowRect(Handle(), &r) &&
      TopInsideWorkArea(r, work) != r.top)
    SetWindowPos(Handle(), nullptr, r.left, TopInsideWorkArea(r, work), 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  return true;
}

void BASICSHELLWINDOW::AttachHelp(const std::string& fileName) {
  help_ = std::make_unique<gui::HelpDisplay>(fileName);
}

void BASICSHELLWINDOW::MIRVALT() {
  auto dialog = std::make_shared<WMIRVALT>();
  if (dialog->Init(this)) dialog->Show();
}

void BASICSHELLWINDOW::FILEEXIT() { EndWindow(); }

long BASICSHELLWINDOW::Dispatch(gui::Event& e) {
  if (e.message == WM_HELP && help_) {
    // F1 on a menu command shows its topic; anywhere else the help file's first topic.
    std::string context;
    const auto* info = reinterpret_cast<const HELPINFO*>(e.lParam);
    if (info && info->iContextType == HELPINFO_MENUITEM)
      if (auto menu = GetMenu())
        if (const gui::HyperLabel* hl = menu->Item(info->iCtrlId)) context = hl->helpContext;
    help_->Show(context);
    SetEventReturnValue(TRUE);
    return 1;
  }
  return ShellWindow::Dispatch(e);
}

const gui::MethodTable* BASICSHELLWINDOW::Methods() const {
  static const gui::MethodTable t(
      ShellWindow::Methods(), {gui::Method("MIRVALT", &BASICSHELLWINDOW::MIRVALT),
                               gui::Method("FILEEXIT", &BASICSHELLWINDOW::FILEEXIT)});
  return &t;
}
