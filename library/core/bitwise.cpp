/*
 * Bit operations on dynamic values. A string stands for the code rt::Asc gives for it, and a
 * number stands for a 32-bit unsigned word. String results become a one-character string again,
 * and numeric results become a runtime number. Bit positions outside 0..31 give an empty mask, so
 * they test false and change nothing.
 */
#include "quarnex/bitwise.h"

#include <cmath>

#include "rt/strings.h"

namespace {

uint32_t Mask(int64_t bit) { return bit >= 0 && bit <= 31 ? uint32_t{1} << bit : 0; }

// A number as a 32-bit unsigned whole number (modulo 2^32, fraction dropped).
uint32_t AsUnsigned(const rt::Value& v) {
  // Integers wrap through the cast, so -1 becomes 0xFFFFFFFF.
  if (v.IsInteger()) return static_cast<uint32_t>(v.AsInteger());
  double d = std::trunc(v.AsNumber());
  if (!std::isfinite(d)) return 0;
  // -1.5 truncates to -1, fmod keeps -1, and adding 2^32 gives 4294967295.
  d = std::fmod(d, 4294967296.0);
  if (d < 0) d += 4294967296.0;
  return static_cast<uint32_t>(d);
}

rt::Value Number(uint32_t n) {
  // Words from 2^31 up come back as doubles, and smaller ones as integers.
  if (n >= 0x80000000u) return rt::Value(static_cast<double>(n));
  return rt::Value(static_cast<int64_t>(n));
}

int Code(const rt::Value& v) { return rt::Asc(v.AsString()); }

}  // namespace

bool FT_IsBit(const rt::Value& value, int64_t bit) {
  if (value.IsString()) return (static_cast<uint32_t>(Code(value)) & Mask(bit)) != 0;
  if (value.IsNumber()) return (AsUnsigned(value) & Mask(bit)) != 0;
  return false;
}

rt::Value FT_BitSet(const rt::Value& value, int64_t bit) {
  // The 0xFF mask keeps one byte, so setting bits 8..31 on a string leaves its code unchanged.
  if (value.IsString()) return rt::Value(rt::Chr((Code(value) | Mask(bit)) & 0xFF));
  if (value.IsNumber()) return Number(AsUnsigned(value) | Mask(bit));
  return rt::Value();
}

rt::Value FT_BitClr(const rt::Value& value, int64_t bit) {
  if (value.IsString()) return rt::Value(rt::Chr(Code(value) & ~Mask(bit) & 0xFF));
  if (value.IsNumber()) return Number(AsUnsigned(value) & ~Mask(bit));
  return rt::Value();
}

std::string FT_ByteAND(const rt::Value& a, const rt::Value& b) {
  if (!a.IsString() || !b.IsString()) return {};
  return rt::Chr(Code(a) & Code(b));
}
std::string FT_ByteOR(const rt::Value& a, const rt::Value& b) {
  if (!a.IsString() || !b.IsString()) return {};
  return rt::Chr(Code(a) | Code(b));
}
std::string FT_ByteXOR(const rt::Value& a, const rt::Value& b) {
  if (!a.IsString() || !b.IsString()) return {};
  return rt::Chr(Code(a) ^ Code(b));
}
std::string FT_ByteNOT(const rt::Value& a) {
  if (!a.IsString()) return {};
  return rt::Chr(~Code(a) & 0xFF);
}
std::string FT_ByteNEG(const rt::Value& a) {
  if (!a.IsString()) return {};
  // A two's-complement byte: code 1 gives 255, and the modulo keeps code 0 at 0.
  return rt::Chr((256 - Code(a)) % 256);
}
