#pragma once
// The main window.
#include <windows.h>

#include <memory>
#include <string>

#include "gui/help.h"
#include "gui/shell.h"

// The top a window of that outer rectangle gets so that its title bar stays inside the work
// area: its own top, or the work area's top when it would start above it.
int TopInsideWorkArea(const RECT& window, const RECT& work);

class BASICSHELLWINDOW : public gui::ShellWindow {
 public:
  const char* ClassName() const override { return "BASICSHELLWINDOW"; }
  bool Init(gui::Window* owner = nullptr);
  // The help file shown by F1, addressed by its full path in the program's folder.
  void AttachHelp(const std::string& fileName);
  const gui::HelpDisplay* Help() const { return help_.get(); }

  // Menu command "Синхронизация": the synchronization dialog, modal.
  void MIRVALT();
  // Menu command "Выход": ends the main window and with it the program.
  void FILEEXIT();

  long Dispatch(gui::Event& e) override;

 protected:
  const gui::MethodTable* Methods() const override;

 private:
  std::unique_ptr<gui::HelpDisplay> help_;
};
