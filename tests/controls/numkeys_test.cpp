// The numeric and time keystroke engine, one key per row: (field, text, selection, flags, key)
// gives (stored text or none, caret, flags, beeps).
#include <gtest/gtest.h>

#include <algorithm>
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

// Resets the runtime settings before and after each test, so a decimal or thousands separator set
// by one test cannot reach the next one.
class NumKeys : public ::testing::Test {
 protected:
  void SetUp() override { rt::ResetSettings(); }
  void TearDown() override { rt::ResetSettings(); }
};

// Builds a field from a picture. A negative decimals count is taken from the picture: the
// characters after its first '.', whatever dec is passed. For example, "999.99" has its point at
// index 3 and length 6, so 6-3-1 gives 2 decimals, while "999" and "$999" give 0. The width is the
// whole picture's length, separators and '$' included, so "9,999.99" is 8 wide.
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
  // The thousands separator in effect is stripped along with "()$ ". The no-picture test later
  // replaces this string to stand for a stale separator.
  f.stripChars = std::string(1, thou) + "()$ ";
  return f;
}

// A field without a picture: its room is its FieldSpec's width.
Field Plain(int length, int decimals, char dec = '.', char thou = ',') {
  Field f;
  f.fieldSpec = gui::FieldSpec('N', length, decimals);
  f.width = length;
  f.dec = dec;
  f.thou = thou;
  f.stripChars = std::string(1, thou) + "()$ ";
  return f;
}

// A typed character goes through unsigned char, so a byte above 127 becomes a positive code
// instead of a negative one. Down keys carry a virtual-key code with the first member false.
Key Char(char c) { return {true, static_cast<unsigned char>(c)}; }
Key Down(unsigned vk) { return {false, vk}; }

// These are the virtual-key numbers that the CaretKeys test relies on. '%' (37) and '\'' (39)
// typed share the codes of Left and Right, and '#' (35) shares the code of End.
constexpr unsigned kBack = 8, kLeft = 37, kRight = 39, kDelete = 46, kEnd = 35;

// One keystroke row. The text, start, finish and the three flags form the state before the key.
// When stored is null, only beeps and minusAfter are checked, and the caret is ignored. Designated
// initialisers must follow the declaration order, which is why every row lists .overwrite and the
// flags after .key.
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

// Runs one row through Apply and compares the result. ASSERT_TRUE returns from Check only, so the
// loop in the calling test still runs the remaining rows.
void Check(const Case& c) {
  State s;
  s.text = c.text;
  s.start = c.start;
  s.finish = c.finish;
  s.overwrite = c.overwrite;
  s.replaceAll = c.replaceAll;
  s.minus = c.minus;
  // Only separators that differ from '.' and ',' are pushed into the settings. Rows using those
  // two rely on the state that ResetSettings leaves.
  if (c.field.dec != '.') rt::SetDecimalSep(c.field.dec);
  if (c.field.thou != ',') rt::SetThousandSep(c.field.thou);
  Result r = Apply(c.field, s, c.key);
  // The settings are reset before any assertion. A failing row therefore cannot leave a changed
  // separator behind for the rows after it.
  rt::ResetSettings();
  if (c.stored) {
    ASSERT_TRUE(r.text) << c.what;
    EXPECT_EQ(*r.text, c.stored) << c.what;
    EXPECT_EQ(r.caret, c.caret) << c.what;
  } else {
    // value_or("") lets the message print the unexpected text, and prints nothing when nothing was
    // stored.
    EXPECT_FALSE(r.text) << c.what << ": stored \"" << r.text.value_or("") << '"';
  }
  EXPECT_EQ(r.beeps, c.beeps) << c.what;
  EXPECT_EQ(r.minus, c.minusAfter) << c.what;
  // Every row expects replace-all to be off after the key. This includes rows that start with
  // replaceAll set or with the whole text selected.
  EXPECT_FALSE(r.replaceAll) << c.what;
}

