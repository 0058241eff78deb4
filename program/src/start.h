#pragma once
// The program's start: the application object whose pre-dispatch hook sees every message
// first, and what the start-up brings together (the window registry, the command-line
// switches, the run-time settings, the single-instance test and the debugging library).
#include <windows.h>

#include <string>

#include "debug_library.h"
#include "gui/application.h"
#include "runtime_settings.h"
#include "switches.h"
#include "window_registry.h"

class App : public gui::Application {
 public:
  // The program's start; answers when the main window has closed (or at once when another
  // instance runs). commandLine is the whole command line (1251).
  void Start() override;
  void SetCommandLine(std::string commandLine) { commandLine_ = std::move(commandLine); }

  bool BeforeDispatch(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override {
    return BEFOREDISPATCH(hwnd, message, wParam, lParam);
  }
  // TRUE lets the message be dispatched, FALSE drops it (key_hook.cpp).
  bool BEFOREDISPATCH(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  // Loads the debugging library from the program's folder (once), then shows its debugging
  // object when it registered one.
  void INIT_XDEBUG() { debugLibrary_.Show(); }

 private:
  std::string commandLine_;
  mirvalt::DebugLibrary debugLibrary_;
};
