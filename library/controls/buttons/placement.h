#pragma once
// Where a picker-button edit puts its button: at the right end of the edit, the edit narrowed
// to make room. Origins count Y upwards from the bottom, as the class library hands them out.
#include "gui/geometry.h"

namespace qx::buttons {

enum class Picker { Calc, Search, Date, File };

struct PickerRow {
  int dx;                // the button's left edge lies dx left of the edit's former right end
  int width;             // the button's width
  int narrow;            // the edit loses this much width
  const char* bitmapUp;  // bitmap resources of the library
  const char* bitmapDown;
};

const PickerRow& RowOf(Picker p);

struct Placement {
  gui::Point buttonOrigin;
  gui::Dimension buttonSize;
  int editWidth;
};

// The button's top is level with the edit's top; its bottom lies one pixel below the edit's.
Placement Place(Picker p, gui::Point editOrigin, gui::Dimension editSize);

}  // namespace qx::buttons
