// CalcSLE and pbCalcSlE: numeric edits that open the pop-up calculator beside them.
#include "quarnex/calcsle.h"

#include "quarnex/contextmenus.h"

CalcSLE::CalcSLE() = default;
CalcSLE::~CalcSLE() = default;

bool CalcSLE::Init(gui::Window* owner, int id) { return rightSle::Init(owner, id); }

bool CalcSLE::Init(gui::Window* owner, int id, gui::Point origin, gui::Dimension size,
                   DWORD style, DWORD exStyle) {
  return rightSle::Init(owner, id, origin, size, style, exStyle);
}

bool CalcSLE::Attached() {
  if (!rightSle::Attached()) return false;
  auto menu = std::make_shared<CalcSLEContextMenu>();
  if (menu->Init()) SetContextMenu(menu);
  SYMMETHOD = rt::Symbol("ShowCalc");
  return true;
}

long CalcSLE::Dispatch(gui::Event& e) {
  const auto& fs = GetFieldSpec();
  if (fs && fs->ValType() == 'N' && !ReadOnly() && CalculatorEvent(e)) return 1;
  return rightSle::Dispatch(e);
}

pbCalcSlE::pbCalcSlE() = default;
pbCalcSlE::~pbCalcSlE() = default;

bool pbCalcSlE::Init(gui::Window* owner, int id) { return CalcSLE::Init(owner, id); }

bool pbCalcSlE::Init(gui::Window* owner, int id, gui::Point origin, gui::Dimension size,
                     DWORD style, DWORD exStyle) {
  return CalcSLE::Init(owner, id, origin, size, style, exStyle);
}

bool pbCalcSlE::Attached() {
  return CalcSLE::Attached() && AddPickerButton(PickerButton::Calc);
}
