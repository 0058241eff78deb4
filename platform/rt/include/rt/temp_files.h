#pragma once
// The temporary files that this system's programs make: beside the files they work on (a copy
// before it takes its name, a re-laid document or the viewer's settings file before it replaces
// the old one), and in the user's temp folder (a document's line index, lines that do not fit
// in memory). All are made, named and recognised here. A later run tells the ones a killed
// process left beside the user's files from everything else: only a file that carries every
// mark of its kind is ever the program's: its exact name, written in lower case, naming this
// machine and the process that made it, and the hidden attribute. A user's file that merely
// looks alike, or one that another machine's run made on a shared folder, is never taken.
#include <cstdint>
#include <string>
#include <string_view>

#include "rt/api.h"
#include "rt/handles.h"

namespace rt {

enum class TempKind {
  Copy,      // a synchronization's copy: "~mv..."
  Relayout,  // the viewer's re-laid document: "~rz..."
  Settings,  // the viewer's settings file: "~pi..."
  Index,     // a document's line index, in the temp folder, gone at close: "~ix..."
  Spill,     // lines that do not fit in memory, in the temp folder, gone at close: "~sp..."
};

// The name of process's n-th temporary file of that kind, made on this machine:
// "~mv<machine>-<process>-<n>.tmp", all in lower case and hex; the machine takes 8 digits, the
// other numbers no leading zeros.
RT_API std::wstring TempFileName(TempKind kind, uint32_t process, uint32_t n);

// What a folder listing is asked for to find the files of that kind: "~mv*.tmp". It finds
// look-alikes too; IsOwnTempFile picks the program's own.
RT_API std::wstring TempFilePattern(TempKind kind);

// Makes a new, hidden temporary file of that kind in folder (with or without a final
// backslash), under a name of this process's own: never a file that was there before. A name
// that is taken gives way to another. 0 with *file and *path set, or the error of the create.
// access and flags go to CreateFileW as they are, beside FILE_ATTRIBUTE_HIDDEN.
RT_API unsigned long CreateTempFile(TempKind kind, std::wstring_view folder, uint32_t access,
                                    uint32_t flags, ScopedHandle* file, std::wstring* path);

// The user's temp folder, with its final backslash; empty when there is none to be had
// (GetLastError tells why).
RT_API std::wstring UserTempFolder();

// Whether a folder entry (its name and attributes as a listing gives them) is a temporary file
// of that kind made on this machine: a hidden file, not a folder, whose name is exactly one that
// TempFileName gives. *process gets the process that made it.
RT_API bool IsOwnTempFile(TempKind kind, std::wstring_view name, uint32_t attributes,
                          uint32_t* process = nullptr);

// Whether a process of this machine runs. One that cannot be asked about (another user's)
// counts as running, so that its files stay.
RT_API bool ProcessRunning(uint32_t process);

}  // namespace rt
