// Compiled into every module (exe or DLL) that links PLATFORM, PLATFORM itself included: the
// module's part in sharing the unwinding tables (see rt/unwinding.h).
#include <windows.h>

#if !defined(__SEH__) && !defined(__USING_SJLJ_EXCEPTIONS__)

#include <unwind.h>

#include "rt/unwinding.h"

// The registration functions of libgcc's unwinder (this module's own copy).
extern "C" {
void __register_frame(void* begin);
void __deregister_frame(void* begin);
struct dwarf_eh_bases {
  void* tbase;
  void* dbase;
  void* func;
};
const void* _Unwind_Find_FDE(void* pc, dwarf_eh_bases* bases);
}

namespace {

void Add(const void* frames) { __register_frame(const_cast<void*>(frames)); }
void Remove(const void* frames) { __deregister_frame(const_cast<void*>(frames)); }

_Unwind_Reason_Code StopAtOnce(_Unwind_Context*, void*) { return _URC_END_OF_STACK; }

HMODULE ThisModule() {
  HMODULE m = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                         GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCWSTR>(&ThisModule), &m);
  return m;
}

// The start of this module's .eh_frame: the image section that holds this function's entry
// (the section starts with the first entry and ends with a zero word).
const void* OwnFrames(HMODULE module) {
  dwarf_eh_bases bases;
  auto entry = static_cast<const BYTE*>(
      _Unwind_Find_FDE(reinterpret_cast<void*>(&OwnFrames), &bases));
  if (!entry || !module) return nullptr;
  auto base = reinterpret_cast<const BYTE*>(module);
  auto nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(
      base + reinterpret_cast<const IMAGE_DOS_HEADER*>(base)->e_lfanew);
  const IMAGE_SECTION_HEADER* s = IMAGE_FIRST_SECTION(nt);
  DWORD at = static_cast<DWORD>(entry - base);
  for (unsigned i = 0; i < nt->FileHeader.NumberOfSections; ++i, ++s) {
    if (at >= s->VirtualAddress && at < s->VirtualAddress + s->Misc.VirtualSize)
      return base + s->VirtualAddress;
  }
  return nullptr;
}

struct Member {
  HMODULE module = nullptr;
  Member() {
    // Another module's unwinder calls this module's personality routine, which reads and
    // writes registers through this copy of the unwinder; its table of register sizes is
    // filled by the first unwinding in this copy, which might not have happened yet.
    _Unwind_Backtrace(&StopAtOnce, nullptr);
    HMODULE self = ThisModule();
    const void* frames = OwnFrames(self);
    if (frames && rt::detail::JoinUnwinding({self, frames, &Add, &Remove})) module = self;
  }
  ~Member() {
    if (module) rt::detail::LeaveUnwinding(module);
  }
  Member(const Member&) = delete;
  Member& operator=(const Member&) = delete;
};
// Before the module's other static objects, whose construction may throw already, and so gone
// after them.
Member member __attribute__((init_priority(101)));

}  // namespace

#endif
