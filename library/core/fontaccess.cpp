#include "quarnex/fontaccess.h"

std::string FaseName(const gui::Font& font) { return font.FaceName(); }

int PointSize(const gui::Font& font) { return font.PointSize(); }

int lfheight(const gui::Font& font) { return font.Height(); }

void lfheight(gui::Font& font, int height) { font.SetHeight(height); }

int lfWidth(const gui::Font& font) { return font.Width(); }

void lfWidth(gui::Font& font, int width) { font.SetWidth(width); }

gui::Font& FontPitchAndFamily(gui::Font& font, int value) {
  font.SetPitchAndFamily(value & 0xFF);
  return font;
}

// The accessor's own name, as the export table holds it (C linkage, so the name is kept as
// it is; the C++ callers use FontPitchAndFamily).
extern "C" QX_API gui::Font* __FontPitchAndFamily(gui::Font* font, int value) {
  return font ? &FontPitchAndFamily(*font, value) : nullptr;
}
