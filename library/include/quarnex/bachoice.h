#pragma once
// Bachoice: the view of a text report inside the viewer. It never loads the report: it
// indexes its lines into a file of its own and reads each line it shows through that index.
// Over the report it keeps a window of rows (the line in the top row, the cursor row, the
// first column shown), moves it on keys, mouse, wheel and scroll bars, marks a block of lines
// and paints the rows in fixed colours, with an optional column ruler on the cursor row.
// Other commands of the viewer read lines through ReadStr.
//
// Its window class "Bachoice" belongs to this library: a dialog template of the library names
// it for the control, and RegisterViewClass must have run before such a dialog is built.
#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>

#include "gui/controls.h"
#include "quarnex/api.h"

namespace qx::viewer {
class DocumentLines;
}

// What the view asks of the window that holds it (the viewer provides all of it). An owner
// that is not a BachoiceOwner gets none of these calls.
class QX_API BachoiceOwner {
 public:
  virtual ~BachoiceOwner();
  // CRAZMETKA: the ruler shown on the cursor row; empty: none. Read at every paint.
  virtual std::string RulerText() const = 0;
  // After every move: the vertical bar's thumb, the current line's percentage of the report.
  virtual void SetVertPos(int position) = 0;
  // After every horizontal move: the first column shown (CurPos).
  virtual void SetHorzPos(int position) = 0;
  // Esc in the view: the owner ends its dialog with 0.
  virtual void EndView() = 0;
  // F7 in the view: the search.
  virtual void FindRec() = 0;
};

class QX_API Bachoice : public gui::CustomControl {
 public:
  Bachoice();
  // Closes the report and the index when they are still open.
  ~Bachoice() override;
  const char* ClassName() const override { return "BACHOICE"; }

  // Registers the window class "Bachoice" of this library (once); FALSE when it cannot be.
  static bool RegisterViewClass();

  // Binds control `id` of the owner's dialog (or makes the control), with nothing open and no
  // font: the owner assigns the font and calls PodMas before the first paint.
  bool Init(gui::Window* owner, int id) override;
  bool Init(gui::Window* owner, int id, gui::Point origin, gui::Dimension size, DWORD style = 0,
            DWORD exStyle = 0) override;
  using CustomControl::Init;

  // Opens cDocDir + cDocFile (the work directory when cDocDir is empty; names in 1251) and
  // indexes it. TRUE when both are open; otherwise the view shows one empty line. Whatever
  // was open before is closed first.
  bool PodMas(const std::string& cDocFile, const std::string& cDocDir);
  // The text of line Nzap + n without its line end; carriage returns and line feeds read as
  // blanks, form feeds too unless formFeedAsBlank is FALSE. One blank outside 1 .. LenFile.
  // With Nzap 0, n is the absolute line number.
  std::string ReadStr(int64_t n, bool formFeedAsBlank = true);
  // word: "LEFT", "RIGHT" (8 columns), "UP", "DOWN" (n lines), "HOME", "END", "RECORD"
  // (line n in the top row); any other word only sets the owner's thumb again.
  Bachoice& MoveSay(const std::string& word, int64_t n = 1);
  // Marks the block's first line, its last line, or clears it, at the current line.
  Bachoice& SetBlock();
  // Repaints every row at once, outside painting.
  Bachoice& Refresh();
  // Closes the report and its index (which removes the index).
  Bachoice& CloseFile();

  // The view's state. Lines and rows count from 1; the current line is Nzap + nRow - 1. The
  // assigns store the value as it is, without a check and without repainting.
  int64_t Nzap() const;
  void Nzap(int64_t v);
  int64_t nRow() const;
  void nRow(int64_t v);
  int64_t CurPos() const;
  void CurPos(int64_t v);
  // The horizontal extent: the longest line + 10 after indexing (250 before).
  int64_t LenBufferSay() const;
  void LenBufferSay(int64_t v);
  // The marked block: its first and last line; 0 when not set.
  int64_t nBL() const;
  void nBL(int64_t v);
  int64_t kBL() const;
  void kBL(int64_t v);
  // Rows shown: 0 until a font is assigned.
  int64_t nMaxRow() const;
  // Lines of the report: 0 before PodMas, at least 1 after it.
  int64_t LenFile() const;
  // The report, open for reading, and its index: owned by the view (CloseFile closes them).
  HANDLE nHandl() const;
  HANDLE rHandl() const;
  // The report's lines, for the library's own readers that stream the report (the search).
  qx::viewer::DocumentLines& Lines();

  // The display font. Assigning it (again, after a resize) takes the row height from its
  // logical height and the rows shown from the control's height; answers the font.
  std::shared_ptr<gui::Font> Font() const;
  std::shared_ptr<gui::Font> Font(std::shared_ptr<gui::Font> font);

  void Expose(gui::ExposeEvent& e) override;
  void KeyDown(gui::KeyEvent& e) override;
  void MouseButtonDown(gui::MouseEvent& e) override;
  void MouseWheel(gui::MouseWheelEvent& e) override;
  void DialogCode(gui::DialogCodeEvent& e) override;

 protected:
  const wchar_t* WindowClass() const override;
  HINSTANCE WindowModule() const override;

 private:
  struct State;
  BachoiceOwner* ViewOwner() const;
  void Moved(bool repaint, bool horizontal, int thumb);
  std::unique_ptr<State> s_;
};
