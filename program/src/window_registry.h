#pragma once
// The registry of the program's windows, with the message box that shows the dialog's errors.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gui/window.h"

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

// The one registry of the program, created first at start-up (start.cpp).
extern std::shared_ptr<MIRVALT> oWindowRegistry;
