#pragma once
// Code pages: the system's strings are Windows-1251 bytes; UTF-16 only at Win32 calls;
// OEM text is code page 866. Conversions use fixed code pages, never the machine's.
#include "rt/api.h"
#include <string>
#include <string_view>

namespace rt {

RT_API std::wstring ToWide(std::string_view s1251);
RT_API std::string FromWide(std::wstring_view w);  // characters outside 1251 become '?'

}  // namespace rt