// In " 12.34" with the caret at 2 (between '1' and '2'), inserting '9' shifts " 1" left into the
// blank, giving "192.34" with the caret still at 2. Overwriting replaces the '2' instead and moves
// the caret to 3. In the fraction, inserting at 4 pushes "34" right and drops the '4'.
TEST_F(NumKeys, DigitsInTheIntegerPartAndTheFraction) {
  const Field f = Picture("999.99");
  const Case cases[] = {
      {.what = "insert pushes the left part left",
       .field = f, .text = " 12.34", .start = 2, .finish = 2, .key = Char('9'),
       .stored = "192.34", .caret = 2},
      {.what = "overwrite replaces the digit under the caret",
       .field = f, .text = " 12.34", .start = 2, .finish = 2, .key = Char('9'), .overwrite = true,
       .stored = " 19.34", .caret = 3},
      {.what = "insert after the separator",
       .field = f, .text = " 12.34", .start = 4, .finish = 4, .key = Char('7'),
       .stored = " 12.73", .caret = 5},
      {.what = "overwrite after the separator",
       .field = f, .text = " 12.34", .start = 4, .finish = 4, .key = Char('7'), .overwrite = true,
       .stored = " 12.74", .caret = 5},
      {.what = "among leading blanks: in front of the first digit",
       .field = f, .text = "  5.00", .start = 1, .finish = 1, .key = Char('7'),
       .stored = " 75.00", .caret = 2},
      {.what = "a digit replaces a zero integer part",
       .field = f, .text = "  0.00", .start = 0, .finish = 0, .key = Char('5'),
       .stored = "  5.00", .caret = 3},
      {.what = "no room: beep, text kept",
       .field = f, .text = "123.45", .start = 1, .finish = 1, .key = Char('9'),
       .stored = "123.45", .caret = 1, .beeps = 1},
      {.what = "a selection over the separator goes first",
       .field = f, .text = " 12.34", .start = 2, .finish = 5, .key = Char('7'),
       .stored = " 17.40", .caret = 3},
      {.what = "a letter changes nothing",
       .field = f, .text = " 12.34", .start = 2, .finish = 2, .key = Char('a'),
       .stored = " 12.34", .caret = 2},
  };
  for (const Case& c : cases) Check(c);
}

// With the caret at 1, just before the ',', the separator and the '2' after it are replaced
// together. The result and the caret (3) match those from the caret at 2.
TEST_F(NumKeys, OverwriteTakesAThousandsSeparatorWithTheDigitAfterIt) {
  const Field f = Picture("9,999.99");
  const Case cases[] = {
      {.what = "before the separator: it and the next digit go",
       .field = f, .text = "1,234.56", .start = 1, .finish = 1, .key = Char('7'), .overwrite = true,
       .stored = "1,734.56", .caret = 3},
      {.what = "before a digit: only that digit goes",
       .field = f, .text = "1,234.56", .start = 2, .finish = 2, .key = Char('7'), .overwrite = true,
       .stored = "1,734.56", .caret = 3},
  };
  for (const Case& c : cases) Check(c);
}

// With 0..6 selected, any key first makes the number zero. A digit then becomes the whole integer
// part with the caret at 3, before the separator. The decimal key puts the caret at 4 instead. The
// last row has replaceAll false but the full text selected, and it behaves the same.
TEST_F(NumKeys, ReplaceAllAfterADoubleClick) {
  const Field f = Picture("999.99");
  const Case cases[] = {
      {.what = "a digit is the new number",
       .field = f, .text = " 12.34", .start = 0, .finish = 6, .key = Char('5'), .replaceAll = true,
       .stored = "  5.00", .caret = 3},
      {.what = "the decimal key: zero, caret after the separator",
       .field = f, .text = " 12.34", .start = 0, .finish = 6, .key = Char('.'), .replaceAll = true,
       .stored = "  0.00", .caret = 4},
      {.what = "a letter gives zero",
       .field = f, .text = " 12.34", .start = 0, .finish = 6, .key = Char('x'), .replaceAll = true,
       .stored = "  0.00", .caret = 3},
      {.what = "Backspace gives zero",
       .field = f, .text = " 12.34", .start = 0, .finish = 6, .key = Down(kBack),
       .replaceAll = true,
       .stored = "  0.00", .caret = 3},
      {.what = "minus: zero, sign remembered",
       .field = f, .text = " 12.34", .start = 0, .finish = 6, .key = Char('-'), .replaceAll = true,
       .stored = "  0.00", .caret = 3, .minusAfter = true},
      {.what = "the whole text selected starts replace-all",
       .field = f, .text = " 12.34", .start = 0, .finish = 6, .key = Char('8'),
       .stored = "  8.00", .caret = 3},
  };
  for (const Case& c : cases) Check(c);
}

