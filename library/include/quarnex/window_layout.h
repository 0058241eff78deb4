#pragma once
// Keeps the layout of windows between runs in a settings file of the run time's work
// directory ("Orvik.ini" unless named): position, size and font of a window, the font and
// column widths of a browse control it shows, and a default browse font. The file is only
// ever written when it exists already: a program turns the feature on by shipping the file.
//
// Every function takes the file's name (trimmed; empty: the default) and, for a window, its
// section (empty: the window's caption); section names are upper-cased. A missing file makes
// every function do nothing.
#include <memory>
#include <string>

#include "gui/graphics.h"
#include "gui/window.h"
#include "quarnex/api.h"
#include "quarnex/browse.h"

extern "C" {
// Keeps the window's size and position, and with a browse control its font and the width of
// every open column. A maximized or minimized window is not saved.
QX_API void SaveEnvironment(gui::Window* window, BrowseControl* browse = nullptr,
                            const std::string& fileName = "", const std::string& section = "");
// Puts back what SaveEnvironment kept. A window that would lie off the screen is brought back
// onto it; a column without a usable stored width keeps its width.
QX_API void RestoreEnvironment(gui::Window* window, BrowseControl* browse = nullptr,
                               const std::string& fileName = "",
                               const std::string& section = "");
// Forgets the window's section.
QX_API void ResetEnvironment(gui::Window* window, const std::string& fileName = "",
                             const std::string& section = "");
// Keeps the window's size, position and own font.
QX_API void SaveForm(gui::Window* window, const std::string& fileName = "",
                     const std::string& section = "");
QX_API void RestoreForm(gui::Window* window, const std::string& fileName = "",
                        const std::string& section = "");
// Keeps a font as the default font of browse controls (section "BrowseDefaultFont").
QX_API void SaveBrowseDefaultFont(const gui::Font* font, const std::string& fileName = "");
// The kept default browse font, or null when there is none.
QX_API std::shared_ptr<gui::Font> RestoreBrowserDefaultFont(const std::string& fileName = "");
}
