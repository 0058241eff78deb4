/*
 * Builds the two context menus of the edits from the module's menu resources and registers a
 * hyperlabel for each item. Init answers false only when Menu::Init does; the item registrations
 * after it are not checked. The first item of each menu is registered with the menu's own handle
 * and 0, the others with their label alone.
 */
#include "quarnex/contextmenus.h"

#include "controls_ids.h"
#include "gui/module.h"

CalcSLEContextMenu::CalcSLEContextMenu() = default;
CalcSLEContextMenu::~CalcSLEContextMenu() = default;

bool CalcSLEContextMenu::Init() {
  if (!Menu::Init(gui::ThisModule(), "CalcSLEContextMenu")) return false;
  RegisterItem(IDM_CALCSLE_FILE, gui::HyperLabel("_FILE", "&File"), Handle(), 0);
  RegisterItem(IDM_CALCSLE_CALCULATOR,
               gui::HyperLabel("FILE_CALCULATOR", "&Calculator", "Popup Calculator"));
  return true;
}

ZarnDateSleContextMenu::ZarnDateSleContextMenu() = default;
ZarnDateSleContextMenu::~ZarnDateSleContextMenu() = default;

bool ZarnDateSleContextMenu::Init() {
  if (!Menu::Init(gui::ThisModule(), "ZarnDateSleContextMenu")) return false;
  RegisterItem(IDM_DATESLE_FILE, gui::HyperLabel("FILE", "&File", "", "File"), Handle(), 0);
  RegisterItem(IDM_DATESLE_TODAY, gui::HyperLabel("FILE_TODAY", "&Today", "Today's Date"));
  RegisterItem(IDM_DATESLE_CALENDAR,
               gui::HyperLabel("FILE_CALENDAR", "&Calendar...", "Open the calendar"));
  return true;
}
