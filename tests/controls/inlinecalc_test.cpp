// The in-place calculator without a window: typed characters and Enter over a field text
// formatted by its picture, the Enter policy, and the caller's number settings kept.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/calc/inlinecalc.h"
#include "controls/numeric/numkeys.h"
#include "rt/settings.h"

namespace {

// A field "999.99": characters the edit would insert go to the end of the text (or replace
// it when selected); "=" results are formatted by the field's rules.
class Field : public qx::calc::InlineModel {
 public:
  std::string text = "  0.00";
  bool selected = false;
  int beeps = 0;
  int changed = 0;
  std::vector<int> carets;
  qx::numkeys::Field field;

  Field() {
    field.fieldSpec = gui::FieldSpec('N', 6, 2, "999.99");
    field.width = 6;
  }
  std::string Text() const override { return text; }
  void SetText(const std::string& t) override { text = t; }
  std::string FormatForField(const std::string& t) override {
    bool minus = false;
    return qx::numkeys::SetField(field, t, 1, minus);
  }
  void SetValueZero() override { text = "  0.00"; }
  void MarkChanged() override { ++changed; }
  void PlaceCaretLater(int p) override { carets.push_back(p); }
  void Beep() override { ++beeps; }

  // The field's separators are the run time's now; the picture's width is the field's.
  void Picture(const std::string& picture) {
    field.fieldSpec = gui::FieldSpec('N', 0, 2, picture);
    field.width = static_cast<int>(picture.size());
    field.dec = rt::GetDecimalSep();
    field.thou = rt::GetThousandSep();
    field.stripChars = std::string(1, field.thou) + "()$ ";
    text = FormatForField("0");
  }

