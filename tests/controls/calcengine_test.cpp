// The calculator engine and the pop-up's buttons without the dialog: key sequences give the
// display, the memory line and the run time's decimals.
#include <gtest/gtest.h>

#include <string>

#include "controls/calc/calcengine.h"
#include "rt/settings.h"

namespace {

// The pop-up's display and memory line as plain texts. Like a multi-line edit, the display
// tells nothing of the texts the calculator sets.
class Model : public qx::calc::PopUpModel {
 public:
  // The display as the engine last set it, or as a test assigns it to act as a client.
  std::string display;
  // The line starts non-empty, so the tests can see whether a key rewrote it or emptied it.
  std::string memory = "Memory Contents";
  int refocus = 0;

  std::string Text() const override { return display; }
  void SetText(const std::string& t) override { display = t; }
  std::string MemoryText() const override { return memory; }
  void SetMemoryText(const std::string& t) override { memory = t; }
  void Refocus() override { ++refocus; }

  // One key per character: digits and "." are buttons, "C" clears, "E" clear entry, "~" +/-,
  // "S" root, "I" 1/x, "P" M+, "M" M-, "X" Mx, "R" MR, "Z" MC, any other is an operation code.
  Model& Keys(const std::string& keys) {
    for (char k : keys) {
      if (k >= '0' && k <= '9') Digit(k);
      else if (k == '.') BDot();
      else if (k == 'C') BClear();
      else if (k == 'E') BClearEntry();
      else if (k == '~') BPlusMinus();
      else if (k == 'P') BMemPlus();
      else if (k == 'M') BMemMinus();
      else if (k == 'X') BMemTimes();
      else if (k == 'R') BMemRecall();
      else if (k == 'Z') BMemClear();
      else DoOperation(std::string(1, k));
    }
    return *this;
  }
};

class Calc : public ::testing::Test {
 protected:
  // Settings are reset before and after each test because the engine changes the run time's
  // decimals, fixed and science settings while it is open.
  void SetUp() override { rt::ResetSettings(); }
  void TearDown() override { rt::ResetSettings(); }
  // Each sequence gets a fresh model opened with an empty value, so no state carries from one case
  // to the next. The answer is the display after the last key.
  std::string Run(const std::string& keys) {
    Model m;
    m.Open(rt::Value());
    return m.Keys(keys).display;
  }
};

struct Case {
  const char* keys;
  const char* display;
};

TEST_F(Calc, ChainsAndRepeatedEquals) {
  // A second operator completes the pending operation. Repeated "=" applies the operation again
  // with the first operand: 2+3 gives 5, then 7, then 9, and 2*3 gives 6, then 12. "E" clears only
  // the entry, so 2+3E4= is 2+4=6.
  const Case cases[] = {
      {"C2+3=", "5."},          {"C2+3==", "7."},        {"C2+3===", "9."},
      {"C2+3*4=", "20."},       {"C2+3+", "5."},         {"C10-4-1=", "5."},
      {"C6/4=", "1.5"},         {"C2^10=", "1024."},     {"C2*3==", "12."},
      {"C5=", "5."},            {"C2+3E4=", "6."},       {"C.1+.2=", "0.3"},
  };
  for (const Case& c : cases) EXPECT_EQ(Run(c.keys), c.display) << c.keys;
}

TEST_F(Calc, PercentRootAndInverse) {
  const Case cases[] = {
      {"C200+10%", "220."}, {"C200%10=", "20."}, {"C200-10%", "180."},
      {"C9S", "3."},        {"C4I", "0.25"},     {"C2+9S=", "5."},
  };
  for (const Case& c : cases) EXPECT_EQ(Run(c.keys), c.display) << c.keys;
}

TEST_F(Calc, ErrorsAndRecovery) {
  // Division by 0, 1/0, a result past 15 integer digits, a negative root and a fractional power of
  // a negative all show Error. After that an operator is refused, while a digit starts a new
  // entry: 7/0= followed by 5+2= gives 7.
  const Case cases[] = {
      {"C7/0=", "Error"},
      {"C7/0=+", "Error"},  // refused
      {"C7/0=+5", "5"},     // a digit starts over
      {"C7/0=5+2=", "7."},
      {"C0I", "Error"},
      {"C7/0=C", "0.0"},
      {"C999999999999999+1=", "Error"},
      {"C1~S", "Error"},           // no real root
      {"C8~^.5=", "Error"},        // no real power
      {"C1~S5+1=", "6."},
  };
  for (const Case& c : cases) EXPECT_EQ(Run(c.keys), c.display) << c.keys;

  // While the error lasts nothing reads a number, and "C" typed is refused too.
  Model m;
  m.Open(rt::Value());
  m.Keys("C7/0=");
  EXPECT_TRUE(m.lCalcError);
  // During an error, StringToFloat answers 0 whatever the text is.
  EXPECT_EQ(m.StringToFloat("12"), 0);
  // The operation code "c" is refused, unlike the clear button used in "C7/0=C" above, and the
  // state stays 1.
  m.DoOperation("c");
  EXPECT_TRUE(m.lCalcError);
  EXPECT_EQ(m.nCalcState, 1);
}

TEST_F(Calc, Formatting) {
  // The display keeps at most 18 characters. 1/3 shows 16 decimals, while the negated 2/3 has 15
  // decimals so the sign fits. Whole numbers end with a dot.
  const Case cases[] = {
      {"C1/3=", "0.3333333333333333"},
      {"C0-.5=", "-0.5"},
      {"C999999999999999=", "999999999999999."},
      {"C0-999999999999999=", "-999999999999999."},
      {"C2/3~=", "-0.666666666666667"},  // 18 characters with the sign
      {"C5-5=", "0."},
  };
  for (const Case& c : cases) {
    std::string d = Run(c.keys);
    EXPECT_EQ(d, c.display) << c.keys;
    EXPECT_LE(d.size(), 18u) << c.keys;
  }
  // Each result sets the run time's decimals to the number of decimals it shows: 16 for 1/3, 1 for
  // 1.5 and 0 for 5.
  Run("C1/3=");
  EXPECT_EQ(rt::GetDecimals(), 16);
  Run("C6/4=");
  EXPECT_EQ(rt::GetDecimals(), 1);
  Run("C5=");
  EXPECT_EQ(rt::GetDecimals(), 0);
}

TEST_F(Calc, DisplayTidying) {
  struct Row {
    const char* in;
    const char* out;
    int caret;
    bool refocus;
  } rows[] = {
      {"5..", "5.", 2, false}, {".", "0.", -1, true},  {"00", "0", -1, false},
      {"07", "07", -1, false}, {"0007", "07", -1, false}, {".5.", "5.", -1, false},
      {"1.2.3", "12.3", 2, false}, {"12", "12", -1, false},
  };
  for (const Row& r : rows) {
    // A later dot removes the earlier one, so "1.2.3" becomes "12.3" and ".5." becomes "5.". A run
    // of leading zeros shrinks to one, and a lone dot becomes "0." with a request to refocus.
    qx::calc::Tidied t = qx::calc::TidyDisplay(r.in);
    EXPECT_EQ(t.text, r.out) << r.in;
    EXPECT_EQ(t.caret, r.caret) << r.in;
    EXPECT_EQ(t.refocus, r.refocus) << r.in;
  }
  // Digits typed after opening are added to the shown number.
  Model m;
  // A number passed to Open is shown with a trailing dot, and a digit typed next goes after that
  // dot: "12." and 3 give "12.3".
  m.Open(rt::Value(std::string("12")));
  EXPECT_EQ(m.display, "12.");
  EXPECT_EQ(m.Keys("3").display, "12.3");
}

TEST_F(Calc, TheButtonsOwnTextsAreTidiedToo) {
  // Texts made by the buttons are tidied the same way. After an operator, "." starts a new entry
  // that shows as "0.".
  const Case cases[] = {
      {"C.", "0."}, {"C.C007", "07"}, {"C00", "0"}, {"E.", "0."}, {"C0.5", "0.5"},
      {"C5+.", "0."},
  };
  for (const Case& c : cases) EXPECT_EQ(Run(c.keys), c.display) << c.keys;
}

TEST_F(Calc, ATextThatIsNoNumberIsAnError) {
  // 401 nines exceed the largest double (about 1.8e308), so, like "1e999", they cannot be read as
  // a finite number.
  const std::string nines401(401, '9');
  struct Row {
    std::string text;
    const char* keys;
    const char* display;
  } rows[] = {
      {"nan", "+", "Error"},
      {"-nan", "=", "Error"},
      {"inf", "S", "Error"},
      {nines401, "=", "Error"},
      {"1e999", "=", "Error"},
      {"1e3", "I", "Error"},
      {"12abc", "=", "Error"},
      {"5,25", "=", "Error"},
      {"9999999999999999", "=", "Error"},  // 16 integer digits
      {"1.2.3", "=", "Error"},
      // Numbers, and texts with no digits at all, still read as before.
      {"999999999999999", "=", "999999999999999."},
      {"0000000000000000007", "=", "7."},
      {"  12.  ", "=", "12."},
      {"+5", "=", "5."},
      {"-.", "=", "0."},
      {"", "=", "0."},
      {"   ", "+1=", "1."},
      {"0.00000000000000000000000000001", "=", "0."},
  };
  // Each row sets the display directly and then presses keys. Letters, a comma, two dots, an
  // exponent or more than 15 integer digits give Error. Blanks, a sign, leading zeros and texts
  // without digits read as numbers, or as 0.
  for (const Row& r : rows) {
    Model m;
    m.Open(rt::Value());
    m.Keys("C");
    m.display = r.text;  // as a client sets it
    m.Keys(r.keys);
    EXPECT_EQ(m.display, r.display) << r.text.substr(0, 20) << " " << r.keys;
    // The error flag must agree with the display in every row.
    EXPECT_EQ(m.lCalcError, std::string(r.display) == "Error") << r.text.substr(0, 20);
    if (m.lCalcError) {
      EXPECT_EQ(m.Keys("+").display, "Error") << "refused";
      EXPECT_EQ(m.Keys("5").display, "5") << "a digit starts again";
    }
  }

  Model m;
  // A text passed to Open is checked the same way.
  m.Open(rt::Value(std::string("1e999")));
  EXPECT_EQ(m.display, "Error") << "an opening value";
  Model e;
  e.Open(rt::Value());
  // StringToFloat itself sets the error flag for a bad text and answers 0.
  EXPECT_EQ(e.StringToFloat("nan"), 0);
  EXPECT_TRUE(e.lCalcError);

  // A memory key leaves the memory as it was.
  Model mem;
  mem.Open(rt::Value());
  // Pressing M+ on a display that reads as no number shows Error but keeps the memory value 5 and
  // its line.
  mem.Keys("C5P");
  mem.display = "nan";
  mem.Keys("P");
  EXPECT_EQ(mem.fMemory, 5);
  EXPECT_EQ(mem.memory, "M=          5.");
  EXPECT_EQ(mem.display, "Error");
}

TEST_F(Calc, Memory) {
  Model m;
  m.Open(rt::Value());
  // The memory line is "M=" followed by the number with blanks in front. MR copies that padded
  // text into the display, and arithmetic still reads it: recalled 7, then +1=, gives 8.
  m.Keys("C5P");
  EXPECT_EQ(m.memory, "M=          5.");
  m.Keys("C2PR");
  EXPECT_EQ(m.memory, "M=          7.");
  EXPECT_EQ(m.display, "          7.") << "recalled with its blanks";
  m.Keys("+1=");
  EXPECT_EQ(m.display, "8.");
  // Mx multiplies the memory by the entry, so 7 times 3 gives 21. M- of 21 then leaves 0, which
  // empties the line.
  m.Keys("C3X");
  EXPECT_EQ(m.memory, "M=          21.");
  m.Keys("C21M");
  EXPECT_EQ(m.memory, "") << "a memory of 0 is cleared";
  EXPECT_EQ(m.fMemory, 0);
  m.Keys("C4R");
  EXPECT_EQ(m.display, "4") << "MR with an empty memory changes nothing";

  Model z;
  z.Open(rt::Value());
  z.Keys("CP");
  EXPECT_EQ(z.memory, "") << "M+ of 0 on an empty memory empties the line";

  Model big;
  big.Open(rt::Value());
  // Two M+ of 999999999999999 sum to 16 integer digits, so the memory line shows Error and the
  // error flag is set.
  big.Keys("C999999999999999PP");
  EXPECT_EQ(big.memory, "M=          Error");
  EXPECT_TRUE(big.lCalcError);
}

TEST_F(Calc, SaveExitFinishesAPendingOperation) {
  Model m;
  m.Open(rt::Value());
  // SaveExit completes 2+ as "=" would, with the first operand repeated, so it exports 4. After an
  // error it exports Error.
  m.Keys("C2+");
  m.SaveExit();
  EXPECT_EQ(m.SEXPORT, "4.");
  Model e;
  e.Open(rt::Value());
  e.Keys("C7/0=");
  e.SaveExit();
  EXPECT_EQ(e.SEXPORT, "Error");
}

TEST_F(Calc, OpeningValues) {
  Model m;
  // A blank text opens like an empty value. A number given instead of a text opens as Error with
  // lKeepText set, so typed digits are appended to "Error" until E clears the entry.
  m.Open(rt::Value(std::string("  ")));
  EXPECT_EQ(m.display, "0.0") << "blanks count as empty";
  Model n;
  n.Open(rt::Value(42));
  EXPECT_EQ(n.display, "Error");
  EXPECT_TRUE(n.lCalcError);
  EXPECT_TRUE(n.lKeepText) << "digits are added to the error text";
  n.Keys("5+");
  EXPECT_EQ(n.display, "Error5");
  n.Keys("E5+1=");
  EXPECT_EQ(n.display, "6.");
}

TEST_F(Calc, TheCallersNumberSettingsComeBack) {
  // Open saves the caller's decimals, fixed and science settings, then turns fixed and science
  // off. Closed restores them only once, so a second Closed leaves the later decimals of 5 in
  // place.
  rt::SetDecimals(2);
  rt::SetFixed(true);
  rt::SetScience(true);
  {
    Model m;
    m.Open(rt::Value(std::string("1")));
    EXPECT_FALSE(rt::GetFixed());
    EXPECT_FALSE(rt::GetScience());
    EXPECT_TRUE(m.lOldFixed);
    m.Keys("C1/3=");
    EXPECT_EQ(rt::GetDecimals(), 16) << "while open the display's decimals are in force";
    m.Closed();
    EXPECT_EQ(rt::GetDecimals(), 2);
    EXPECT_TRUE(rt::GetFixed());
    EXPECT_TRUE(rt::GetScience());
    rt::SetDecimals(5);
    m.Closed();
    EXPECT_EQ(rt::GetDecimals(), 5) << "restored once";
  }
}

}  // namespace
