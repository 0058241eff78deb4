// The program's start-up: the registry, the switches, the settings, one instance, the main window.
#include "start.h"

#include "basicshellwindow.h"
#include "program_state.h"
#include "quarnex/system.h"

// Defined with the start-up that makes it: whatever uses the registry links the start-up, and
// with it the library whose classes the dialogs make by name.
std::shared_ptr<MIRVALT> oWindowRegistry;

void App::Start() {
  oWindowRegistry = std::make_shared<MIRVALT>();
  oGlobalState = std::make_shared<GSTRU>();
  const mirvalt::Switches sw = mirvalt::ParseSwitches(commandLine_);
  oGlobalState->ISPATH = sw.path;
  oGlobalState->ISDEBUG = sw.debug;
  mirvalt::FixSettings();
  if (AppAlreadyRun("MIRVALT")) return;

  auto main = std::make_shared<BASICSHELLWINDOW>();
  if (!main->Init()) return;
  main->AttachHelp("MIRVALT.CHM");
  if (oGlobalState->MAINMINIMIZE) {
    main->SetSize({oGlobalState->MAINWIDTH, oGlobalState->MAINHEIGHT});
    main->Show(gui::ShowCentered);
  } else {
    main->Show(gui::ShowNormal);
  }
  Exec();
}
