#pragma once
// The rules of the document view without its window: the window of rows over the document,
// its moves, the marked block, the mouse row, the wheel and the scroll-bar thumb.
#include <cstdint>
#include <string>

namespace qx::viewer {

// What a move asks of the window around the model.
struct MoveEffect {
  bool repaint = false;
  bool horizontal = false;  // CurPos changed: the owner's horizontal position follows it
  int thumb = 0;            // the owner's vertical thumb, set after every move
};

// What a key does in the view.
enum class KeyCommand {
  None,
  Close,
  Left,
  Right,
  Up,
  Down,
  PageUp,
  PageDown,
  Home,
  End,
  Find,
  Block
};
KeyCommand KeyCommandOf(unsigned virtualKey);

class ViewModel {
 public:
  // The view's state, as the control's properties name it. Lines and rows are 1-based; the
  // current line is Nzap + nRow - 1.
  int64_t Nzap = 1;
  int64_t nRow = 1;
  int64_t nMaxRow = 0;
  int64_t CurPos = 1;
  int64_t LenFile = 0;
  int64_t LenBufferSay = 250;
  int64_t nBL = 0;
  int64_t kBL = 0;

  int64_t CurrentLine() const { return Nzap + nRow - 1; }

  // After indexing: the line count and the longest line (0: none, the extent stays).
  void Indexed(int64_t lines, int64_t longest);

  // word: "LEFT", "RIGHT", "UP", "DOWN", "HOME", "END", "RECORD"; n lines for UP and DOWN,
  // the target line for RECORD. Any other word only sets the thumb again.
  MoveEffect MoveSay(const std::string& word, int64_t n = 1);
  // Marks the block at the current line, completes it or clears it.
  void SetBlock();
  bool InBlock(int64_t line) const { return nBL != 0 && nBL <= line && line <= kBL; }

  // The row under a point y pixels below the control's top.
  int64_t RowAt(int y) const;
  // Left button: the cursor goes to the row under the pointer when a line is there.
  void LeftClick(int y);
  // Right button: the same choice of row, then the block mark at the current line.
  void RightClick(int y);
  // The wheel: a turn toward the user (a negative distance) scrolls down 5 lines.
  MoveEffect Wheel(int distance);
  // The font's logical height and the control's outer height give the row height and the
  // rows shown; a zero height counts as one pixel.
  void SetRowHeight(int logicalHeight, int controlHeight);
  double RowHeight() const { return rowHeight_; }
  // Before painting: a cursor below the rows shown goes to row 1.
  void KeepCursorInRows();
  // The vertical thumb (1 .. 100 range): the current line's percentage of the document.
  int Thumb() const;

  // A row's text: the line from column CurPos on, cut or filled with blanks to `width`.
  std::string RowText(const std::string& line, int width) const;

 private:
  double rowHeight_ = 0;
};

}  // namespace qx::viewer
