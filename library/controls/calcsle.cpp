#include "quarnex/calcsle.h"

#include "controls_ids.h"
#include "quarnex/contextmenus.h"

CalcSLE::CalcSLE() = default;
CalcSLE::~CalcSLE() = default;

bool CalcSLE::Init(gui::Window* owner, int id) {
  if (!rightSle::Init(owner, id)) return false;
  Setup();
  return true;
}

bool CalcSLE::Init(gui::Window* owner, int id, gui::Point origin, gui::Dimension size,
                   DWORD style, DWORD exStyle) {
  if (!rightSle::Init(owner, id, origin, size, style, exStyle)) return false;
  Setup();
  return true;
}

void CalcSLE::Setup() {
  auto menu = std::make_shared<CalcSLEContextMenu>();
  if (menu->Init()) SetContextMenu(menu);
  SYMMETHOD = rt::Symbol("ShowCalc");
}

long CalcSLE::Dispatch(gui::Event& e) {
  const auto& fs = GetFieldSpec();
  if (fs && fs->ValType() == 'N' && !ReadOnly()) {
    switch (e.message) {
      case WM_LBUTTONUP:
        lReplaceAll = false;
        break;
      case WM_COMMAND:
        if (e.wParam != IDM_CALCSLE_CALCULATOR) break;
        [[fallthrough]];
      case WM_LBUTTONDBLCLK:
        if (HasMethod(SYMMETHOD)) {
          Invoke(SYMMETHOD);
          return 1;
        }
        break;
    }
  }
  return rightSle::Dispatch(e);
}

pbCalcSlE::pbCalcSlE() = default;
pbCalcSlE::~pbCalcSlE() = default;

bool pbCalcSlE::Init(gui::Window* owner, int id) {
  return CalcSLE::Init(owner, id) && AddPickerButton(PickerButton::Calc);
}

bool pbCalcSlE::Init(gui::Window* owner, int id, gui::Point origin, gui::Dimension size,
                     DWORD style, DWORD exStyle) {
  return CalcSLE::Init(owner, id, origin, size, style, exStyle) &&
         AddPickerButton(PickerButton::Calc);
}
