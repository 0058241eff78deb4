// Bachoice: the viewer's view of a text report, read through a line index of its own.
#include "quarnex/bachoice.h"

#include <limits>

#include "gui/canvas.h"
#include "gui/module.h"
#include "quarnex/fontaccess.h"
#include "viewer/docview/line_index.h"
#include "viewer/docview/view_model.h"
#include "viewer/docview/view_painter.h"

namespace {

// Window class name that WindowClass registers and hands out.
constexpr wchar_t kViewClass[] = L"Bachoice";

// Saturates a 64-bit position to the int range before it goes to the owner: 3000000000 becomes
// 2147483647, and anything below the int minimum becomes that minimum.
int Clamped(int64_t v) {
  if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

}  // namespace

// Everything the control keeps. The view model's line count and line width come from the lines
// object through PodMas, and painting reads rows back through it.
struct Bachoice::State {
  qx::viewer::ViewModel view;
  qx::viewer::DocumentLines lines;
  qx::viewer::ViewColors colors = qx::viewer::StandardColors();
  std::shared_ptr<gui::Font> font;
};

BachoiceOwner::~BachoiceOwner() = default;

Bachoice::Bachoice() : s_(std::make_unique<State>()) {}

Bachoice::~Bachoice() = default;

bool Bachoice::RegisterViewClass() {
  return gui::CustomControl::RegisterWindowClass(gui::ThisModule(), kViewClass, COLOR_WINDOW);
}

// The class is registered again each time its name is asked for, so it exists whenever a window of
// it is made.
const wchar_t* Bachoice::WindowClass() const {
  RegisterViewClass();
  return kViewClass;
}

HINSTANCE Bachoice::WindowModule() const { return gui::ThisModule(); }

bool Bachoice::Init(gui::Window* owner, int id) { return CustomControl::Init(owner, id); }

bool Bachoice::Init(gui::Window* owner, int id, gui::Point origin, gui::Dimension size,
                    DWORD style, DWORD exStyle) {
  return CustomControl::Init(owner, id, origin, size, style, exStyle);
}

// Null when there is no owner or the owner is not a BachoiceOwner; every caller here checks before
// using it.
BachoiceOwner* Bachoice::ViewOwner() const { return dynamic_cast<BachoiceOwner*>(Owner().get()); }

// --- The report ---

bool Bachoice::PodMas(const std::string& cDocFile, const std::string& cDocDir) {
  // Indexed runs even when opening or indexing fails. LenFile is then at least 1, so the view
  // shows one empty line. A Longest of 0 leaves LenBufferSay as it was.
  const bool ok = s_->lines.PodMas(cDocFile, cDocDir);
  s_->view.Indexed(s_->lines.LenFile(), s_->lines.Longest());
  return ok;
}

std::string Bachoice::ReadStr(int64_t n, bool formFeedAsBlank) {
  return s_->lines.ReadStr(s_->view.Nzap + n, formFeedAsBlank);
}

Bachoice& Bachoice::CloseFile() {
  s_->lines.CloseFile();
  return *this;
}

// --- Moves ---

void Bachoice::Moved(bool repaint, bool horizontal, int thumb) {
  // The repaint comes first, then the owner's scroll bars follow. The horizontal position is only
  // sent for a sideways move, while the vertical thumb is sent after every move.
  if (repaint) Refresh();
  BachoiceOwner* owner = ViewOwner();
  if (!owner) return;
  if (horizontal) owner->SetHorzPos(Clamped(s_->view.CurPos));
  owner->SetVertPos(thumb);
}

Bachoice& Bachoice::MoveSay(const std::string& word, int64_t n) {
  qx::viewer::MoveEffect e = s_->view.MoveSay(word, n);
  Moved(e.repaint, e.horizontal, e.thumb);
  return *this;
}

Bachoice& Bachoice::SetBlock() {
  s_->view.SetBlock();
  return Refresh();
}

// --- Painting ---

Bachoice& Bachoice::Refresh() {
  // Without a window or a font nothing is drawn. Only Expose clears the background, so this paints
  // over what is already on screen.
  if (!Handle() || !s_->font) return *this;
  gui::ClientCanvas canvas(Handle());
  BachoiceOwner* owner = ViewOwner();
  qx::viewer::PaintRows(canvas, s_->view, *s_->font, s_->colors, qx::viewer::kRefreshWidth,
                        owner ? owner->RulerText() : std::string(),
                        [this](int64_t n) { return ReadStr(n); });
  return *this;
}

void Bachoice::Expose(gui::ExposeEvent& e) {
  gui::Canvas& canvas = e.GetCanvas();
  RECT all{};
  GetClientRect(Handle(), &all);
  // The whole client area is cleared before the rows are drawn, so even without a font the old
  // picture is wiped.
  canvas.FillRect(all, gui::Brush(s_->colors.back));
  if (!s_->font) return;
  BachoiceOwner* owner = ViewOwner();
  qx::viewer::PaintRows(canvas, s_->view, *s_->font, s_->colors, qx::viewer::kExposeWidth,
                        owner ? owner->RulerText() : std::string(),
                        [this](int64_t n) { return ReadStr(n); });
}

std::shared_ptr<gui::Font> Bachoice::Font() const { return s_->font; }

std::shared_ptr<gui::Font> Bachoice::Font(std::shared_ptr<gui::Font> font) {
  // A null font changes nothing and is handed back as is.
  if (!font) return font;
  s_->font = font;
  SetFont(font);
  // The number of rows that fit is recomputed from the font height and the control height. For
  // example, a height of -16 in a 400-pixel control gives 25 rows.
  s_->view.SetRowHeight(lfheight(*font), Size().height);
  return font;
}

// --- Input ---

void Bachoice::DialogCode(gui::DialogCodeEvent& e) {
  // Arrows, Esc, Home, End and the page keys are the view's, not the dialog's navigation.
  e.SetHandled(DLGC_WANTALLKEYS);
}

void Bachoice::KeyDown(gui::KeyEvent& e) {
  using qx::viewer::KeyCommand;
  // Every key is marked handled, also the ones that map to no command.
  e.SetHandled(0);
  // A page move steps by as many rows as fit on the screen.
  const int64_t page = s_->view.nMaxRow;
  switch (qx::viewer::KeyCommandOf(static_cast<unsigned>(e.KeyCode()))) {
    case KeyCommand::Close:
      if (BachoiceOwner* owner = ViewOwner()) owner->EndView();
      break;
    case KeyCommand::Right:
      MoveSay("RIGHT");
      break;
    case KeyCommand::Left:
      MoveSay("LEFT");
      break;
    case KeyCommand::Up:
      MoveSay("UP", 1);
      break;
    case KeyCommand::Down:
      MoveSay("DOWN", 1);
      break;
    case KeyCommand::PageUp:
      MoveSay("UP", page);
      break;
    case KeyCommand::PageDown:
      MoveSay("DOWN", page);
      break;
    case KeyCommand::Home:
      MoveSay("HOME");
      break;
    case KeyCommand::End:
      MoveSay("END");
      break;
    case KeyCommand::Find:
      if (BachoiceOwner* owner = ViewOwner()) owner->FindRec();
      break;
    case KeyCommand::Block:
      SetBlock();
      break;
    case KeyCommand::None:
      break;
  }
}

void Bachoice::MouseButtonDown(gui::MouseEvent& e) {
  // Focus is taken first so that keys pressed after a click reach the view.
  SetFocus();
  if (e.IsLeftButton()) {
    s_->view.LeftClick(e.TopDownY());
    Refresh();
  } else if (e.IsRightButton()) {
    s_->view.RightClick(e.TopDownY());
    Refresh();
  }
}

void Bachoice::MouseWheel(gui::MouseWheelEvent& e) {
  qx::viewer::MoveEffect m = s_->view.Wheel(e.Delta());
  Moved(m.repaint, m.horizontal, m.thumb);
  // The wheel moves five lines per notch direction, whatever the size of the delta.
  e.SetHandled(0);
}

// --- Properties ---

int64_t Bachoice::Nzap() const { return s_->view.Nzap; }
// These setters write the view's fields directly, with no range check and no repaint.
void Bachoice::Nzap(int64_t v) { s_->view.Nzap = v; }
int64_t Bachoice::nRow() const { return s_->view.nRow; }
void Bachoice::nRow(int64_t v) { s_->view.nRow = v; }
int64_t Bachoice::CurPos() const { return s_->view.CurPos; }
void Bachoice::CurPos(int64_t v) { s_->view.CurPos = v; }
int64_t Bachoice::LenBufferSay() const { return s_->view.LenBufferSay; }
void Bachoice::LenBufferSay(int64_t v) { s_->view.LenBufferSay = v; }
int64_t Bachoice::nBL() const { return s_->view.nBL; }
void Bachoice::nBL(int64_t v) { s_->view.nBL = v; }
int64_t Bachoice::kBL() const { return s_->view.kBL; }
void Bachoice::kBL(int64_t v) { s_->view.kBL = v; }
int64_t Bachoice::nMaxRow() const { return s_->view.nMaxRow; }
int64_t Bachoice::LenFile() const { return s_->view.LenFile; }

// The open report and the index file, as taken from the lines object.
HANDLE Bachoice::nHandl() const { return s_->lines.Document(); }
HANDLE Bachoice::rHandl() const { return s_->lines.Index().File(); }
qx::viewer::DocumentLines& Bachoice::Lines() { return s_->lines; }
qx::viewer::ViewModel& Bachoice::View() { return s_->view; }
