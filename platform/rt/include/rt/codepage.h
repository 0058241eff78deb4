#pragma once
// Code pages: the system's strings are Windows-1251 bytes; UTF-16 only at Win32 calls;
// OEM text is code page 866. Conversions use fixed code pages, never the machine's.
#include "rt/api.h"
#include <string>
#include <string_view>

namespace rt {

RT_API std::wstring ToWide(std::string_view s1251);
// A character outside 1251 becomes a look-alike where Windows has one ("é" as "e"), else '?'.
RT_API std::string FromWide(std::wstring_view w);
// Without look-alikes: every character outside 1251 becomes '?', which no file name holds, so a
// name made this way never names another file.
RT_API std::string FromWideExact(std::wstring_view w);

// Windows-1251 <-> OEM 866 by fixed tables. Letters and signs that both pages hold map
// exactly (so text of those round-trips); a character the other page lacks becomes a
// look-alike (box drawing as "+", "-", "=", "|"; shades and blocks as "#"; typographic quotes
// and dashes as their ASCII forms; І і Ј ј Ѕ ѕ as Latin letters; Ґ ґ as Г г) or "?".
RT_API std::string ToOem(std::string_view s1251);
RT_API std::string FromOem(std::string_view s866);

}  // namespace rt
