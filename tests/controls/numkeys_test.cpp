// The numeric and time keystroke engine, one key per row: (field, text, selection, flags, key)
// gives (stored text or none, caret, flags, beeps).
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "controls/numeric/numkeys.h"
#include "rt/settings.h"

namespace {

using qx::numkeys::Apply;
using qx::numkeys::Field;
using qx::numkeys::Key;
using qx::numkeys::Result;
using qx::numkeys::State;

class NumKeys : public ::testing::Test {
 protected:
  void SetUp() override { rt::ResetSettings(); }
  void TearDown() override { rt::ResetSettings(); }
};

Field Picture(const char* picture, char type = 'N', int decimals = -1, char dec = '.',
              char thou = ',') {
  std::string p = picture;
  if (decimals < 0) {
    size_t point = p.find('.');
    decimals = point == std::string::npos ? 0 : static_cast<int>(p.size() - point - 1);
  }
  Field f;
  f.fieldSpec = gui::FieldSpec(type, 0, decimals, p);
  f.width = static_cast<int>(p.size());
  f.dec = dec;
  f.thou = thou;
  f.stripChars = std::string(1, thou) + "()$ ";
  return f;
}

Key Char(char c) { return {true, static_cast<unsigned char>(c)}; }
Key Down(unsigned vk) { return {false, vk}; }

constexpr unsigned kBack = 8, kLeft = 37, kRight = 39, kDelete = 46, kEnd = 35;

struct Case {
  const char* what;
  Field field;
  const char* text;
  int start, finish;
  Key key;
  bool overwrite = false;
  bool replaceAll = false;
  bool minus = false;
  // Expected: the stored text (null: nothing stored), the caret, the flags after, beeps.
  const char* stored = nullptr;
  int caret = 0;
  int beeps = 0;
  bool minusAfter = false;
};

void Check(const Case& c) {
  State s;
  s.text = c.text;
  s.start = c.start;
  s.finish = c.finish;
  s.overwrite = c.overwrite;
  s.replaceAll = c.replaceAll;
  s.minus = c.minus;
  if (c.field.dec != '.') rt::SetDecimalSep(c.field.dec);
  if (c.field.thou != ',') rt::SetThousandSep(c.field.thou);
  Result r = Apply(c.field, s, c.key);
  rt::ResetSettings();
  if (c.stored) {
    ASSERT_TRUE(r.text) << c.what;
    EXPECT_EQ(*r.text, c.stored) << c.what;
    EXPECT_EQ(r.caret, c.caret) << c.what;
  } else {
    EXPECT_FALSE(r.text) << c.what << ": stored \"" << r.text.value_or("") << '"';
  }
  EXPECT_EQ(r.beeps, c.beeps) << c.what;
  EXPECT_EQ(r.minus, c.minusAfter) << c.what;
  EXPECT_FALSE(r.replaceAll) << c.what;
}

TEST_F(NumKeys, DigitsInTheIntegerPartAndTheFraction) {
  const Field f = Picture("999.99");
  const Case cases[] = {
      {"insert pushes the left part left", f, " 12.34", 2, 2, Char('9'), false, false, false, "192.34", 2},
      {"overwrite replaces the digit under the caret", f, " 12.34", 2, 2, Char('9'), true, false, false, " 19.34", 3},
      {"insert after the separator", f, " 12.34", 4, 4, Char('7'), false, false, false, " 12.73", 5},
      {"overwrite after the separator", f, " 12.34", 4, 4, Char('7'), true, false, false, " 12.74", 5},
      {"among leading blanks: in front of the first digit", f, "  5.00", 1, 1, Char('7'), false, false, false, " 75.00", 2},
      {"a digit replaces a zero integer part", f, "  0.00", 0, 0, Char('5'), false, false, false, "  5.00", 3},
      {"no room: beep, text kept", f, "123.45", 1, 1, Char('9'), false, false, false, "123.45", 1, 1},
      {"a selection over the separator goes first", f, " 12.34", 2, 5, Char('7'), false, false, false, " 17.40", 3},
      {"a letter changes nothing", f, " 12.34", 2, 2, Char('a'), false, false, false, " 12.34", 2},
  };
  for (const Case& c : cases) Check(c);
}

TEST_F(NumKeys, OverwriteTakesAThousandsSeparatorWithTheDigitAfterIt) {
  const Field f = Picture("9,999.99");
  const Case cases[] = {
      {"before the separator: it and the next digit go", f, "1,234.56", 1, 1, Char('7'), true, false, false,
       "1,734.56", 3},
      {"before a digit: only that digit goes", f, "1,234.56", 2, 2, Char('7'), true, false, false, "1,734.56", 3},
  };
  for (const Case& c : cases) Check(c);
}

TEST_F(NumKeys, ReplaceAllAfterADoubleClick) {
  const Field f = Picture("999.99");
  const Case cases[] = {
      {"a digit is the new number", f, " 12.34", 0, 6, Char('5'), false, true, false, "  5.00", 3},
      {"the decimal key: zero, caret after the separator", f, " 12.34", 0, 6, Char('.'), false, true, false, "  0.00", 4},
      {"a letter gives zero", f, " 12.34", 0, 6, Char('x'), false, true, false, "  0.00", 3},
      {"Backspace gives zero", f, " 12.34", 0, 6, Down(kBack), false, true, false, "  0.00", 3},
      {"minus: zero, sign remembered", f, " 12.34", 0, 6, Char('-'), false, true, false, "  0.00", 3, 0, true},
      {"the whole text selected starts replace-all", f, " 12.34", 0, 6, Char('8'), false, false, false, "  8.00", 3},
  };
  for (const Case& c : cases) Check(c);
}

TEST_F(NumKeys, Signs) {
  const Field f = Picture("999.99");
  const Case cases[] = {
      {"minus on zero is remembered", f, "  0.00", 3, 3, Char('-'), false, false, false, "  0.00", 3, 0, true},
      {"the next digit makes it negative", f, "  0.00", 3, 3, Char('5'), false, false, true, " -5.00", 3},
      {"minus negates", f, " 12.00", 3, 3, Char('-'), false, false, false, "-12.00", 3},
      {"plus un-negates", f, "-12.00", 3, 3, Char('+'), false, false, false, " 12.00", 3},
      {"no room for the sign", f, "123.45", 3, 3, Char('-'), false, false, false, "123.45", 3, 1},
      {"plus on a positive number does nothing", f, " 12.00", 3, 3, Char('+'), false, false, false, " 12.00", 3},
  };
  for (const Case& c : cases) Check(c);
}

TEST_F(NumKeys, BackspaceAndDelete) {
  const Field f = Picture("999.99");
  const Case cases[] = {
      {"Backspace in the integer part", f, " 12.34", 2, 2, Down(kBack), false, false, false, "  2.34", 2},
      {"Delete in the integer part", f, " 12.34", 1, 1, Down(kDelete), false, false, false, "  2.34", 2},
      {"Backspace in the fraction: zeros fill", f, " 12.34", 6, 6, Down(kBack), false, false, false, " 12.30", 5},
      {"Backspace after the first decimal", f, " 12.34", 5, 5, Down(kBack), false, false, false, " 12.40", 4},
      {"Delete in the fraction", f, " 12.34", 4, 4, Down(kDelete), false, false, false, " 12.40", 4},
      {"a selection is the deletion", f, " 12.34", 1, 3, Down(kDelete), false, false, false, "  0.34", 3},
      {"down to zero: caret before the separator", f, "  5.00", 3, 3, Down(kBack), false, false, false, "  0.00", 3},
      {"with thousands: the separator and the digit before it", Picture("9,999.99"), "1,234.56", 2, 2,
       Down(kBack), false, false, false, "  234.56", 2},
  };
  for (const Case& c : cases) Check(c);
}

TEST_F(NumKeys, TimeFields) {
  const Field f = Picture("99:99", 'C');
  const Case cases[] = {
      {"Backspace at the end: the others move right", f, "12:30", 5, 5, Down(kBack), false, false, false, " 1:23", 5},
      {"a digit into a full time beeps", f, "12:30", 5, 5, Char('4'), false, false, false, "12:30", 5, 1},
      {"a digit at the end of a short time", f, " 1:23", 5, 5, Char('4'), false, false, false, "12:34", 5},
  };
  for (const Case& c : cases) Check(c);
}

TEST_F(NumKeys, DecimalKeysAndSeparators) {
  const Case cases[] = {
      {"a comma jumps behind the point", Picture("999.99"), " 12.34", 2, 2, Char(','), false, false, false, " 12.34", 4},
      {"the point in the fraction does nothing", Picture("999.99"), " 12.34", 5, 5, Char('.'), false, false, false, " 12.34", 5},
      {"no decimals: the point does nothing", Picture("999"), " 12", 1, 1, Char('.'), false, false, false, " 12", 1},
      {"a comma as the decimal separator reads back", Picture("999.99", 'N', -1, ',', '.'), " 12,34", 3, 3,
       Char('5'), false, false, false, "125,34", 3},
      {"and the fraction survives Backspace", Picture("999.99", 'N', -1, ',', '.'), " 12,34", 3, 3,
       Down(kBack), false, false, false, "  1,34", 3},
  };
  for (const Case& c : cases) Check(c);
}

TEST_F(NumKeys, DollarSign) {
  Field f = Picture("$999");
  const Case extra[] = {
      {"the dollar becomes a blank before the key", f, "$ 12", 4, 4, Char('3'), false, false, false, "$123", 4},
      {"too wide for the picture: beep, nothing stored", f, "$123", 4, 4, Char('4'), false, false, false, nullptr, 0, 1},
  };
  for (const Case& c : extra) Check(c);
  f.dollarExtra = false;
  const Case counted[] = {
      {"the dollar takes a position: no room", f, "$123", 4, 4, Char('4'), false, false, false, "$123", 4, 1},
  };
  for (const Case& c : counted) Check(c);
}

TEST_F(NumKeys, CaretKeys) {
  const Field f = Picture("999.99");
  // Without a selection the engine moves the caret by exactly one and stores it.
  const Case cases[] = {
      {"Left from after the separator", f, " 12.34", 4, 4, Down(kLeft), false, false, false, " 12.34", 3},
      {"Right from before the separator", f, " 12.34", 3, 3, Down(kRight), false, false, false, " 12.34", 4},
      {"Left at the start stays", f, " 12.34", 0, 0, Down(kLeft), false, false, false, " 12.34", 0},
      {"End leaves the caret to the edit", f, " 12.34", 1, 1, Down(kEnd), false, false, false, " 12.34", 1},
  };
  for (const Case& c : cases) Check(c);

  // "#", "$", "%" and "'" typed share the codes of End, Home, Left and Right, and act as they do.
  const Case typed[] = {
      {"% moves left", f, " 12.34", 4, 4, Char('%'), false, false, false, " 12.34", 3},
      {"' moves right", f, " 12.34", 3, 3, Char('\''), false, false, false, " 12.34", 4},
      {"$ leaves the fraction: the caret goes before the separator", f, " 12.34", 5, 5, Char('$'), false,
       false, false, " 12.34", 3},
      {"a letter in the fraction leaves the caret", f, " 12.34", 5, 5, Char('x'), false, false, false, " 12.34", 5},
      {"# is no key to overwrite with", f, " 12.34", 2, 2, Char('#'), true, false, false, " 12.34", 2},
      {"$ neither", f, " 12.34", 2, 2, Char('$'), true, false, false, " 12.34", 2},
  };
  for (const Case& c : typed) Check(c);
  // With a selection they leave the text alone, as the moves do.
  for (char c : {'#', '$', '%', '\''}) {
    State sel;
    sel.text = " 12.34";
    sel.start = 1;
    sel.finish = 3;
    Result moved = Apply(f, sel, Char(c));
    EXPECT_FALSE(moved.text) << c;
    EXPECT_TRUE(moved.handedOver) << c;
    EXPECT_FALSE(Apply(f, sel, Char('x')).handedOver) << "a letter removes the selection";
  }

  // With a selection the text is left alone and the edit collapses the selection.
  State s;
  s.text = " 12.34";
  s.start = 1;
  s.finish = 3;
  Result r = Apply(f, s, Down(kLeft));
  EXPECT_FALSE(r.text);
  EXPECT_TRUE(r.handedOver);
  EXPECT_EQ(r.moveCaret, 2);
  r = Apply(f, s, Down(kRight));
  EXPECT_EQ(r.moveCaret, 2);
  s.replaceAll = true;
  s.start = 0;
  s.finish = 6;
  r = Apply(f, s, Down(kRight));
  EXPECT_TRUE(r.handedOver);
  EXPECT_FALSE(r.replaceAll) << "a move ends replace-all";
}

TEST_F(NumKeys, ReplaceAllEndsWhenTheSelectionShrank) {
  State s;
  s.text = " 12.34";
  s.start = s.finish = 2;
  s.replaceAll = true;
  Result r = Apply(Picture("999.99"), s, Char('9'));
  ASSERT_TRUE(r.text);
  EXPECT_EQ(*r.text, "192.34") << "typed as usual, not replacing the number";
  EXPECT_FALSE(r.replaceAll);
}

TEST_F(NumKeys, SetFieldReadsAndFormats) {
  Field f = Picture("9,999.99");
  bool minus = true;
  EXPECT_EQ(qx::numkeys::SetField(f, "(1,234.5)", 1, minus), "1,234.50");
  EXPECT_FALSE(minus) << "a non-zero number ends the waiting minus";
  minus = true;
  EXPECT_EQ(qx::numkeys::SetField(f, "0.00", -1, minus), "    0.00");
  EXPECT_TRUE(minus);
  EXPECT_EQ(qx::numkeys::SetField(f, "12", -1, minus), "  -12.00");
  // A time is read without its colon, and keeps no sign.
  Field t = Picture("99:99", 'C');
  minus = false;
  EXPECT_EQ(qx::numkeys::SetField(t, "1:234", -1, minus), "12:34");
}

}  // namespace
