#pragma once
// A file that is to be replaced, held open from the comparison that allows the replace until
// just before it: it shares reading only, so nobody writes to it meanwhile. Windows will not
// replace a file that is still open, so it is closed at the last moment, and the replace
// follows at once.
// What makes the file the one to replace (its times, its size) is each caller's own to compare.
#include <windows.h>

#include <cstdint>
#include <string_view>

#include "rt/api.h"
#include "rt/handles.h"

namespace rt {

class RT_API HeldFile {
 public:
  // 0 when path is held (read access, and what access adds); otherwise why it cannot be. The
  // fault seam counts it as an open.
  unsigned long Hold(std::wstring_view path, uint32_t access = 0, uint32_t flags = 0);
  bool Held() const { return h_.Valid(); }
  HANDLE Get() const { return h_.Get(); }
  void LetGo() { h_.Reset(); }

 private:
  ScopedHandle h_;
};

enum class ReadOnlyTarget {
  Refuse,  // a read-only file is not replaced: ERROR_ACCESS_DENIED
  Clear,   // its bit is cleared for the replace, and put back when the replace fails
};

// Closes held (the file at to) and puts the file at from in its place in one step, written
// through: 0 or the error. The fault seam counts it as a replace of to.
RT_API unsigned long ReplaceHeld(HeldFile& held, std::wstring_view from, std::wstring_view to,
                                 ReadOnlyTarget readOnly = ReadOnlyTarget::Refuse);

}  // namespace rt
