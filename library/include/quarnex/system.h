#pragma once
// System, window and single-instance functions.
#include "quarnex/api.h"

extern "C" {
// Creates a mutex of that name owned by this process; TRUE when it existed already or
// could not be made (so the caller does not start a second instance).
QX_API bool AppAlreadyRun(const char* name);
}
