// The bitmap button's latch and the picker-button placement, without windows.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "controls/buttons/latch.h"
#include "controls/buttons/placement.h"
#include "rt/codepage.h"

namespace {

using qx::buttons::Latch;
using qx::buttons::Picker;

TEST(BitmapButtonLatch, PressAndReleaseSequences) {
  struct Case {
    const char* what;
    bool twoState;
    const char* states;  // "1" pushed, "0" released, one per BM_SETSTATE
    const char* down;    // the look after each: "d" down, "u" up
  } cases[] = {
      {"plain: the look follows the state", false, "1010", "dudu"},
      {"plain: repeated states", false, "1100", "dduu"},
      {"latch: the first click stays down", true, "10", "dd"},
      {"latch: the second press keeps it down, its release lets it up", true, "1010", "dddu"},
      {"latch: a release without a press", true, "0", "u"},
      {"latch: two clicks and a third press", true, "10101", "dddud"},
  };
  for (const Case& c : cases) {
    Latch l;
    l.twoState = c.twoState;
    std::string got;
    for (const char* s = c.states; *s; ++s) {
      l.SetState(*s == '1');
      got += l.down ? 'd' : 'u';
    }
    EXPECT_EQ(got, c.down) << c.what;
  }
}

TEST(PickerButtonPlacement, RightEndOfTheEdit) {
  struct Case {
    Picker picker;
    gui::Point buttonOrigin;
    gui::Dimension buttonSize;
    int editWidth;
    const char* up;
  } cases[] = {
      // An edit 100 wide and 20 high at (10, 50), Y counted upwards.
      {Picker::Calc, {82, 49}, {30, 21}, 70, "CALCUP"},
      {Picker::Search, {82, 49}, {30, 21}, 70, "IBM_MAGNIFUP"},
      {Picker::Date, {84, 49}, {26, 21}, 75, "IBM_CALUP"},
      {Picker::File, {88, 49}, {22, 21}, 79, "IBM_FOLDUP"},
  };
  for (const Case& c : cases) {
    auto p = qx::buttons::Place(c.picker, {10, 50}, {100, 20});
    EXPECT_EQ(p.buttonOrigin, c.buttonOrigin) << c.up;
    EXPECT_EQ(p.buttonSize, c.buttonSize) << c.up;
    EXPECT_EQ(p.editWidth, c.editWidth) << c.up;
  }
}

// Each picker's two looks are pictures that the library holds, and not the same one.
TEST(PickerButtonPlacement, TheBitmapsAreTheLibrarys) {
  const HMODULE library = LoadLibraryW(L"QUARNEX.dll");
  ASSERT_TRUE(library);
  for (Picker p : {Picker::Calc, Picker::Search, Picker::Date, Picker::File}) {
    const qx::buttons::PickerRow& row = qx::buttons::RowOf(p);
    EXPECT_STRNE(row.bitmapUp, row.bitmapDown);
    for (const char* name : {row.bitmapUp, row.bitmapDown}) {
      HBITMAP b = LoadBitmapW(library, rt::ToWide(name).c_str());
      EXPECT_TRUE(b) << name;
      if (b) DeleteObject(b);
    }
  }
  FreeLibrary(library);
}

}  // namespace
