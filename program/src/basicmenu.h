#pragma once
// The main window's menu: "Синхронизация" and "Выход".
#include "gui/menu.h"

class BasicMenu : public gui::Menu {
 public:
  // Loads the menu resource "BasicMenu" of the program and names its two commands.
  bool Init();
};
