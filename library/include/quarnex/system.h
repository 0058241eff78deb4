#pragma once
// System, window and single-instance functions.
#include <string>

#include "quarnex/api.h"
#include "rt/value.h"

extern "C" {
// Creates a mutex of that name owned by this process; TRUE when it existed already or
// could not be made (so the caller does not start a second instance).
QX_API bool AppAlreadyRun(const char* name);
// Sets (on) or clears (off) the keyboard's Insert toggle for the calling thread.
QX_API void SSetInsert(bool on);
// The Windows drive type of the path's drive (0 unknown, 1 no such root, 2 removable,
// 3 fixed, 4 network, 5 CD-ROM, 6 RAM disk); a UNC path answers the type of its share root.
// The second argument has no effect.
QX_API int WhereAmI(const std::string& path, const rt::Value& unused = rt::Value());
// The text without carriage returns, line feeds, form feeds and soft line breaks (Chr(141)).
QX_API std::string KiLL1310(const std::string& text);
}
