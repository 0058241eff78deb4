// The view's rules without a window: moves, the block, mouse rows, the wheel and the thumb.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "viewer/docview/view_model.h"

namespace {

using qx::viewer::KeyCommand;
using qx::viewer::KeyCommandOf;
using qx::viewer::MoveEffect;
using qx::viewer::ViewModel;

ViewModel View(int64_t lines, int64_t rows, int64_t nzap = 1, int64_t row = 1) {
  ViewModel v;
  v.LenFile = lines;
  v.nMaxRow = rows;
  v.Nzap = nzap;
  v.nRow = row;
  return v;
}

TEST(ViewModel, Moves) {
  struct Case {
    const char* what;
    int64_t lines, rows, nzap, row;
    const char* word;
    int64_t n;
    int64_t expectNzap, expectRow;
    bool repaint;
    int thumb;
  };
  const Case cases[] = {
      {"down within the rows", 100, 25, 1, 1, "DOWN", 1, 1, 2, true, 2},
      {"down past the last row scrolls", 100, 25, 1, 25, "DOWN", 1, 2, 25, true, 26},
      {"page down", 100, 25, 1, 25, "DOWN", 25, 26, 25, true, 50},
      {"ten lines, a page down stops on the last", 10, 25, 1, 1, "DOWN", 25, 1, 10, true, 100},
      {"down from the last line stays", 100, 25, 76, 25, "DOWN", 1, 76, 25, true, 100},
      {"up within the rows", 100, 25, 10, 5, "UP", 1, 10, 4, true, 13},
      {"up at row 1 scrolls", 100, 25, 10, 1, "UP", 1, 9, 1, true, 9},
      {"page up stops at line 1", 100, 25, 3, 4, "UP", 25, 1, 1, true, 1},
      {"up at line 1 stays", 100, 25, 1, 1, "UP", 1, 1, 1, true, 1},
      {"home", 100, 25, 40, 7, "HOME", 0, 1, 1, true, 1},
      {"end shows the last line alone", 100, 25, 3, 7, "END", 0, 100, 1, true, 100},
      {"record", 100, 25, 3, 7, "RECORD", 42, 42, 1, true, 42},
      {"record of the last line", 100, 25, 3, 7, "RECORD", 100, 100, 1, true, 100},
      {"record 0 only moves the cursor", 100, 25, 3, 7, "RECORD", 0, 3, 1, true, 3},
      {"record beyond the end only moves the cursor", 100, 25, 3, 7, "RECORD", 101, 3, 1, true, 3},
      {"another word only sets the thumb", 100, 25, 3, 7, "PGDN", 1, 3, 7, false, 9},
      {"an empty document", 1, 25, 1, 1, "DOWN", 1, 1, 1, true, 100},
  };
  for (const Case& c : cases) {
    ViewModel v = View(c.lines, c.rows, c.nzap, c.row);
    MoveEffect e = v.MoveSay(c.word, c.n);
    EXPECT_EQ(v.Nzap, c.expectNzap) << c.what;
    EXPECT_EQ(v.nRow, c.expectRow) << c.what;
    EXPECT_EQ(e.repaint, c.repaint) << c.what;
    EXPECT_FALSE(e.horizontal) << c.what;
    EXPECT_EQ(e.thumb, c.thumb) << c.what;
  }
}

TEST(ViewModel, LeftAndRightLimits) {
  ViewModel v = View(10, 5);
  v.Indexed(10, 30);  // longest line 30: the extent is 40
  EXPECT_EQ(v.LenBufferSay, 40);
  MoveEffect e = v.MoveSay("LEFT");
  EXPECT_FALSE(e.repaint);  // already at column 1
  EXPECT_FALSE(e.horizontal);
  int64_t stops[] = {9, 17, 25, 33};
  for (int64_t s : stops) {
    e = v.MoveSay("RIGHT");
    EXPECT_TRUE(e.repaint && e.horizontal);
    EXPECT_EQ(v.CurPos, s);
  }
  e = v.MoveSay("RIGHT");  // 33 is not below 40 - 8
  EXPECT_FALSE(e.repaint);
  EXPECT_EQ(v.CurPos, 33);
  v.CurPos = 5;
  e = v.MoveSay("LEFT");
  EXPECT_TRUE(e.horizontal);
  EXPECT_EQ(v.CurPos, 1);
  // Nothing indexed keeps the extent.
  ViewModel empty;
  empty.Indexed(1, 0);
  EXPECT_EQ(empty.LenBufferSay, 250);
}

TEST(ViewModel, BlockSequence) {
  ViewModel v = View(100, 25);
  auto markAt = [&](int64_t line) {
    v.MoveSay("RECORD", line);
    v.SetBlock();
  };
  markAt(12);
  EXPECT_EQ(v.nBL, 12);
  EXPECT_EQ(v.kBL, 0);
  EXPECT_FALSE(v.InBlock(12));  // shown only once both ends are set
  markAt(5);
  EXPECT_EQ(v.nBL, 5);
  EXPECT_EQ(v.kBL, 12);
  EXPECT_TRUE(v.InBlock(5) && v.InBlock(12));
  EXPECT_FALSE(v.InBlock(4) || v.InBlock(13));
  markAt(40);  // a complete block is cleared
  EXPECT_EQ(v.nBL, 0);
  EXPECT_EQ(v.kBL, 0);
  markAt(7);
  markAt(20);
  EXPECT_EQ(v.nBL, 7);
  EXPECT_EQ(v.kBL, 20);
  v.SetBlock();  // clears
  markAt(7);
  markAt(7);  // a second mark on the first line clears it
  EXPECT_EQ(v.nBL, 0);
  EXPECT_EQ(v.kBL, 0);
}

TEST(ViewModel, MouseRows) {
  ViewModel v = View(30, 0, 21);
  v.SetRowHeight(-16, 410);  // 25 whole rows of 16 pixels
  EXPECT_EQ(v.nMaxRow, 25);
  EXPECT_EQ(v.RowAt(0), 1);
  EXPECT_EQ(v.RowAt(15), 1);
  EXPECT_EQ(v.RowAt(16), 2);
  v.LeftClick(16 * 4 + 3);
  EXPECT_EQ(v.nRow, 5);  // line 25
  v.LeftClick(16 * 12);  // row 13 would be line 33, beyond the last: the cursor stays
  EXPECT_EQ(v.nRow, 5);
  v.RightClick(16 * 12);  // still marks the current line
  EXPECT_EQ(v.nBL, 25);
  v.RightClick(16 * 2);  // row 3, line 23
  EXPECT_EQ(v.nRow, 3);
  EXPECT_EQ(v.nBL, 23);
  EXPECT_EQ(v.kBL, 25);
  // A zero font height neither divides by zero nor leaves the view without rows.
  v.SetRowHeight(0, 100);
  EXPECT_EQ(v.nMaxRow, 100);
  EXPECT_EQ(v.RowAt(50), 51);
}

TEST(ViewModel, WheelAndCursorBelowRows) {
  ViewModel v = View(100, 20, 10, 10);
  v.Wheel(-120);  // toward the user
  EXPECT_EQ(v.CurrentLine(), 24);
  v.Wheel(120);
  EXPECT_EQ(v.CurrentLine(), 19);
  v.Wheel(0x2000);  // a large turn away from the user is still up
  EXPECT_EQ(v.CurrentLine(), 14);
  v.nRow = 15;
  v.nMaxRow = 10;  // the control got smaller
  v.KeepCursorInRows();
  EXPECT_EQ(v.nRow, 1);
}

TEST(ViewModel, ThumbAndRowText) {
  ViewModel v = View(3, 10);
  EXPECT_EQ(v.Thumb(), 33);
  v.nRow = 3;
  EXPECT_EQ(v.Thumb(), 100);
  ViewModel none;
  EXPECT_EQ(none.Thumb(), 0);  // nothing indexed yet: no division by zero
  v.CurPos = 3;
  EXPECT_EQ(v.RowText("abcdef", 6), "cdef  ");
  EXPECT_EQ(v.RowText("abcdefghij", 4), "cdef");
  EXPECT_EQ(v.RowText("ab", 3), "   ");
}

TEST(ViewModel, Keys) {
  EXPECT_EQ(KeyCommandOf(VK_ESCAPE), KeyCommand::Close);
  EXPECT_EQ(KeyCommandOf(VK_NEXT), KeyCommand::PageDown);
  EXPECT_EQ(KeyCommandOf(VK_END), KeyCommand::End);
  EXPECT_EQ(KeyCommandOf(VK_F7), KeyCommand::Find);
  EXPECT_EQ(KeyCommandOf(VK_F8), KeyCommand::Block);
  EXPECT_EQ(KeyCommandOf('A'), KeyCommand::None);
}

}  // namespace
