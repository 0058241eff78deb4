// PopUpCalc: the pop-up calculator, a modal dialog that hands its result back.
#include "quarnex/popupcalc.h"

#include <vector>

#include "controls/calc/calcengine.h"
#include "controls_ids.h"
#include "gui/binding.h"
#include "gui/graphics.h"
#include "gui/module.h"

namespace {

// The buttons 101 to 130 in id order, by the method a click calls; their captions are the
// template's.
constexpr const char* kButtonNames[30] = {
    "SaveExitButton", "QuitButton", "B7", "B8", "B9", "B4", "B5", "B6", "B1", "B2", "B3", "B0",
    "BDot", "BPower", "BPercent", "BPlusMinus", "BSquareRoot", "BInvert", "BTimes", "Bdivide",
    "BMinus", "BPlus", "BMemRecall", "BMemPlus", "BMemMinus", "BMemTimes", "BMemClear",
    "BClearEntry", "BClear", "BEquals",
};

// Must match the brush PostInit makes, RGB(190, 220, 190): the colour messages set this text
// background and return that brush.
const COLORREF kBackground = RGB(190, 220, 190);

}  // namespace

// --- POPUPCALCICO ---

POPUPCALCICO::POPUPCALCICO() : gui::Icon(gui::ThisModule(), "POPUPCALCICO") {}
POPUPCALCICO::~POPUPCALCICO() = default;

// --- _PopUpCalc ---

_PopUpCalc::_PopUpCalc()
    : oDCDISPLAYZ(std::make_shared<CALCSINGLELINEEDIT>()),
      oDCMEMTEXT(std::make_shared<gui::FixedText>()) {
  // All 30 buttons must exist before Init binds them by id.
  for (auto& b : oCCButtons) b = std::make_shared<gui::PushButton>();
}
_PopUpCalc::~_PopUpCalc() = default;

bool _PopUpCalc::Init(gui::Window* owner) {
  if (!DialogWindow::Init(owner, gui::ThisModule(), "_POPUPCALC", true)) return false;
  std::vector<gui::ControlRow> rows{
      {*oDCDISPLAYZ, IDC_POPUPCALC_DISPLAY, "DISPLAYZ"},
      {*oDCMEMTEXT, IDC_POPUPCALC_MEMTEXT, "MEMTEXT", gui::kTemplateCaption}};
  // The ids run on from IDC_POPUPCALC_SAVEEXIT in kButtonNames order. For example, i = 11 binds id
  // SAVEEXIT+11 to "B0". Reordering either list breaks which method a click calls.
  for (int i = 0; i < 30; ++i)
    rows.push_back({*oCCButtons[i], IDC_POPUPCALC_SAVEEXIT + i, kButtonNames[i],
                    gui::kTemplateCaption});
  // A failed bind fails Init, and PopUpCalc::Init then skips PostInit.
  return gui::BindControls(*this, rows);
}

// --- PopUpCalc ---

// The engine over the dialog's display and memory line.
class PopUpCalc::Engine : public qx::calc::PopUpModel {
 public:
  Engine(CALCSINGLELINEEDIT& display, gui::FixedText& memory)
      : display_(display), memory_(memory) {}
  std::string Text() const override { return display_.CurrentText(); }
  void SetText(const std::string& t) override { display_.SetTextValue(t); }
  std::string MemoryText() const override { return memory_.Caption(); }
  void SetMemoryText(const std::string& t) override { memory_.SetCaption(t); }
  void Refocus() override {
    display_.SetFocus();
    int end = static_cast<int>(display_.CurrentText().size());
    display_.SetSelection({end, end});
  }
  void SetCaret(int position) override { display_.SetSelection({position, position}); }

 private:
  CALCSINGLELINEEDIT& display_;
  gui::FixedText& memory_;
};

// The base constructor has already made the display and memory controls that Engine references.
// engine_ is destroyed before them, so the references stay valid for the engine's whole life.
PopUpCalc::PopUpCalc() : engine_(std::make_unique<Engine>(*oDCDISPLAYZ, *oDCMEMTEXT)) {}

PopUpCalc::~PopUpCalc() {
  // Closed can run several times for one dialog: from Ending or Close, after a modal Show, and
  // here.
  if (engine_) engine_->Closed();
}

