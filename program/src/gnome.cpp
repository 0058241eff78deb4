// GNOME: the program's icon.
#include "gnome.h"

#include "gui/module.h"

GNOME::GNOME(int cx, int cy, UINT flags) : gui::Icon(gui::ThisModule(), "GNOME", cx, cy, flags) {}
