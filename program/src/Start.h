#pragma once
// The program's start: the window registry with its message box, the command-line switches,
// the run-time settings, the single-instance test, and the application object whose
// pre-dispatch hook sees every message first.
#include <windows.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gui/application.h"
#include "gui/window.h"
#include "rt/value.h"

// The registry of the program's windows; its message box shows the dialog's errors.
class MIRVALT {
 public:
  std::vector<std::shared_ptr<gui::Window>> ACHILDW;

  void AddChild(const std::shared_ptr<gui::Window>& window);
  // Removes the window when it is in the registry.
  void REMOVECHILD(const std::shared_ptr<gui::Window>& window);
  // TRUE when the text occurs within the caption of a registered window.
  bool SEEKCHILD(const std::string& text) const;
  // A message box with no owner, captioned "Ошибка" unless another caption is given.
  MIRVALT& RPMSG(const std::string& text, const std::optional<std::string>& caption = {});
};

// The one registry of the program, created first at start-up.
extern std::shared_ptr<MIRVALT> oWindowRegistry;

namespace mirvalt {

struct Switches {
  bool path = false;   // "/P"
  bool debug = false;  // "/D"
};
// The switches are case-sensitive substrings anywhere in the whole command line.
Switches ParseSwitches(const std::string& commandLine);

// Fixes the run-time settings the program relies on.
void FixSettings();

// The name of the outside debugging library's entry that registers its classes.
inline constexpr const char* kDebugEntry = "XDebugRegisterClasses";

}  // namespace mirvalt

class App : public gui::Application {
 public:
  // The program's start; answers when the main window has closed (or at once when another
  // instance runs). commandLine is the whole command line (1251).
  void Start() override;
  void SetCommandLine(std::string commandLine) { commandLine_ = std::move(commandLine); }

  bool BeforeDispatch(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override {
    return BEFOREDISPATCH(hwnd, message, wParam, lParam);
  }
  // TRUE lets the message be dispatched, FALSE drops it.
  bool BEFOREDISPATCH(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  // Loads the debugging library from the program's folder (once), then shows its debugging
  // object when it registered one.
  void INIT_XDEBUG();

 private:
  std::string commandLine_;
  HMODULE debugLibrary_ = nullptr;
  rt::ObjectRef debugObject_;
};
