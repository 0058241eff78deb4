// The registry of the program's windows and its message box.
#include "window_registry.h"

#include <algorithm>

#include "gui/msgbox.h"

void MIRVALT::AddChild(const std::shared_ptr<gui::Window>& window) { ACHILDW.push_back(window); }

void MIRVALT::REMOVECHILD(const std::shared_ptr<gui::Window>& window) {
  // std::find compares shared_ptr equality, which is the address of the pointed-to window, and
  // only the first matching entry is erased, so a window added twice stays registered once.
  auto it = std::find(ACHILDW.begin(), ACHILDW.end(), window);
  if (it != ACHILDW.end()) ACHILDW.erase(it);
}

bool MIRVALT::SEEKCHILD(const std::string& text) const {
  bool found = false;
  // Null entries are skipped. An empty text matches every non-null window, because find of an
  // empty string answers 0.
  for (const auto& w : ACHILDW)
    if (w && w->Caption().find(text) != std::string::npos) found = true;
  return found;
}

MIRVALT& MIRVALT::RPMSG(const std::string& text, const std::optional<std::string>& caption) {
  gui::MsgBox(nullptr, text, caption ? *caption : "Ошибка").Show();
  return *this;
}
