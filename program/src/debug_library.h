#pragma once
// The outside debugging library "X-Debug.DLL": loaded from the program's folder (once), its
// entry registers its classes, and the debugging object it registered is made and shown.
#include <windows.h>

#include "rt/value.h"

namespace mirvalt {

// The name of the outside debugging library's entry that registers its classes.
inline constexpr const char* kDebugEntry = "XDebugRegisterClasses";

class DebugLibrary {
 public:
  // Loads the library when it is not loaded yet, then shows its debugging object when it
  // registered one.
  void Show();

 private:
  HMODULE module_ = nullptr;
  rt::ObjectRef object_;
};

}  // namespace mirvalt