// Chained onto the base table. Every name in kButtonNames needs an entry here, and AutoClear and
// initcalc can also be called by name.
const gui::MethodTable* PopUpCalc::Methods() const {
  static const gui::MethodTable t(
      _PopUpCalc::Methods(),
      {gui::Method("B0", &PopUpCalc::B0), gui::Method("B1", &PopUpCalc::B1),
       gui::Method("B2", &PopUpCalc::B2), gui::Method("B3", &PopUpCalc::B3),
       gui::Method("B4", &PopUpCalc::B4), gui::Method("B5", &PopUpCalc::B5),
       gui::Method("B6", &PopUpCalc::B6), gui::Method("B7", &PopUpCalc::B7),
       gui::Method("B8", &PopUpCalc::B8), gui::Method("B9", &PopUpCalc::B9),
       gui::Method("BClear", &PopUpCalc::BClear),
       gui::Method("BClearEntry", &PopUpCalc::BClearEntry),
       gui::Method("Bdivide", &PopUpCalc::Bdivide), gui::Method("BDot", &PopUpCalc::BDot),
       gui::Method("BEquals", &PopUpCalc::BEquals), gui::Method("BInvert", &PopUpCalc::BInvert),
       gui::Method("BMemClear", &PopUpCalc::BMemClear),
       gui::Method("BMemMinus", &PopUpCalc::BMemMinus),
       gui::Method("BMemPlus", &PopUpCalc::BMemPlus),
       gui::Method("BMemRecall", &PopUpCalc::BMemRecall),
       gui::Method("BMemTimes", &PopUpCalc::BMemTimes), gui::Method("BMinus", &PopUpCalc::BMinus),
       gui::Method("BPercent", &PopUpCalc::BPercent), gui::Method("BPlus", &PopUpCalc::BPlus),
       gui::Method("BPlusMinus", &PopUpCalc::BPlusMinus),
       gui::Method("BPower", &PopUpCalc::BPower),
       gui::Method("BSquareRoot", &PopUpCalc::BSquareRoot),
       gui::Method("BTimes", &PopUpCalc::BTimes),
       gui::Method("QuitButton", &PopUpCalc::QuitButton),
       gui::Method("SaveExitButton", &PopUpCalc::SaveExitButton),
       gui::Method("AutoClear", &PopUpCalc::AutoClear),
       gui::Method("initcalc", &PopUpCalc::initcalc)});
  return &t;
}

bool PopUpCalc::Init(gui::Window* owner, const rt::Value& initial) {
  if (!_PopUpCalc::Init(owner)) return false;
  PostInit(owner, initial);
  return true;
}

void PopUpCalc::PostInit(gui::Window*, const rt::Value& initial) {
  // An empty value of another type than text (0, FALSE, an empty date) is no number to show,
  // as blanks are; only one that holds something cannot be shown.
  engine_->Open(!initial.IsString() && initial.Empty() ? rt::Value() : initial);
  background_ = std::make_shared<gui::Brush>(gui::Color::FromRGB(190, 220, 190));
  displayFont_ = std::make_shared<gui::Font>(10, "MS Sans Serif");
  buttonFont_ = std::make_shared<gui::Font>(10, "Times New Roman");
  buttonFont_->SetBold(true);
  oDCDISPLAYZ->SetFont(displayFont_);
  // Starting at 2 leaves SaveExit and Quit, the first two ids, in the dialog's own font; the other
  // 28 buttons get bold Times New Roman.
  for (int i = 2; i < 30; ++i) oCCButtons[i]->SetFont(buttonFont_);
  icon_ = std::make_shared<POPUPCALCICO>();
  // The icon is set only when the resource loaded.
  if (icon_->IsValid()) {
    SetIcon(icon_);
    SetSmallIcon(icon_);
  }
}

void PopUpCalc::Show(int state) {
  // For a modal dialog this returns only after the dialog has ended.
  _PopUpCalc::Show(state);
  // However the dialog ended, the caller's settings are its own again.
  if (IsModal()) engine_->Closed();
}

void PopUpCalc::Ending(int result) {
  // The engine is closed before EndDialog, so it is closed by the time the modal Show returns to
  // RealCalc.
  engine_->Closed();
  EndDialog(result);
}

