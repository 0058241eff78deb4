/*
 * Derives a picker button's rectangle and the edit's narrowed width from the edit's rectangle and
 * the picker's fixed table row.
 */
#include "controls/buttons/placement.h"

namespace qx::buttons {

const PickerRow& RowOf(Picker p) {
  static const PickerRow rows[] = {
      {28, 30, 30, "CALCUP", "CALCDN"},
      {28, 30, 30, "IBM_MAGNIFUP", "IBM_MAGNIFDN"},
      {26, 26, 25, "IBM_CALUP", "IBM_CALDN"},
      {22, 22, 21, "IBM_FOLDUP", "IBM_FOLDDN"},
  };
  // Rows follow the enum's order: Calc, Search, Date, File.
  return rows[static_cast<int>(p)];
}

Placement Place(Picker p, gui::Point editOrigin, gui::Dimension editSize) {
  const PickerRow& r = RowOf(p);
  Placement out;
  out.buttonOrigin = {editOrigin.x + editSize.width - r.dx, editOrigin.y - 1};
  out.buttonSize = {r.width, editSize.height + 1};
  out.editWidth = editSize.width - r.narrow;
  return out;
}

}  // namespace qx::buttons