// Minus on zero leaves the text as it is but returns minus true. The next row feeds that flag back
// in, so the digit gives " -5.00". "123.45" has no blank left for a '-', so it beeps.
TEST_F(NumKeys, Signs) {
  const Field f = Picture("999.99");
  const Case cases[] = {
      {.what = "minus on zero is remembered",
       .field = f, .text = "  0.00", .start = 3, .finish = 3, .key = Char('-'),
       .stored = "  0.00", .caret = 3, .minusAfter = true},
      {.what = "the next digit makes it negative",
       .field = f, .text = "  0.00", .start = 3, .finish = 3, .key = Char('5'), .minus = true,
       .stored = " -5.00", .caret = 3},
      {.what = "minus negates",
       .field = f, .text = " 12.00", .start = 3, .finish = 3, .key = Char('-'),
       .stored = "-12.00", .caret = 3},
      {.what = "plus un-negates",
       .field = f, .text = "-12.00", .start = 3, .finish = 3, .key = Char('+'),
       .stored = " 12.00", .caret = 3},
      {.what = "no room for the sign",
       .field = f, .text = "123.45", .start = 3, .finish = 3, .key = Char('-'),
       .stored = "123.45", .caret = 3, .beeps = 1},
      {.what = "plus on a positive number does nothing",
       .field = f, .text = " 12.00", .start = 3, .finish = 3, .key = Char('+'),
       .stored = " 12.00", .caret = 3},
  };
  for (const Case& c : cases) Check(c);
}

// Removing a digit from the integer part pulls a blank in from the left, while removing one from
// the fraction pulls a zero in from the right. For example, " 12.34" with Backspace at 6 gives "
// 12.30". In the last row, Backspace after the ',' removes both the ',' and the '1', and 234 is
// shown without a separator.
TEST_F(NumKeys, BackspaceAndDelete) {
  const Field f = Picture("999.99");
  const Case cases[] = {
      {.what = "Backspace in the integer part",
       .field = f, .text = " 12.34", .start = 2, .finish = 2, .key = Down(kBack),
       .stored = "  2.34", .caret = 2},
      {.what = "Delete in the integer part",
       .field = f, .text = " 12.34", .start = 1, .finish = 1, .key = Down(kDelete),
       .stored = "  2.34", .caret = 2},
      {.what = "Backspace in the fraction: zeros fill",
       .field = f, .text = " 12.34", .start = 6, .finish = 6, .key = Down(kBack),
       .stored = " 12.30", .caret = 5},
      {.what = "Backspace after the first decimal",
       .field = f, .text = " 12.34", .start = 5, .finish = 5, .key = Down(kBack),
       .stored = " 12.40", .caret = 4},
      {.what = "Delete in the fraction",
       .field = f, .text = " 12.34", .start = 4, .finish = 4, .key = Down(kDelete),
       .stored = " 12.40", .caret = 4},
      {.what = "a selection is the deletion",
       .field = f, .text = " 12.34", .start = 1, .finish = 3, .key = Down(kDelete),
       .stored = "  0.34", .caret = 3},
      {.what = "down to zero: caret before the separator",
       .field = f, .text = "  5.00", .start = 3, .finish = 3, .key = Down(kBack),
       .stored = "  0.00", .caret = 3},
      {.what = "with thousands: the separator and the digit before it",
       .field = Picture("9,999.99"), .text = "1,234.56", .start = 2, .finish = 2,
       .key = Down(kBack),
       .stored = "  234.56", .caret = 2},
  };
  for (const Case& c : cases) Check(c);
}

