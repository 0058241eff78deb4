#pragma once
// The module (exe or DLL) that the calling code is built into, for loading its own resources.
// Inline, so that each module gets its own copy of the function and of __ImageBase.
#include <windows.h>

extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace gui {
inline HINSTANCE ThisModule() { return reinterpret_cast<HINSTANCE>(&__ImageBase); }
}  // namespace gui
