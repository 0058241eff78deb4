// BasicMenu: the main window's menu.
#include "basicmenu.h"

#include "gui/module.h"
#include "mirvalt_ids.h"

// Fails only when the menu resource cannot be loaded; the item ids come from the header shared
// with the resource scripts.
bool BasicMenu::Init() {
  if (!gui::Menu::Init(gui::ThisModule(), "BasicMenu")) return false;
  RegisterItem(IDM_SYNCHRONIZE, gui::HyperLabel("MIRVALT", "Синхронизация", "", "File"));
  RegisterItem(IDM_EXIT, gui::HyperLabel("FILEEXIT", "Выход", "Выход из программы", "File_Exit"));
  return true;
}