// Time fields treat the digits on both sides of the colon as one run. Backspace at the end of
// "12:30" drops the '0' and shifts the rest right to " 1:23". A fifth digit into four full places
// beeps.
TEST_F(NumKeys, TimeFields) {
  const Field f = Picture("99:99", 'C');
  const Case cases[] = {
      {.what = "Backspace at the end: the others move right",
       .field = f, .text = "12:30", .start = 5, .finish = 5, .key = Down(kBack),
       .stored = " 1:23", .caret = 5},
      {.what = "a digit into a full time beeps",
       .field = f, .text = "12:30", .start = 5, .finish = 5, .key = Char('4'),
       .stored = "12:30", .caret = 5, .beeps = 1},
      {.what = "a digit at the end of a short time",
       .field = f, .text = " 1:23", .start = 5, .finish = 5, .key = Char('4'),
       .stored = "12:34", .caret = 5},
  };
  for (const Case& c : cases) Check(c);
}

// Under the default settings ',' is the thousands separator, yet typed at caret 2 it moves the
// caret behind the point, to 4. The last two rows swap the separators: '5' inserted before the ','
// of " 12,34" gives "125,34", and the fraction stays ",34".
TEST_F(NumKeys, DecimalKeysAndSeparators) {
  const Case cases[] = {
      {.what = "a comma jumps behind the point",
       .field = Picture("999.99"), .text = " 12.34", .start = 2, .finish = 2, .key = Char(','),
       .stored = " 12.34", .caret = 4},
      {.what = "the point in the fraction does nothing",
       .field = Picture("999.99"), .text = " 12.34", .start = 5, .finish = 5, .key = Char('.'),
       .stored = " 12.34", .caret = 5},
      {.what = "no decimals: the point does nothing",
       .field = Picture("999"), .text = " 12", .start = 1, .finish = 1, .key = Char('.'),
       .stored = " 12", .caret = 1},
      {.what = "a comma as the decimal separator reads back",
       .field = Picture("999.99", 'N', -1, ',', '.'), .text = " 12,34", .start = 3, .finish = 3,
       .key = Char('5'),
       .stored = "125,34", .caret = 3},
      {.what = "and the fraction survives Backspace",
       .field = Picture("999.99", 'N', -1, ',', '.'), .text = " 12,34", .start = 3, .finish = 3,
       .key = Down(kBack),
       .stored = "  1,34", .caret = 3},
  };
  for (const Case& c : cases) Check(c);
}

// The first rows use the Field's own dollarExtra value. With it, "$ 12" takes a third digit, and a
// fourth digit beeps with no text stored. After dollarExtra is set false, the same key still beeps
// but returns the text unchanged.
TEST_F(NumKeys, DollarSign) {
  Field f = Picture("$999");
  const Case extra[] = {
      {.what = "the dollar becomes a blank before the key",
       .field = f, .text = "$ 12", .start = 4, .finish = 4, .key = Char('3'),
       .stored = "$123", .caret = 4},
      {.what = "too wide for the picture: beep, nothing stored",
       .field = f, .text = "$123", .start = 4, .finish = 4, .key = Char('4'),
       .beeps = 1},
  };
  for (const Case& c : extra) Check(c);
  f.dollarExtra = false;
  const Case counted[] = {
      {.what = "the dollar takes a position: no room",
       .field = f, .text = "$123", .start = 4, .finish = 4, .key = Char('4'),
       .stored = "$123", .caret = 4, .beeps = 1},
  };
  for (const Case& c : counted) Check(c);
}