long PopUpCalc::Dispatch(gui::Event& e) {
  switch (e.message) {
    case WM_COMMAND:
      // Cancel ends with result 0 and leaves SEXPORT unset.
      if (LOWORD(e.wParam) == IDCANCEL) {
        Ending(0);
        return 1;
      }
      break;
    case WM_CHAR:
      // A character with a non-zero lParam goes straight to the engine: '5' becomes
      // DoOperation("5"), and Enter becomes "=". One with lParam 0 only runs AutoClear and then
      // goes on to the base dispatch.
      if (e.lParam != 0) {
        DoOperation(e.wParam == VK_RETURN ? "=" : std::string(1, static_cast<char>(e.wParam)));
        return 1;
      }
      AutoClear();
      break;
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
      // Dialog, static and button backgrounds share kBackground. Before PostInit has made the
      // brush, the message returns 0 with a null brush.
      SetBkColor(reinterpret_cast<HDC>(e.wParam), kBackground);
      SetEventReturnValue(reinterpret_cast<LRESULT>(background_ ? background_->Handle() : nullptr));
      return background_ ? 1 : 0;
    case WM_CTLCOLOREDIT:
      // Only the display is coloured here; any other edit falls through to the base dispatch.
      if (reinterpret_cast<HWND>(e.lParam) == oDCDISPLAYZ->Handle()) {
        HDC dc = reinterpret_cast<HDC>(e.wParam);
        ::SetTextColor(dc, RGB(1, 0, 0));
        SetBkColor(dc, GetSysColor(COLOR_WINDOW));
        SetEventReturnValue(reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW)));
        return 1;
      }
      break;
  }
  return _PopUpCalc::Dispatch(e);
}

void PopUpCalc::EditChange(gui::ControlEvent& e) {
  _PopUpCalc::EditChange(e);
  // Only changes to the display reach the engine.
  if (e.GetControl() == oDCDISPLAYZ) engine_->EditChange();
}

void PopUpCalc::Close(gui::Event& e) {
  // The engine is closed before the base close runs.
  engine_->Closed();
  _PopUpCalc::Close(e);
}

// Engine.
void PopUpCalc::AutoClear() { engine_->AutoClear(); }
// These forward to the engine, so the dialog's named methods keep working.
void PopUpCalc::DoOperation(const std::string& op) { engine_->DoOperation(op); }
std::string PopUpCalc::FloatToString(double value) { return engine_->FloatToString(value); }
double PopUpCalc::StringToFloat(const std::string& text) { return engine_->StringToFloat(text); }
double PopUpCalc::MyDiv(double a, double b) { return engine_->MyDiv(a, b); }
void PopUpCalc::initcalc() { engine_->initcalc(); }

// Buttons.
void PopUpCalc::B0() { engine_->Digit('0'); }
void PopUpCalc::B1() { engine_->Digit('1'); }
void PopUpCalc::B2() { engine_->Digit('2'); }
void PopUpCalc::B3() { engine_->Digit('3'); }
void PopUpCalc::B4() { engine_->Digit('4'); }
void PopUpCalc::B5() { engine_->Digit('5'); }
void PopUpCalc::B6() { engine_->Digit('6'); }
void PopUpCalc::B7() { engine_->Digit('7'); }
void PopUpCalc::B8() { engine_->Digit('8'); }
void PopUpCalc::B9() { engine_->Digit('9'); }
void PopUpCalc::BClear() { engine_->BClear(); }
void PopUpCalc::BClearEntry() { engine_->BClearEntry(); }
// The operator codes are the same ones typed characters reach through DoOperation: "/", "=", "I",
// "-", "%", "+", "^", "S", "*".
void PopUpCalc::Bdivide() { engine_->DoOperation("/"); }
void PopUpCalc::BDot() { engine_->BDot(); }
void PopUpCalc::BEquals() { engine_->DoOperation("="); }
void PopUpCalc::BInvert() { engine_->DoOperation("I"); }
void PopUpCalc::BMemClear() { engine_->BMemClear(); }
void PopUpCalc::BMemMinus() { engine_->BMemMinus(); }
void PopUpCalc::BMemPlus() { engine_->BMemPlus(); }
void PopUpCalc::BMemRecall() { engine_->BMemRecall(); }
void PopUpCalc::BMemTimes() { engine_->BMemTimes(); }
void PopUpCalc::BMinus() { engine_->DoOperation("-"); }
void PopUpCalc::BPercent() { engine_->DoOperation("%"); }
void PopUpCalc::BPlus() { engine_->DoOperation("+"); }
void PopUpCalc::BPlusMinus() { engine_->BPlusMinus(); }
void PopUpCalc::BPower() { engine_->DoOperation("^"); }
void PopUpCalc::BSquareRoot() { engine_->DoOperation("S"); }
void PopUpCalc::BTimes() { engine_->DoOperation("*"); }
// Quitting ends with 0 without SaveExit, so SEXPORT keeps whatever it held before.
void PopUpCalc::QuitButton() { Ending(0); }

void PopUpCalc::SaveExitButton() {
  engine_->SaveExit();
  // SEXPORT is copied before Ending, because RealCalc reads it once Show returns.
  SEXPORT = engine_->SEXPORT;
  Ending(1);
}
