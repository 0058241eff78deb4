#pragma once
// System, window and single-instance functions.
#include <string>

#include "gui/window.h"
#include "quarnex/api.h"
#include "rt/value.h"

extern "C" {
// Creates a mutex of that name owned by this process; TRUE when it existed already or
// could not be made (so the caller does not start a second instance).
QX_API bool AppAlreadyRun(const char* name);
// TRUE when the window is maximized (minimized); also TRUE for no window or one without a
// window handle.
QX_API bool IsMaxiMize(const gui::Window* window);
QX_API bool IsMiniMize(const gui::Window* window);
// Grays Minimize and Maximize in the window's system menu and clears their frame boxes, and
// removes Close from the system menu, as asked. The frame is not redrawn.
QX_API void ChangeMyDialog(gui::Window* window, bool noClose = false, bool noMinimize = false,
                           bool noMaximize = false);
// Disables (modal) or enables every other window of the library's on the window's Z-order
// level; the window itself is enabled either way.
QX_API void SetModal(gui::Window* window, bool modal);
// Runs the pending messages of the window (of every window of the thread when none is given)
// through the application's loop, until none is left. A quit request met on the way is posted
// again and ends the pump, so the message loop still ends.
QX_API void YieldMessageLoop(gui::Window* window = nullptr);
// Sets (on) or clears (off) the keyboard's Insert toggle for the calling thread.
QX_API void SSetInsert(bool on);
// The Windows drive type of the path's drive (0 unknown, 1 no such root, 2 removable,
// 3 fixed, 4 network, 5 CD-ROM, 6 RAM disk); a UNC path answers the type of its share root.
// The second argument has no effect.
QX_API int WhereAmI(const std::string& path, const rt::Value& unused = rt::Value());
// The text without carriage returns, line feeds, form feeds and soft line breaks (Chr(141)).
QX_API std::string KiLL1310(const std::string& text);
}
