#pragma once
// Bit functions. A value is a number, taken as a 32-bit unsigned whole number, or a string,
// of which only the code of its first character counts ("" counts as code 0). Bit n has the
// value 2 to the power n; a bit number outside 0..31 selects no bit.
#include <cstdint>
#include <string>

#include "quarnex/api.h"
#include "rt/value.h"

extern "C" {
// TRUE when the bit is set in the value; FALSE for a value that is neither number nor string.
QX_API bool FT_IsBit(const rt::Value& value, int64_t bit);
// The value with the bit set / cleared, of the same kind: a one-character string for a
// string, a number for a number (2^31 and above as a floating-point number, so it stays
// positive). A character keeps only bits 0 to 7. NIL for a value of another kind.
QX_API rt::Value FT_BitSet(const rt::Value& value, int64_t bit);
QX_API rt::Value FT_BitClr(const rt::Value& value, int64_t bit);
// Bitwise combinations of the first characters of strings: a one-character string, or ""
// unless every argument is a string.
QX_API std::string FT_ByteAND(const rt::Value& a, const rt::Value& b);
QX_API std::string FT_ByteOR(const rt::Value& a, const rt::Value& b);
QX_API std::string FT_ByteXOR(const rt::Value& a, const rt::Value& b);
QX_API std::string FT_ByteNOT(const rt::Value& a);
// The character with the code (256 - code) modulo 256.
QX_API std::string FT_ByteNEG(const rt::Value& a);
}
