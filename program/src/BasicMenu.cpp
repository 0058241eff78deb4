/*
 * Loads the program's "BasicMenu" resource and labels its two items, 9356 and 9357; fails only
 * when loading fails.
 */
#include "BasicMenu.h"

#include "gui/module.h"

bool BasicMenu::Init() {
  if (!gui::Menu::Init(gui::ThisModule(), "BasicMenu")) return false;
  RegisterItem(9356, gui::HyperLabel("MIRVALT", "Синхронизация", "", "File"));
  RegisterItem(9357, gui::HyperLabel("FILEEXIT", "Выход", "Выход из программы", "File_Exit"));
  return true;
}
