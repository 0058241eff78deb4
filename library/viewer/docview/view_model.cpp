/*
 * Maps keys to viewer commands and keeps the viewer's position: the top line Nzap, the cursor row
 * nRow on screen, the first column CurPos and the block marks nBL and kBL. Each move returns a
 * MoveEffect that says whether to repaint, whether the move was sideways, and the scroll thumb as
 * a percentage. SetRowHeight must run before clicks and page moves, since they depend on the row
 * height and nMaxRow.
 */
#include "viewer/docview/view_model.h"

#include <windows.h>

#include <cstdlib>

namespace qx::viewer {

KeyCommand KeyCommandOf(unsigned vk) {
  switch (vk) {
    case VK_ESCAPE:
      return KeyCommand::Close;
    case VK_LEFT:
      return KeyCommand::Left;
    case VK_RIGHT:
      return KeyCommand::Right;
    case VK_UP:
      return KeyCommand::Up;
    case VK_DOWN:
      return KeyCommand::Down;
    case VK_PRIOR:
      return KeyCommand::PageUp;
    case VK_NEXT:
      return KeyCommand::PageDown;
    case VK_HOME:
      return KeyCommand::Home;
    case VK_END:
      return KeyCommand::End;
    case VK_F7:
      return KeyCommand::Find;
    case VK_F8:
      return KeyCommand::Block;
    default:
      return KeyCommand::None;
  }
}

void ViewModel::Indexed(int64_t lines, int64_t longest) {
  LenFile = lines;
  // With a longest line of 120, LenBufferSay becomes 130, and RIGHT stops once CurPos reaches 122.
  if (longest > 0) LenBufferSay = longest + 10;
}

MoveEffect ViewModel::MoveSay(const std::string& word, int64_t n) {
  MoveEffect e;
  if (word == "LEFT") {
    if (CurPos > 1) {
      // Steps back 8 columns but never below column 1: a CurPos of 5 becomes 1.
      CurPos = CurPos - 8 < 1 ? 1 : CurPos - 8;
      e.repaint = e.horizontal = true;
    }
  } else if (word == "RIGHT") {
    if (CurPos < LenBufferSay - 8) {
      CurPos += 8;
      e.repaint = e.horizontal = true;
    }
  } else if (word == "UP") {
    // The cursor moves up the screen first. Only at row 1 does the view scroll, and it stops at
    // the top line.
    for (int64_t i = 0; i < n; ++i) {
      if (nRow > 1) {
        --nRow;
      } else if (Nzap > 1) {
        --Nzap;
      } else {
        break;
      }
    }
    e.repaint = true;
  } else if (word == "DOWN") {
    // The cursor moves down the screen until the last row, then the view scrolls. Both stop once
    // the current line reaches LenFile.
    for (int64_t i = 0; i < n && CurrentLine() < LenFile; ++i) {
      if (nRow < nMaxRow) {
        ++nRow;
      } else {
        ++Nzap;
      }
    }
    e.repaint = true;
  } else if (word == "HOME") {
    Nzap = nRow = 1;
    e.repaint = true;
  } else if (word == "END") {
    // Puts the last line on the top row.
    Nzap = LenFile;
    nRow = 1;
    e.repaint = true;
  } else if (word == "RECORD") {
    // An out-of-range record number still returns the cursor to row 1.
    nRow = 1;
    if (n >= 1 && n <= LenFile) Nzap = n;
    e.repaint = true;
  }
  e.thumb = Thumb();
  return e;
}

// The first call marks the start of a block. The second marks the end and swaps the two if needed.
// A second mark on the same line, or any third call, clears both marks.
void ViewModel::SetBlock() {
  const int64_t c = CurrentLine();
  if (nBL == 0) {
    nBL = c;
  } else if (kBL == 0) {
    if (c > nBL) {
      kBL = c;
    } else if (c < nBL) {
      kBL = nBL;
      nBL = c;
    } else {
      nBL = kBL = 0;
    }
  } else {
    nBL = kBL = 0;
  }
}

int64_t ViewModel::RowAt(int y) const {
  const double h = rowHeight_ > 0 ? rowHeight_ : 1;
  // With a row height of 16, a y of 35 gives 35/16 = 2.19, which is row 3.
  return static_cast<int64_t>(y / h) + 1;
}

void ViewModel::LeftClick(int y) {
  const int64_t r = RowAt(y);
  // A click below the document's last line does not move the cursor.
  if (Nzap + r - 1 <= LenFile) nRow = r;
}

void ViewModel::RightClick(int y) {
  LeftClick(y);
  SetBlock();
}

MoveEffect ViewModel::Wheel(int distance) {
  return distance < 0 ? MoveSay("DOWN", 5) : MoveSay("UP", 5);
}

void ViewModel::SetRowHeight(int logicalHeight, int controlHeight) {
  // A height of zero counts as 1, so the divisions below never divide by zero.
  rowHeight_ = logicalHeight == 0 ? 1 : std::abs(logicalHeight);
  nMaxRow = static_cast<int64_t>(controlHeight / rowHeight_);
}

void ViewModel::KeepCursorInRows() {
  // When a smaller control leaves the cursor below the visible rows, it goes back to row 1.
  if (nRow > nMaxRow) nRow = 1;
}

int ViewModel::Thumb() const {
  if (LenFile <= 0) return 0;
  return static_cast<int>(100 * CurrentLine() / LenFile);
}

std::string ViewModel::RowText(const std::string& line, int width) const {
  std::string s;
  // CurPos 9 starts the row at byte 8. A short line becomes all blanks, and every row is padded to
  // exactly width characters.
  const size_t from = CurPos > 1 ? static_cast<size_t>(CurPos - 1) : 0;
  if (from < line.size()) s = line.substr(from, static_cast<size_t>(width));
  s.resize(static_cast<size_t>(width), ' ');
  return s;
}

}  // namespace qx::viewer
