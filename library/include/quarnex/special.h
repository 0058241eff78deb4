#pragma once
// Validators of entry texts and typed splitting of delimited texts.
#include <string>

#include "quarnex/api.h"
#include "rt/value.h"

extern "C" {
// A date text "dd/mm/yyyy" (parts of blanks or digits; blank or "//" is valid) that, when it
// holds a digit, converts to a date under the current date format.
QX_API bool SkanDat(const std::string& text);
// A number text: optional sign, digits not starting with "0" or a "0" before the point, an
// optional point with at least one digit. A blank text is valid.
QX_API bool SkanNum(const std::string& text);
// An arithmetic expression of numbers, one-character names, + - * /, brackets and a leading
// "name=". code (when given) receives 0 for a blank text, 1 for unbalanced brackets, 2 for a
// character that cannot stand there, 3 otherwise (also with TRUE).
QX_API bool Skans(const std::string& text, int* code = nullptr);
// The text split at the separator (its first character) into values of one type: "C"
// strings, "N" numbers (0 for a piece that is not a number), "D" dates (empty for a piece
// that is not a date); any other type counts as "C". An empty separator gives an empty array.
QX_API rt::ArrayRef StrMas(const std::string& text, const std::string& separator,
                           const rt::Value& type = {});
// args: array, value, array, value [, array, value [, array, value]]. The first position i
// at which every array's element i equals its value (same type, strings whole); 0 when there
// is none or the count of arguments is not 4, 6 or 8.
QX_API size_t Scan_Mas(const rt::Array& args);
}
