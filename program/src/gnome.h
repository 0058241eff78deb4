#pragma once
// The program's icon.
#include "gui/graphics.h"

class GNOME : public gui::Icon {
 public:
  // The icon resource "GNOME" of the program; size and load flags are passed on.
  explicit GNOME(int cx = 0, int cy = 0, UINT flags = 0);
};
