#pragma once
// Win32 paths of the synchronization engine, and the fault seam asked before every file
// operation.
#include <cstdint>
#include <string>
#include <string_view>

#include "rt/seams.h"

namespace mirvalt {

// The folder that a root text names, as a full Win32 path in the long-path form, its names
// exactly as written (a trailing space or dot stays). A drive letter with a colon alone means
// the drive's root. "" when it cannot be made.
std::wstring Win32Base(const std::string& root);
// base + "\" + rel: a root and a path below it, a folder and a name. No backslash is added
// where base ends in one (a drive root, a relative folder with its backslash) or either part
// is empty.
std::wstring JoinPath(std::wstring_view base, std::wstring_view rel);
// The part of rel before its last backslash ("" for a name directly below the root).
std::wstring_view ParentOf(std::wstring_view rel);
std::wstring_view NameOf(std::wstring_view rel);
// The fault seam, asked before every file-system operation on a Win32 path.
using rt::seams::FileFault;

}  // namespace mirvalt
