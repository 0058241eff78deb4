#pragma once
// The temporary files that this system's programs make beside the files they work on (a copy
// before it takes its name, a re-laid document or the viewer's settings file before it replaces
// the old one), and how a later run tells the ones a killed process left from everything else.
// Only a file that carries every mark of its kind is ever the program's: its exact name, written
// in lower case, naming this machine and the process that made it, and the hidden attribute. A
// user's file that merely looks alike, or one that another machine's run made on a shared
// folder, is never taken.
#include <cstdint>
#include <string>
#include <string_view>

#include "rt/api.h"

namespace rt {

enum class TempKind {
  Copy,      // a synchronization's copy: "~mv..."
  Relayout,  // the viewer's re-laid document: "~rz..."
  Settings,  // the viewer's settings file: "~pi..."
};

// The name of process's n-th temporary file of that kind, made on this machine:
// "~mv<machine>-<process>-<n>.tmp", all in lower case and hex; the machine takes 8 digits, the
// other numbers no leading zeros. Such a file is created with FILE_ATTRIBUTE_HIDDEN.
RT_API std::wstring TempFileName(TempKind kind, uint32_t process, uint32_t n);

// Whether a folder entry (its name and attributes as a listing gives them) is a temporary file
// of that kind made on this machine: a hidden file, not a folder, whose name is exactly one that
// TempFileName gives. *process gets the process that made it.
RT_API bool IsOwnTempFile(TempKind kind, std::wstring_view name, uint32_t attributes,
                          uint32_t* process = nullptr);

// Whether a process of this machine runs. One that cannot be asked about (another user's)
// counts as running, so that its files stay.
RT_API bool ProcessRunning(uint32_t process);

}  // namespace rt
