// The in-place calculator on a real edit in a dialog: characters and Enter as the user types
// them, the field's own numeric engine inserting the digits, the focus moving on at the
// second Enter, and the caller's number settings given back when the focus leaves.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gui/gui.h"
#include "qx_edits.h"
#include "qx_window.h"
#include "quarnex/calcsle.h"
#include "quarnex/inlinecalcsle.h"
#include "quarnex/pickerseams.h"
#include "rt/settings.h"

namespace {

using std::make_shared;
using qxtest::Pump;

// Beeps counted instead of sounded.
class CountingCalcSLE : public CalcSLE {
 public:
  int beeps = 0;
  void InvalidAction() override { ++beeps; }
};

class InlineCalc : public qxtest::EditDialogTest<> {
 protected:
  void SetUp() override {
    EditDialogTest::SetUp();
    e = Edit<pbinlineCalcSLE>();
    e->SetFieldSpec(gui::FieldSpec('N', 0, 2, "999.99"));
    e->SetFocusSelect(0);
    e->SetValue(rt::Value(0));
    Pump();
  }
  void Focus() {
    SetFocus(GetDlgItem(d->Handle(), 110));
    Pump();
    e->SetFocus();
    Pump();
  }
  void Type(const std::string& keys) {
    for (char c : keys) {
      if (c == '\n')
        qxtest::PressEnter(e->Handle());
      else
        qxtest::TypeText(e->Handle(), std::string(1, c));
    }
  }
  bool Focused() const { return GetFocus() == e->Handle(); }
  std::shared_ptr<pbinlineCalcSLE> e;
};

TEST_F(InlineCalc, ASumAndEnterStayThenASecondEnterMovesOn) {
  Focus();
  Type("2+3\n");
  EXPECT_EQ(e->CurrentText(), "  5.00");
  EXPECT_TRUE(Focused()) << "the first Enter computes";
  EXPECT_TRUE(e->ValueChanged());
  EXPECT_EQ(e->Value().AsNumber(), 5);
  EXPECT_EQ(e->GetSelection(), (gui::Selection{3, 3})) << "caret before the separator";
  Type("\n");
  EXPECT_FALSE(Focused()) << "the second Enter moves on";
}

TEST_F(InlineCalc, RepeatedEqualsAndOperandsKeptOverAFocusChange) {
  Focus();
  Type("2+3=");
  EXPECT_EQ(e->CurrentText(), "  5.00");
  Type("=");
  EXPECT_EQ(e->CurrentText(), "  7.00");
  Type("=");
  EXPECT_EQ(e->CurrentText(), " 14.00");

  Focus();  // everything selected: the first digit starts a new number
  Type("C2+3\n");
  EXPECT_EQ(e->CurrentText(), "  5.00");
  Focus();
  Type("150\n");
  EXPECT_EQ(e->CurrentText(), "152.00") << "2 + 150";
  EXPECT_TRUE(Focused());
}

TEST_F(InlineCalc, ACalculationOnlyWhileNumericAndWritable) {
  // Read-only: nothing typed changes it, and Enter computes nothing.
  e->SetReadOnly(true);
  EXPECT_FALSE(IsWindowEnabled(e->pb()->Handle())) << "its button is disabled";
  Focus();
  Type("2+3\n");
  EXPECT_EQ(e->CurrentText(), "  0.00");
  EXPECT_FALSE(e->CalcInput());
  // A text field: "+" is a character like any other, Enter moves on.
  e->SetReadOnly(false);
  e->SetFieldSpec(gui::FieldSpec('C'));
  e->SetTextValue("");
  Focus();
  Type("2+3\n");
  EXPECT_EQ(e->CurrentText(), "2+3");
  EXPECT_FALSE(Focused());
}

TEST_F(InlineCalc, TheCallersSettingsAreBackWhenTheFocusLeaves) {
  rt::SetFixed(true);
  rt::SetScience(true);
  rt::SetDecimals(3);
  Focus();
  EXPECT_FALSE(rt::GetFixed());
  Type("1/3\n");
  EXPECT_EQ(e->CurrentText(), "  0.33");
  Type("\n");
  EXPECT_TRUE(rt::GetFixed());
  EXPECT_TRUE(rt::GetScience());
  EXPECT_EQ(rt::GetDecimals(), 3);
}

TEST_F(InlineCalc, ControlCharactersDoNotStartANewNumber) {
  Focus();
  Type("2+");
  ASSERT_EQ(e->CurrentText(), "  2.00");
  for (WPARAM c : {WPARAM(1), WPARAM(VK_TAB), WPARAM(VK_ESCAPE)}) {
    e->Send(WM_CHAR, c, 0);
    EXPECT_EQ(e->CurrentText(), "  2.00") << c;
  }
  {
    qxtest::HeldKeys ctrl({VK_CONTROL});
    for (WPARAM c : {WPARAM(3), WPARAM(0x16), WPARAM(0x18), WPARAM(0x1A)}) {
      e->Send(WM_CHAR, c, 0);
      EXPECT_EQ(e->CurrentText(), "  2.00") << c;
    }
  }
  // The operator still waits for its operand, and the next digit starts it.
  Type("3");
  EXPECT_EQ(e->CurrentText(), "  3.00");
  Type("\n");
  EXPECT_EQ(e->CurrentText(), "  5.00");
}

// A result always carries "."; the field takes it in its own separators.
TEST_F(InlineCalc, ResultsKeepTheirValueUnderEverySeparatorPair) {
  struct Pair {
    char dec, thou;
  } pairs[] = {{'.', ','}, {',', '.'}, {',', ' '}, {'.', ' '}, {'.', '\''}};
  int id = 400;
  for (const Pair& p : pairs) {
    rt::SetDecimalSep(p.dec);
    rt::SetThousandSep(p.thou);
    const std::string sep(1, p.dec), thou(1, p.thou);

    // The pop-up's result through a double-click.
    qxtest::CalcScript calc;
    auto c = make_shared<CountingCalcSLE>();
    ASSERT_TRUE(c->Init(d.get(), id++, gui::Point{10, 30}, gui::Dimension{100, 20}));
    c->SetFieldSpec(gui::FieldSpec('N', 0, 2, "9,999.99"));
    c->SetValue(rt::Value(12.5));
    calc.answer = "5.25";
    c->Send(WM_LBUTTONDBLCLK, 0, 0);
    EXPECT_EQ(c->CurrentText(), "    5" + sep + "25") << p.dec << p.thou;
    EXPECT_DOUBLE_EQ(c->Value().AsNumber(), 5.25) << p.dec << p.thou;
    calc.answer = "1234.5";
    c->Send(WM_LBUTTONDBLCLK, 0, 0);
    EXPECT_EQ(c->CurrentText(), "1" + thou + "234" + sep + "50") << p.dec << p.thou;
    EXPECT_DOUBLE_EQ(c->Value().AsNumber(), 1234.5) << p.dec << p.thou;
    EXPECT_EQ(calc.starts.size(), 2u);
    EXPECT_EQ(c->beeps, 0) << p.dec << p.thou;
    c->Destroy();

    // The in-place "=".
    auto i = make_shared<inlineCalcSLE>();
    ASSERT_TRUE(i->Init(d.get(), id++, gui::Point{10, 30}, gui::Dimension{100, 20}));
    i->SetFieldSpec(gui::FieldSpec('N', 0, 2, "9,999.99"));
    i->SetFocusSelect(0);
    i->SetValue(rt::Value(0));
    SetFocus(GetDlgItem(d->Handle(), 110));
    Pump();
    i->SetFocus();
    Pump();
    for (char ch : std::string("2.5+2.75"))
      qxtest::TypeText(i->Handle(), std::string(1, ch));
    qxtest::PressEnter(i->Handle());
    EXPECT_EQ(i->CurrentText(), "    5" + sep + "25") << p.dec << p.thou;
    EXPECT_DOUBLE_EQ(i->Value().AsNumber(), 5.25) << p.dec << p.thou;
    i->Destroy();
  }
}

// Without a picture the field has its FieldSpec's width: the operand typed after an
// operator into the emptied text is kept, under every pair of separators.
TEST_F(InlineCalc, WithoutAPictureTheOperandAfterAnOperatorIsKept) {
  struct Pair {
    char dec, thou;
  } pairs[] = {{'.', ','}, {',', '.'}, {',', ' '}};
  struct Row {
    const char* keys;
    const char* shown;  // with "." for the decimal separator in effect
    double value;
  } rows[] = {
      {"2+3\n", "      5.00", 5},
      {"2.5*2\n", "      5.00", 5},
      {"10/4\n", "      2.50", 2.5},
      {"12.5-0.25\n", "     12.25", 12.25},
  };
  for (const Pair& p : pairs) {
    rt::SetDecimalSep(p.dec);
    rt::SetThousandSep(p.thou);
    e->SetFieldSpec(gui::FieldSpec('N', 10, 2));
    for (const Row& r : rows) {
      e->SetValue(rt::Value(0));
      Focus();
      Type("C");
      Type(r.keys);
      std::string shown = r.shown;
      for (char& c : shown)
        if (c == '.') c = p.dec;
      EXPECT_EQ(e->CurrentText(), shown) << r.keys << " under " << p.dec << p.thou;
      EXPECT_DOUBLE_EQ(e->Value().AsNumber(), r.value) << r.keys << " under " << p.dec << p.thou;
    }
  }
}

TEST_F(InlineCalc, TheCalculatorStartsAtAWideNumberWrittenOut) {
  qxtest::CalcScript calc;
  auto c = make_shared<CountingCalcSLE>();
  ASSERT_TRUE(c->Init(d.get(), 400, gui::Point{10, 30}, gui::Dimension{140, 20}));
  c->SetFieldSpec(gui::FieldSpec('N', 0, 2, "99999999999.99"));
  for (double v : {20000000000.0, 12345678901.5, -1000000000.0}) {
    c->SetValue(rt::Value(v));
    c->Send(WM_LBUTTONDBLCLK, 0, 0);
  }
  ASSERT_EQ(calc.starts.size(), 3u);
  EXPECT_EQ(calc.starts[0], "20000000000");
  EXPECT_EQ(calc.starts[1], "12345678901.5");
  EXPECT_EQ(calc.starts[2], "-1000000000");
  EXPECT_EQ(c->CurrentText(), "-1000000000.00") << "no result, no change";
}

// A client's PostInit runs after rightSle's settings and before the subclass's own: it still
// sees rightSle's method and no picker button, whichever Init form made the edit.
class ClientPbCalc : public pbCalcSlE {
 public:
  std::vector<std::string> seen;
  void PostInit() {
    seen.push_back(std::string(SYMMETHOD.Name()) + (pb() ? " button" : " no button"));
  }

 protected:
  const gui::MethodTable* Methods() const override {
    static const gui::MethodTable t(pbCalcSlE::Methods(),
                                    {gui::Method("PostInit", &ClientPbCalc::PostInit)});
    return &t;
  }
};

TEST(CalcEditInit, TheClientsPostInitComesBeforeTheSubclassesStep) {
  auto d = make_shared<qxtest::EditDialog>();
  ASSERT_TRUE(d->Build());
  auto bound = make_shared<ClientPbCalc>();
  auto made = make_shared<ClientPbCalc>();
  ASSERT_TRUE(bound->Init(d.get(), 109));
  ASSERT_TRUE(made->Init(d.get(), 400, gui::Point{10, 30}, gui::Dimension{140, 20}));
  for (const auto* e : {bound.get(), made.get()}) {
    EXPECT_EQ(e->seen, std::vector<std::string>{"SHOWCALENDAR no button"});
    EXPECT_EQ(e->SYMMETHOD, rt::Symbol("ShowCalc"));
    EXPECT_NE(e->pb(), nullptr);
  }
  d->Destroy();
}

}  // namespace
