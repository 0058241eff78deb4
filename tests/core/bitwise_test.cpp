/*
 * Checks the bit helpers on numbers and characters and the byte operators on one-character
 * strings. A number is read as an unsigned 32-bit value: the fraction is dropped, a negative wraps
 * and values of 2^32 or more are taken modulo 2^32. A string uses only its first byte, with bits 0
 * to 7, and an empty string acts as byte 0. A bit outside the valid range reads as clear and
 * leaves the value unchanged.
 */
#include <gtest/gtest.h>

#include "quarnex/bitwise.h"
#include "rt/strings.h"

using rt::Value;

namespace {
std::string C(int code) { return rt::Chr(code); }
}  // namespace

// For example 5 is 101 in binary: bit 1 is clear, so setting it gives 7 and clearing it leaves 5.
TEST(Bits, TestSetAndClearOnNumbers) {
  struct Case {
    Value v;
    int64_t bit;
    bool isSet;
    double set, clr;
  } cases[] = {
      {5, 0, true, 5, 4},
      {5, 1, false, 7, 5},
      {5, 2, true, 5, 1},
      {4, 0, false, 5, 4},
      {0, 31, false, 2147483648.0, 0},
      {4294967295.0, 31, true, 4294967295.0, 2147483647},
      {-1, 31, true, 4294967295.0, 2147483647},       // -1 is 0xFFFFFFFF
      {4294967296.0 + 6, 1, true, 6, 4},              // taken modulo 2^32
      {7.9, 0, true, 7, 6},                           // the fraction is dropped
      {5, 32, false, 5, 5},                           // no bit 32
      {5, -1, false, 5, 5},
      {5, INT64_MAX, false, 5, 5},
      {5, INT64_MIN, false, 5, 5},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FT_IsBit(c.v, c.bit), c.isSet) << c.v.AsNumber() << " bit " << c.bit;
    Value s = FT_BitSet(c.v, c.bit), r = FT_BitClr(c.v, c.bit);
    ASSERT_TRUE(s.IsNumber());
    ASSERT_TRUE(r.IsNumber());
    EXPECT_EQ(s.AsNumber(), c.set) << c.v.AsNumber() << " bit " << c.bit;
    EXPECT_EQ(r.AsNumber(), c.clr) << c.v.AsNumber() << " bit " << c.bit;
  }
  // 2^31 and above come back as floating-point numbers, below as whole numbers.
  EXPECT_EQ(FT_BitSet(0, 31).type(), Value::Type::Float);
  EXPECT_EQ(FT_BitSet(0, 30).type(), Value::Type::Integer);
  EXPECT_EQ(FT_BitSet(0, 30).AsInteger(), 1073741824);
}

// The result is always one character. For example "AB" bit 1 looks only at 'A' (0x41), where that
// bit is clear, so setting it gives 0x43, which is "C".
TEST(Bits, CharactersKeepTheirKind) {
  struct Case {
    std::string v;
    int64_t bit;
    bool isSet;
    std::string set, clr;
  } cases[] = {
      {"A", 0, true, "A", "@"},      {"AB", 1, false, "C", "A"},  {"", 0, false, C(1), C(0)},
      {C(0x7F), 7, false, C(0xFF), C(0x7F)}, {C(0xFF), 7, true, C(0xFF), C(0x7F)},
      {"A", 8, false, "A", "A"},     {"A", 31, false, "A", "A"},  {"A", -3, false, "A", "A"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FT_IsBit(c.v, c.bit), c.isSet) << c.v << " bit " << c.bit;
    EXPECT_EQ(FT_BitSet(c.v, c.bit).AsString(), c.set) << c.v << " bit " << c.bit;
    EXPECT_EQ(FT_BitClr(c.v, c.bit).AsString(), c.clr) << c.v << " bit " << c.bit;
    EXPECT_TRUE(FT_BitSet(c.v, c.bit).IsString());
  }
  // Neither number nor string.
  EXPECT_FALSE(FT_IsBit(Value(true), 0));
  EXPECT_TRUE(FT_BitSet(Value(), 0).IsNil());
  EXPECT_TRUE(FT_BitClr(Value::NewArray(1), 0).IsNil());
}

// AND, OR and XOR combine the first bytes of two strings, with an empty string counting as 0. If
// either operand is not a string, the result is "".
TEST(Bits, ByteCombinations) {
  struct Case {
    Value a, b;
    std::string andR, orR, xorR;
  } cases[] = {
      {"A", "C", C(0x41), C(0x43), C(0x02)},
      {C(0xF0), C(0x3C), C(0x30), C(0xFC), C(0xCC)},
      {"Ab", "Cd", C(0x41), C(0x43), C(0x02)},   // first characters only
      {"", "A", C(0), C(0x41), C(0x41)},
      {"A", 65, "", "", ""},
      {65, "A", "", "", ""},
      {Value(), Value(), "", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FT_ByteAND(c.a, c.b), c.andR);
    EXPECT_EQ(FT_ByteOR(c.a, c.b), c.orR);
    EXPECT_EQ(FT_ByteXOR(c.a, c.b), c.xorR);
  }
  struct Unary {
    Value a;
    std::string notR, negR;
  } unary[] = {
      {C(0), C(0xFF), C(0)}, {C(1), C(0xFE), C(0xFF)}, {C(0x80), C(0x7F), C(0x80)},
      {C(0xFF), C(0), C(1)}, {"Az", C(0xBE), C(0xBF)}, {5, "", ""},
  };
  // NOT flips every bit, and NEG gives the two's complement of the first byte: 1 gives 0xFF and
  // 0x80 stays 0x80. For "Az", 0x41 gives 0xBE and 0xBF.
  for (const auto& u : unary) {
    EXPECT_EQ(FT_ByteNOT(u.a), u.notR);
    EXPECT_EQ(FT_ByteNEG(u.a), u.negR);
  }
}