  // Characters typed; "\n" is Enter, whose "moved on" is recorded as ">" in the answer. The
  // operations without a key: "S" root, "I" 1/x, "P" percent.
  std::string Type(const std::string& keys) {
    std::string moves;
    for (char c : keys) {
      if (c == '\n') {
        if (!Enter()) moves += '>';
        continue;
      }
      if (c == 'S' || c == 'I' || c == 'P') {
        DoOperation(c == 'P' ? "%" : std::string(1, c));
        continue;
      }
      if (Char(c, selected) == CharAction::Insert) {
        if (selected) text.clear();
        if (c == '\b') {
          if (!text.empty()) text.pop_back();
        } else {
          text += c;
        }
      }
      selected = false;
    }
    return moves;
  }
};

class Inline : public ::testing::Test {
 protected:
  void SetUp() override { rt::ResetSettings(); }
  void TearDown() override { rt::ResetSettings(); }
};

TEST_F(Inline, KeysAndEnterInAField) {
  struct Case {
    const char* what;
    const char* keys;
    const char* text;
    const char* moves;  // one ">" per Enter that moved on
  } cases[] = {
      {"a sum and Enter", "2+3\n", "  5.00", ""},
      {"a second Enter moves on", "2+3\n\n", "  5.00", ">"},
      {"a number alone and Enter", "150\n", "150.00", ""},
      {"typed = shows, further = repeat", "2+3=", "  5.00", ""},
      {"= once more", "2+3==", "  7.00", ""},
      {"= and = again", "2+3===", " 14.00", ""},
      {"Enter after a typed =", "2+3=\n", "  7.00", ""},
      {"minus is an operator", "9-4\n", "  5.00", ""},
      {"a chain", "2+3*4\n", " 20.00", ""},
      {"power", "2^5\n", " 32.00", ""},
      {"percent, letters and comma ignored", "2%a,+3\n", "  5.00", ""},
      {"++ shows the first operand again", "7++", "  7.00", ""},
      {"C clears", "5+5C", "  0.00", ""},
      {"Enter with no input moves on", "\n", "  0.00", ">"},
  };
  for (const Case& c : cases) {
    Field f;
    f.FocusGained(false);
    f.lKeepText = false;  // the field's text is replaced by the first digit
    EXPECT_EQ(f.Type(c.keys), c.moves) << c.what;
    EXPECT_EQ(f.text, c.text) << c.what;
    f.FocusLost();
  }
}

TEST_F(Inline, ResultsMarkTheValueAndPutTheCaretBeforeTheSeparator) {
  Field f;
  f.FocusGained(true);
  f.Type("2+3\n");
  EXPECT_EQ(f.changed, 1);
  ASSERT_FALSE(f.carets.empty());
  EXPECT_EQ(f.carets.back(), 3) << "before the point of \"  5.00\"";
  EXPECT_TRUE(f.lEnterDone);
  // Digits do not place the caret; "C" does (end of a text without a point).
  const size_t n = f.carets.size();
  f.Type("7");
  EXPECT_EQ(f.carets.size(), n);
}

TEST_F(Inline, OperandsOutliveAFocusChange) {
  Field f;
  f.FocusGained(true);
  f.Type("2+3\n");
  EXPECT_EQ(f.text, "  5.00");
  f.FocusLost();
  f.FocusGained(true);  // everything selected on focus: the next digit starts a new number
  f.Type("150\n");
  EXPECT_EQ(f.text, "152.00") << "2 + 150: the first operand and \"+\" still apply";
}

TEST_F(Inline, AResultTooWideForTheFieldBeepsAndChangesNothing) {
  Field f;
  f.FocusGained(true);
  f.Type("999*9");
  const std::string before = f.text;
  EXPECT_EQ(f.Type("\n"), "");
  EXPECT_EQ(f.beeps, 1);
  EXPECT_EQ(f.text, before) << "never stars";
  EXPECT_EQ(f.changed, 0);
  // The calculator is in its error state; the next digit starts again.
  f.Type("4");
  EXPECT_EQ(f.text, "4");
  EXPECT_FALSE(f.lCalcError);
}

TEST_F(Inline, EveryResultIsFormattedByTheFieldOrRefusedWhenTooWide) {
  struct Case {
    const char* keys;
    const char* text;
    int beeps;
  } cases[] = {
      {"4S", "  2.00", 0},     {"2S", "  1.41", 0},       {"4I", "  0.25", 0},
      {"2+3*", "  5.00", 0},   {"200+10P", "220.00", 0},  {"2+3=", "  5.00", 0},
      {"999*9*", "9", 1},      {"999+1P", "1", 1},        {"0.001I", "0.001", 1},
      {"999*9=", "9", 1},
  };
  for (const Case& c : cases) {
    Field f;
    f.FocusGained(false);
    f.lKeepText = false;
    f.Type(c.keys);
    EXPECT_EQ(f.text, c.text) << c.keys;
    EXPECT_EQ(f.beeps, c.beeps) << c.keys;
    EXPECT_EQ(f.lCalcError, c.beeps > 0) << c.keys;
    if (c.beeps > 0) {
      f.Type("4");
      EXPECT_EQ(f.text, "4") << c.keys << ": the next digit starts again";
    }
  }
  // The calculator's own error is still written as it is.
  Field e;
  e.FocusGained(false);
  e.lKeepText = false;
  e.Type("0I");
  EXPECT_EQ(e.text, "Error");
  EXPECT_EQ(e.beeps, 0);
}

TEST_F(Inline, ResultsKeepTheirValueUnderEverySeparatorPair) {
  struct Pair {
    char dec, thou;
    const char* quarter;   // 21 / 4
    const char* thousand;  // 2469 / 2
  } pairs[] = {
      {'.', ',', "    5.25", "1,234.50"}, {',', '.', "    5,25", "1.234,50"},
      {',', ' ', "    5,25", "1 234,50"}, {'.', ' ', "    5.25", "1 234.50"},
      {'.', '\'', "    5.25", "1'234.50"},
  };
  for (const Pair& p : pairs) {
    rt::SetDecimalSep(p.dec);
    rt::SetThousandSep(p.thou);
    Field f;
    f.Picture("9,999.99");
    f.FocusGained(false);
    f.lKeepText = false;
    f.Type("21/4\n");
    EXPECT_EQ(f.text, p.quarter) << p.dec << p.thou;
    f.lKeepText = false;
    f.Type("2469/2=");
    EXPECT_EQ(f.text, p.thousand) << p.dec << p.thou;
    // A repeated "=" reads the result back from the field: 2469 / 1234.5.
    f.Type("=");
    EXPECT_EQ(f.text, std::string("    2") + p.dec + "00") << p.dec << p.thou;
  }
}

TEST_F(Inline, AFieldTextBeyondTheDisplayIsAnError) {
  Field f;
  f.FocusGained(false);
  EXPECT_EQ(f.StringToFloat(std::string(401, '9')), 0);
  EXPECT_TRUE(f.lCalcError);
  Field g;
  g.FocusGained(false);
  EXPECT_EQ(g.StringToFloat("1,234,567,890,123,456.00"), 0) << "16 integer digits";
  EXPECT_TRUE(g.lCalcError);
  Field h;
  h.FocusGained(false);
  EXPECT_EQ(h.StringToFloat("999,999,999,999,999.00"), 999999999999999.0);
  EXPECT_FALSE(h.lCalcError);
}

TEST_F(Inline, DivisionByZeroShowsZeroAndRefusesUntilANewNumber) {
  Field f;
  f.FocusGained(true);
  f.Type("7/0\n");
  EXPECT_EQ(f.text, "  0.00");
  EXPECT_TRUE(f.lCalcError);
  EXPECT_EQ(f.Type("+\n"), ">") << "refused; the Enter moves on";
  f.selected = true;
  f.Type("5");
  EXPECT_FALSE(f.lCalcError) << "a digit over a selection starts again";
}

TEST_F(Inline, TheCallersSettingsAreOffOnlyWhileTheFieldHasTheFocus) {
  rt::SetFixed(true);
  rt::SetScience(true);
  rt::SetDecimals(4);
  Field f;
  f.initcalc();
  EXPECT_TRUE(rt::GetFixed()) << "construction changes nothing";
  f.FocusGained(false);
  EXPECT_FALSE(rt::GetFixed());
  EXPECT_FALSE(rt::GetScience());
  EXPECT_TRUE(f.lOldFixed);
  f.Type("1/3\n");
  f.FocusLost();
  EXPECT_TRUE(rt::GetFixed());
  EXPECT_TRUE(rt::GetScience());
  EXPECT_EQ(rt::GetDecimals(), 4);
  // "C" does not touch them either.
  f.Type("C");
  EXPECT_TRUE(rt::GetFixed());
}

}  // namespace