TEST_F(NumKeys, CaretKeys) {
  const Field f = Picture("999.99");
  // Without a selection the engine moves the caret by exactly one and stores it.
  const Case cases[] = {
      {.what = "Left from after the separator",
       .field = f, .text = " 12.34", .start = 4, .finish = 4, .key = Down(kLeft),
       .stored = " 12.34", .caret = 3},
      {.what = "Right from before the separator",
       .field = f, .text = " 12.34", .start = 3, .finish = 3, .key = Down(kRight),
       .stored = " 12.34", .caret = 4},
      {.what = "Left at the start stays",
       .field = f, .text = " 12.34", .start = 0, .finish = 0, .key = Down(kLeft),
       .stored = " 12.34", .caret = 0},
      {.what = "End leaves the caret to the edit",
       .field = f, .text = " 12.34", .start = 1, .finish = 1, .key = Down(kEnd),
       .stored = " 12.34", .caret = 1},
  };
  // Moving past the start clamps: Left at 0 stores caret 0.
  for (const Case& c : cases) Check(c);

  // "#", "$", "%" and "'" typed share the codes of End, Home, Left and Right, and act as they do.
  const Case typed[] = {
      {.what = "% moves left",
       .field = f, .text = " 12.34", .start = 4, .finish = 4, .key = Char('%'),
       .stored = " 12.34", .caret = 3},
      {.what = "' moves right",
       .field = f, .text = " 12.34", .start = 3, .finish = 3, .key = Char('\''),
       .stored = " 12.34", .caret = 4},
      {.what = "$ leaves the fraction: the caret goes before the separator",
       .field = f, .text = " 12.34", .start = 5, .finish = 5, .key = Char('$'),
       .stored = " 12.34", .caret = 3},
      {.what = "a letter in the fraction leaves the caret",
       .field = f, .text = " 12.34", .start = 5, .finish = 5, .key = Char('x'),
       .stored = " 12.34", .caret = 5},
      {.what = "# is no key to overwrite with",
       .field = f, .text = " 12.34", .start = 2, .finish = 2, .key = Char('#'), .overwrite = true,
       .stored = " 12.34", .caret = 2},
      {.what = "$ neither",
       .field = f, .text = " 12.34", .start = 2, .finish = 2, .key = Char('$'), .overwrite = true,
       .stored = " 12.34", .caret = 2},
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
  // Left and Right with 1..3 selected both report moveCaret 2 and store no text.
  Result r = Apply(f, s, Down(kLeft));
  EXPECT_FALSE(r.text);
  EXPECT_TRUE(r.handedOver);
  EXPECT_EQ(r.moveCaret, 2);
  r = Apply(f, s, Down(kRight));
  EXPECT_EQ(r.moveCaret, 2);
  // Even with replace-all on and the full text selected, Right is handed over, and the result has
  // replace-all off.
  s.replaceAll = true;
  s.start = 0;
  s.finish = 6;
  r = Apply(f, s, Down(kRight));
  EXPECT_TRUE(r.handedOver);
  EXPECT_FALSE(r.replaceAll) << "a move ends replace-all";
}

// replaceAll is still set, but the selection has collapsed to caret 2, so '9' is inserted as in
// the first digit test.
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

// Keys typed one after the other, each from the text and caret the one before left.
struct Typed {
  State state;
  int beeps = 0;
};
// Types each character into the state left by the one before. Text and caret are updated only when
// Apply stored text, and the caret also collapses the selection. The minus and replace-all flags
// are carried forward from every result, including refused keys.
Typed TypeKeys(const Field& f, State s, const std::string& keys) {
  Typed t;
  for (char c : keys) {
    Result r = Apply(f, s, Char(c));
    if (r.text) {
      s.text = *r.text;
      s.start = s.finish = r.caret;
    }
    s.minus = r.minus;
    s.replaceAll = r.replaceAll;
    t.beeps += r.beeps;
  }
  t.state = s;
  return t;
}

TEST_F(NumKeys, AFieldWithoutAPictureShowsAndReadsBackTheTypedNumberUnderEverySeparatorPair) {
  struct Pair {
    char dec, thou;
  };
  const Pair pairs[] = {{'.', ','}, {',', '.'}, {',', ' '}, {'.', ' '}};
  struct Row {
    const char* what;
    double start;
    bool selectAll;  // else a caret at 0, where the focus puts it
    const char* keys;
    const char* shown;  // with "." for the decimal separator in effect
    double value;
  } rows[] = {
      {"a digit over the whole number", 12.5, true, "5", "      5.00", 5},
      {"a number with decimals", 0, false, "3,75", "      3.75", 3.75},
      {"the same with the point key", 0, false, "3.75", "      3.75", 3.75},
      {"two digits", 0, false, "12", "     12.00", 12},
      {"a digit in front of a number", 12.5, false, "3", "    312.50", 312.5},
      {"a negative number", 0, false, "-42,5", "    -42.50", -42.5},
  };
  for (const Pair& p : pairs) {
    rt::SetDecimalSep(p.dec);
    rt::SetThousandSep(p.thou);
    const Field f = Plain(10, 2, p.dec, p.thou);
    for (const Row& row : rows) {
      State s;
      s.text = f.fieldSpec.Transform(rt::Value(row.start));
      s.finish = row.selectAll ? static_cast<int>(s.text.size()) : 0;
      s = TypeKeys(f, s, row.keys).state;
      std::string shown = row.shown;
      std::replace(shown.begin(), shown.end(), '.', p.dec);
      EXPECT_EQ(s.text, shown) << row.what << " under " << p.dec << p.thou;
      // EXPECT_DOUBLE_EQ allows for rounding, so 3.75 or 42.5 read back from text still compare
      // equal.
      EXPECT_DOUBLE_EQ(f.fieldSpec.Val(s.text).AsNumber(), row.value)
          << row.what << " under " << p.dec << p.thou;
    }
  }
  // An edit made before the separators changed strips its old thousands separator, now the
  // decimal one: the decimals still stay decimals.
  rt::SetDecimalSep(',');
  rt::SetThousandSep('.');
  Field f = Plain(10, 2, ',', '.');
  // stripChars names ',' even though ',' is now the decimal separator. Typing "12,5" must still
  // give "     12,50", which reads back as 12.5.
  f.stripChars = ",()$ ";
  State s;
  s.text = f.fieldSpec.Transform(rt::Value(0));
  s = TypeKeys(f, s, "12,5").state;
  EXPECT_EQ(s.text, "     12,50");
  EXPECT_DOUBLE_EQ(f.fieldSpec.Val(s.text).AsNumber(), 12.5);
}

// An empty time "  :  " is typed into from four starting carets and selections. Each one must end
// as "12:30" with the caret at 5 and no beeps.
TEST_F(NumKeys, AnEmptyTimeEnteredAtItsStartKeepsEveryTypedDigit) {
  const Field f = Picture("99:99", 'C');
  struct Row {
    const char* what;
    int start, finish;
    bool overwrite;
  } rows[] = {
      {"caret at the start, inserting", 0, 0, false},
      {"caret at the start, overwriting", 0, 0, true},
      {"caret at the end", 5, 5, false},
      {"everything selected", 0, 5, false},
  };
  for (const Row& row : rows) {
    State s;
    // A fresh State is used for each row, so no flag from the previous row carries over.
    s.text = "  :  ";
    s.start = row.start;
    s.finish = row.finish;
    s.overwrite = row.overwrite;
    Typed t = TypeKeys(f, s, "1230");
    EXPECT_EQ(t.state.text, "12:30") << row.what;
    EXPECT_EQ(t.state.start, 5) << row.what;
    EXPECT_EQ(t.beeps, 0) << row.what;
  }
  // The first digit typed at the start goes behind the blanks, the caret with it.
  State s;
  s.text = "  :  ";
  Result r = Apply(f, s, Char('1'));
  ASSERT_TRUE(r.text);
  EXPECT_EQ(*r.text, "  : 1");
  EXPECT_EQ(r.caret, 5);
  // A number entered at its start: the digit goes in front of its first digit.
  s.text = "  5.00";
  r = Apply(Picture("999.99"), s, Char('7'));
  ASSERT_TRUE(r.text);
  EXPECT_EQ(*r.text, " 75.00");
  EXPECT_EQ(r.caret, 2);
}

// A double keeps 15 significant digits: a digit that would make more is refused like one
// that finds no room, and the number shown is always the number typed.
TEST_F(NumKeys, NoMoreDigitsThanADoubleKeeps) {
  // whole17 has 17 integer places and no decimals. frac has 14 integer places and 2 decimals.
  const Field whole17 = Picture("99999999999999999");
  const Field frac = Picture("99999999999999.99");
  // In frac, "12345678901234.50" already counts 14 integer digits plus the '5'. A '7' at caret 15
  // would make the fraction "75", which is 16 digits, so it is refused. A '0' at 16 makes "500",
  // the last zero falls off, and 15 digits remain. In " 1234567890123.40", the '9' at 14 gives 14
  // integer digits plus the '4' of ".40", which is also 15.
  const Case cases[] = {
      {.what = "the fifteenth digit",
       .field = whole17, .text = "   12345678901234", .start = 17, .finish = 17,
       .key = Char('5'),
       .stored = "  123456789012345", .caret = 17},
      {.what = "a sixteenth digit at the end",
       .field = whole17, .text = "  123456789012345", .start = 17, .finish = 17,
       .key = Char('6'),
       .stored = "  123456789012345", .caret = 17, .beeps = 1},
      {.what = "a sixteenth digit in front",
       .field = whole17, .text = "  123456789012345", .start = 2, .finish = 2,
       .key = Char('9'),
       .stored = "  123456789012345", .caret = 2, .beeps = 1},
      {.what = "zeros count in the whole part",
       .field = whole17, .text = "  100000000000000", .start = 17, .finish = 17,
       .key = Char('0'),
       .stored = "  100000000000000", .caret = 17, .beeps = 1},
      {.what = "a decimal that makes the sixteenth digit",
       .field = frac, .text = "12345678901234.50", .start = 15, .finish = 15,
       .key = Char('7'),
       .stored = "12345678901234.50", .caret = 15, .beeps = 1},
      {.what = "a decimal that keeps fifteen (the last falls off)",
       .field = frac, .text = "12345678901234.50", .start = 16, .finish = 16,
       .key = Char('0'),
       .stored = "12345678901234.50", .caret = 17},
      {.what = "trailing zeros of the fraction do not count",
       .field = frac, .text = " 1234567890123.40", .start = 14, .finish = 14,
       .key = Char('9'),
       .stored = "12345678901239.40", .caret = 14},
  };
  for (const Case& c : cases) Check(c);

  // Twenty digits are typed at the end of a zero. The first 15 are kept and each of the last 5
  // beeps, so the text is right-aligned behind 5 blanks.
  const Field whole20 = Picture("99999999999999999999");
  State s;
  s.text = whole20.fieldSpec.Transform(rt::Value(0));
  s.start = s.finish = 20;
  Typed t = TypeKeys(whole20, s, "12345678901234567890");
  EXPECT_EQ(t.state.text, "     123456789012345");
  EXPECT_EQ(t.beeps, 5);
  EXPECT_DOUBLE_EQ(whole20.fieldSpec.Val(t.state.text).AsNumber(), 123456789012345.0);
}

// "(1,234.5)" with 1 becomes "1,234.50" and clears the waiting minus. "0.00" with -1 keeps it. The
// following "12" with -1 and the minus still set is shown as "  -12.00".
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
  // The time's five characters "1:234" are read as the digits 1234 and placed as "12:34".
  EXPECT_EQ(qx::numkeys::SetField(t, "1:234", -1, minus), "12:34");
}

}  // namespace
