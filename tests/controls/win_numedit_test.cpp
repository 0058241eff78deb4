// The keystroke engine inside the real edit: keys sent to a numeric rightSle in a dialog.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "gui/gui.h"
#include "qx_window.h"
#include "quarnex/rightsle.h"
#include "rt/seams.h"
#include "rt/settings.h"

namespace {

using std::make_shared;

class NumDialog : public gui::DialogWindow {
 public:
  std::shared_ptr<rightSle> sle = make_shared<rightSle>();
  bool Build() {
    return Init(HWND(nullptr), gui::ThisModule(), "SLEDIALOG", false) && sle->Init(this, 109);
  }
};

// The Insert toggle on: the engine inserts; off: it overwrites.
rt::seams::KeyStateHook InsertToggle(bool on) {
  return [on](int vk) -> short { return vk == VK_INSERT && on ? 1 : 0; };
}

class NumEdit : public ::testing::Test {
 protected:
  void SetUp() override {
    rt::ResetSettings();
    ASSERT_TRUE(d->Build());
    d->Show();
    e.SetFieldSpec(gui::FieldSpec('N', 6, 2, "999.99"));
    e.SetValue(rt::Value(0.0));
    e.SetFocus();
  }
  void TearDown() override {
    d->Destroy();
    rt::ResetSettings();
  }
  void Type(const std::string& keys) {
    for (char c : keys) e.Send(WM_CHAR, static_cast<unsigned char>(c), 1);
  }
  // A key-down as the message loop delivers it; the edit's own handling included.
  void Down(int vk) { e.Send(WM_KEYDOWN, vk, 1); }
  std::shared_ptr<NumDialog> d = make_shared<NumDialog>();
  rightSle& e = *d->sle;
  rt::Seam<rt::seams::KeyStateHook>::Scope insert{rt::seams::KeyStateSeam(), InsertToggle(true)};
};

TEST_F(NumEdit, ATypedNumberReadsBackAsAValue) {
  e.SetSelection({0, 0});
  Type("12.5");
  EXPECT_EQ(e.CurrentText(), " 12.50");
  rt::Value v = e.Value();
  ASSERT_TRUE(v.IsNumber());
  EXPECT_DOUBLE_EQ(v.AsNumber(), 12.5);
  Type("-");
  EXPECT_DOUBLE_EQ(e.Value().AsNumber(), -12.5) << "the value follows the text at once";
}

TEST_F(NumEdit, LeftAndRightMoveTheCaretOnce) {
  e.SetValue(rt::Value(12.34));
  e.SetSelection({4, 4});  // right after the separator
  Down(VK_LEFT);
  EXPECT_EQ(e.GetSelection(), (gui::Selection{3, 3}));
  Down(VK_LEFT);
  EXPECT_EQ(e.GetSelection(), (gui::Selection{2, 2}));
  Down(VK_RIGHT);
  EXPECT_EQ(e.GetSelection(), (gui::Selection{3, 3}));
  // A selection collapses to its end through the edit's own move.
  e.SetSelection({1, 3});
  Down(VK_RIGHT);
  EXPECT_EQ(e.GetSelection(), (gui::Selection{3, 3}));
  EXPECT_EQ(e.CurrentText(), " 12.34");
}

TEST_F(NumEdit, ACommaSeparatorKeepsTheFraction) {
  rt::SetDecimalSep(',');
  rt::SetThousandSep('.');
  auto other = make_shared<rightSle>();
  ASSERT_TRUE(other->Init(d.get(), 300, gui::Point{10, 10}, gui::Dimension{80, 20}));
  other->SetFieldSpec(gui::FieldSpec('N', 6, 2, "999.99"));
  other->SetValue(rt::Value(12.34));
  EXPECT_EQ(other->CurrentText(), " 12,34");
  other->SetSelection({3, 3});
  other->Send(WM_CHAR, '5', 1);
  EXPECT_EQ(other->CurrentText(), "125,34");
  EXPECT_DOUBLE_EQ(other->Value().AsNumber(), 125.34);
}

// Tab puts the caret at the start of an empty time (focus mode 2); the digits typed there
// all stay, in order, inserting or overwriting.
TEST_F(NumEdit, AnEmptyTimeEnteredByTabKeepsEveryTypedDigit) {
  e.SetFieldSpec(gui::FieldSpec('C', 0, 0, "99:99"));
  for (bool inserting : {true, false}) {
    auto toggle = rt::seams::KeyStateSeam().Install(InsertToggle(inserting));
    e.SetValue(rt::Value(std::string()));
    ASSERT_EQ(e.CurrentText(), "  :  ");
    SetFocus(GetDlgItem(d->Handle(), 110));
    qxtest::Pump();
    e.SetFocus();
    qxtest::Pump();
    ASSERT_EQ(e.GetSelection(), (gui::Selection{0, 0}));
    Type("1230");
    EXPECT_EQ(e.CurrentText(), "12:30") << (inserting ? "inserting" : "overwriting");
    EXPECT_EQ(e.GetSelection(), (gui::Selection{5, 5}));
  }
}

TEST_F(NumEdit, OverwriteFollowsTheInsertToggle) {
  e.SetValue(rt::Value(12.34));
  e.SetSelection({2, 2});
  {
    auto off = rt::seams::KeyStateSeam().Install(InsertToggle(false));
    Type("9");
  }
  EXPECT_EQ(e.CurrentText(), " 19.34");
  EXPECT_EQ(e.GetSelection(), (gui::Selection{3, 3}));
  e.SetSelection({2, 2});
  Type("7");
  EXPECT_EQ(e.CurrentText(), "179.34");
}

}  // namespace
