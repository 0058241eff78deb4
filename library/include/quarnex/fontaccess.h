#pragma once
// Accessors of the platform's Font: the values a font object keeps for its creation, read
// and set by the window-layout functions and the document viewer. None of them creates or
// changes a Windows font by itself; a changed value takes effect when the font is next made.
#include <string>

#include "gui/graphics.h"
#include "quarnex/api.h"

// The face name the font was made with (the name is spelled so).
QX_API std::string FaseName(const gui::Font& font);
// The point size the font was made with.
QX_API int PointSize(const gui::Font& font);
// The logical height the font is made with (negative: a character height).
QX_API int lfheight(const gui::Font& font);
QX_API void lfheight(gui::Font& font, int height);
// The logical width the font is made with.
QX_API int lfWidth(const gui::Font& font);
QX_API void lfWidth(gui::Font& font, int width);
// Stores the low byte of value as the pitch-and-family value and answers the font itself.
QX_API gui::Font& FontPitchAndFamily(gui::Font& font, int value);
// The same under the accessor's own name (a null font answers null).
extern "C" QX_API gui::Font* __FontPitchAndFamily(gui::Font* font, int value);
