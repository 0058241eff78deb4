#pragma once
// Roots compared as folders: which folder a name reaches, whatever name it goes by.
#include <string>

namespace mirvalt {

// The folder below outer (a full Win32 path) that inner names, as a scan of outer meets it,
// when inner lies strictly inside outer under whatever name; "" otherwise.
std::wstring FolderInside(const std::wstring& outer, const std::wstring& inner);

}  // namespace mirvalt
