// CalcSLE and pbCalcSlE: numeric edits that open the pop-up calculator beside them.
#include "quarnex/calcsle.h"

#include "quarnex/contextmenus.h"

CalcSLE::CalcSLE() = default;
CalcSLE::~CalcSLE() = default;

bool CalcSLE::Attached() {
  // When the base attach fails, nothing more is set up; a menu whose Init fails is not set.
  if (!rightSle::Attached()) return false;
  auto menu = std::make_shared<CalcSLEContextMenu>();
  if (menu->Init()) SetContextMenu(menu);
  SYMMETHOD = rt::Symbol("ShowCalc");
  return true;
}

long CalcSLE::Dispatch(gui::Event& e) {
  // An event the calculator takes never reaches rightSle.
  if (CalculatorAllowed() && CalculatorEvent(e)) return 1;
  return rightSle::Dispatch(e);
}

pbCalcSlE::pbCalcSlE() = default;
pbCalcSlE::~pbCalcSlE() = default;

bool pbCalcSlE::Attached() {
  // No picker button is added when CalcSLE's attach fails.
  return CalcSLE::Attached() && AddPickerButton(PickerButton::Calc);
}
