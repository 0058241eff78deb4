#pragma once
// Array and hexadecimal functions.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "quarnex/api.h"
#include "rt/value.h"

extern "C" {
// Deletes the element at the position from the array itself (later ones move up, the last
// becomes NIL) and answers a new array of its elements that are not NIL.
QX_API rt::ArrayRef AdelElem(const rt::ArrayRef& array, int64_t position);
// The array's strings (trimmed), numbers (two decimals) and dates (current format) joined,
// with the separator after each of them except the array's last element; "" when the value
// is not an array.
QX_API std::string MasStr(const rt::Value& array,
                          const std::optional<std::string>& separator = std::nullopt);
// Sorts the key array ascending and applies the same moves to every parallel array; equal
// keys keep their order. A parallel array shorter than the key array is a run-time error,
// and nothing is sorted.
QX_API void Sort_Mas(const rt::ArrayRef& keys, const std::vector<rt::ArrayRef>& parallel = {});
// The list split at every occurrence of the delimiter, pieces untrimmed. An empty delimiter
// gives an empty array.
QX_API std::vector<std::string> ListAsArray(const std::string& list,
                                            const std::string& delimiter = ",");
// Two upper-case hexadecimal digits per character.
QX_API std::string CharToHex(const std::string& text);
// The value (0 to 15) of the first character as a hexadecimal digit; 0 when it is none.
QX_API int HexOrd(const std::string& ch);
// One character per pair of digits; "" for a text of odd length.
QX_API std::string HexToChar(const std::string& hex);
// TRUE for "" or an even-length text of hexadecimal digits (either case).
QX_API bool IsHex(const std::string& text);
}
