#pragma once
// Strings of the run time: Windows-1251 bytes, one byte per character, positions from 1.
// Every function takes any position or length: out-of-range values are clamped, nothing
// throws and nothing reads outside the text.
#include <cstdint>
#include <string>
#include <string_view>

#include "rt/api.h"

namespace rt {

// Case mapping by our own 1251 tables (Latin and every Cyrillic letter of the code page,
// Ё/ё included); the machine's locale plays no part.
RT_API char UpperChar(char c);
RT_API char LowerChar(char c);
RT_API std::string Upper(std::string_view s);
RT_API std::string Lower(std::string_view s);

// Blanks (" ") removed at both ends, at the start, at the end.
RT_API std::string AllTrim(std::string_view s);
RT_API std::string LTrim(std::string_view s);
RT_API std::string RTrim(std::string_view s);

// Pads to the width with the fill character: on the left, on the right, on both sides (the
// odd blank goes right). A longer text is cut to its first width characters; width <= 0
// gives "".
RT_API std::string PadL(std::string_view s, int64_t width, char fill = ' ');
RT_API std::string PadR(std::string_view s, int64_t width, char fill = ' ');
RT_API std::string PadC(std::string_view s, int64_t width, char fill = ' ');

// The characters from start on (count of them, or all). start 0 counts as 1; a negative start
// counts from the end (-1 is the last character). Past the end, or count < 1: "".
RT_API std::string SubStr(std::string_view s, int64_t start);
RT_API std::string SubStr(std::string_view s, int64_t start, int64_t count);
RT_API std::string Left(std::string_view s, int64_t count);
RT_API std::string Right(std::string_view s, int64_t count);

// Position (from 1) of the first / last occurrence of needle in s; 0 when absent or when
// needle is empty.
RT_API size_t At(std::string_view needle, std::string_view s);
RT_API size_t RAt(std::string_view needle, std::string_view s);

// Replaces occurrences of search by replace: count of them (all when negative), beginning
// with occurrence number first (from 1). An empty search changes nothing.
RT_API std::string StrTran(std::string_view s, std::string_view search,
                           std::string_view replace = {}, int64_t first = 1,
                           int64_t count = -1);

// Deletes count characters at start and inserts ins there (start clamped to 1..len+1).
RT_API std::string Stuff(std::string_view s, int64_t start, int64_t count, std::string_view ins);

RT_API std::string Replicate(std::string_view s, int64_t times);
RT_API std::string Space(int64_t n);

// Character of a code (taken modulo 256) and the code of the first character (0 for "").
RT_API std::string Chr(int64_t code);
RT_API int Asc(std::string_view s);
inline size_t Len(std::string_view s) { return s.size(); }

}  // namespace rt
