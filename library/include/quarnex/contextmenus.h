#pragma once
// The context menus that the calculator edits and the date edit show: each built from the
// menu resource of its name in the library, its entries registered with their hyperlabels.
// Their commands reach the edit that shows them.
#include "gui/menu.h"
#include "quarnex/api.h"

// "&File" with "&Calculator" (22568).
class QX_API CalcSLEContextMenu : public gui::Menu {
 public:
  CalcSLEContextMenu();
  ~CalcSLEContextMenu() override;
  const char* ClassName() const override { return "CALCSLECONTEXTMENU"; }
  bool Init();
  using gui::Menu::Init;
};

// "&File" with "&Today" (22580) and "&Calendar..." (22581).
class QX_API ZarnDateSleContextMenu : public gui::Menu {
 public:
  ZarnDateSleContextMenu();
  ~ZarnDateSleContextMenu() override;
  const char* ClassName() const override { return "ZARNDATESLECONTEXTMENU"; }
  bool Init();
  using gui::Menu::Init;
};
