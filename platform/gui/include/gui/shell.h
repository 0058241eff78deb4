#pragma once
// A top-level application window with a menu. The first one without an owner is the
// application's main window: destroying it ends the message loop.
#include "gui/window.h"

namespace gui {

class RT_API ShellWindow : public Window {
 public:
  ShellWindow();
  ~ShellWindow() override;
  const char* ClassName() const override { return "SHELLWINDOW"; }

  // Makes the (hidden) window; owner may be null.
  bool Init(Window* owner = nullptr);
};

}  // namespace gui
