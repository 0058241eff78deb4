#pragma once
// Exception unwinding across our modules in the 32-bit build.
//
// The 32-bit toolchain unwinds by each module's DWARF tables (.eh_frame), and with the
// unwinder linked statically into every exe and DLL, each copy knows only its own module's
// tables: an exception could not pass a frame of another module (a handler's exception in the
// program never reached the catch of the window procedure in PLATFORM.dll; the process
// ended). So every module that links PLATFORM joins at load (rt/module/unwinding.cpp, compiled
// once and linked into each of them) with its tables and the functions that register tables with its own copy
// of the unwinder; from then on every copy knows every module's tables, as the system's
// unwinder of the 64-bit build does. A module leaves when it is unloaded. Nothing joins where
// the unwinder is the system's (64-bit SEH).
#include <windows.h>

#include "rt/api.h"

namespace rt::detail {

struct UnwindingModule {
  HMODULE module;
  const void* frames;                    // the module's .eh_frame
  void (*add)(const void* frames);       // registers tables with the module's own unwinder
  void (*remove)(const void* frames);    // and takes them back
};

// Declared without RT_API, and exported by their definitions: the one compiled module part links
// into PLATFORM itself too, where an imported name would find no import.
// Registers the module's tables with every module that joined before, and theirs with it.
// Answers false (and does nothing) for a module that has joined already.
bool JoinUnwinding(const UnwindingModule& m);
// Takes the module's tables back from the others, and theirs from it.
void LeaveUnwinding(HMODULE module);

}  // namespace rt::detail
