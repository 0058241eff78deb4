// inlineCalcSLE and pbinlineCalcSLE: numeric edits in which the user computes in place.
#include "quarnex/inlinecalcsle.h"

#include "controls/calc/inlinecalc.h"
#include "quarnex/contextmenus.h"
#include "rt/codepage.h"

// The calculator over the edit's text and field.
class inlineCalcSLE::Model : public qx::calc::InlineModel {
 public:
  // Forwards the calculator's reads and writes to the edit it was built with and holds only a
  // reference to it; the edit owns the model through model_.
  explicit Model(inlineCalcSLE& edit) : edit_(edit) {}
  std::string Text() const override { return edit_.CurrentText(); }
  void SetText(const std::string& t) override { edit_.SetTextValue(t); }
  std::string FormatForField(const std::string& t) override { return edit_.SetField(t, 1); }
  void SetValueZero() override { edit_.SetValue(rt::Value(0)); }
  void MarkChanged() override { edit_.SetValueChanged(true); }
  // The caret is placed through a posted EM_SETSEL with equal start and end, an empty selection at
  // position, so it takes effect after the message being handled now.
  void PlaceCaretLater(int position) override {
    edit_.Post(EM_SETSEL, static_cast<WPARAM>(position), static_cast<LPARAM>(position));
  }
  // A refused key becomes the edit's InvalidAction.
  void Beep() override { edit_.InvalidAction(); }

 private:
  inlineCalcSLE& edit_;
};

// The model is built here, before any attach, so every later method can use model_ without a
// check.
inlineCalcSLE::inlineCalcSLE() : model_(std::make_unique<Model>(*this)) {}

inlineCalcSLE::~inlineCalcSLE() {
  // The settings are restored on destruction too, whether or not Destroy or Detached ran before.
  if (model_) model_->FocusLost();
}

bool inlineCalcSLE::Attached() {
  if (!rightSle::Attached()) return false;
  auto menu = std::make_shared<CalcSLEContextMenu>();
  if (menu->Init()) SetContextMenu(menu);
  // The calculator's flags are reset on every attach, before initcalc.
  model_->lEnterDone = false;
  model_->lCalcInput = false;
  lNoEnterKey = false;
  SYMMETHOD = rt::Symbol("ShowCalc");
  SEXPORT.clear();
  initcalc();
  return true;
}

long inlineCalcSLE::Dispatch(gui::Event& e) {
  if (CalculatorAllowed()) {
    // A calculator event that is taken ends the dispatch; nothing reaches the router.
    if (CalculatorEvent(e)) return 1;
    // Ctrl+letter clipboard characters are the router's.
    if (e.message == WM_CHAR && (e.wParam >= 32 || e.wParam == VK_BACK)) {
      // wParam of WM_CHAR is a UTF-16 unit; converted to the code page, only its first byte
      // reaches the model, and a character with no conversion reaches it as 0.
      const std::string c = rt::FromWide(std::wstring(1, static_cast<wchar_t>(e.wParam)));
      const gui::Selection sel = GetSelection();
      // A finish of -1 counts as a selection, as does any non-empty range.
      const bool selected = sel.finish == -1 || sel.finish > sel.start;
      using Action = qx::calc::InlineModel::CharAction;
      // Only a taken character stops here; any other answer lets the character go on to rightSle.
      if (model_->Char(c.empty() ? 0 : c[0], selected) == Action::Taken) return 1;
    }
  }
  return rightSle::Dispatch(e);
}

void inlineCalcSLE::FocusChange(gui::FocusChangeEvent& e) {
  // The base class handles the change first, then the model.
  rightSle::FocusChange(e);
  // The settings go back however the edit changed while it had the focus.
  if (!e.GotFocus())
    model_->FocusLost();
  else if (CalculatorAllowed())
    model_->FocusGained(FocusSelect() == 0);
}

bool inlineCalcSLE::processEnter() {
  // Enter goes to the model first and to rightSle only when the model does not take it.
  if (CalculatorAllowed() && model_->Enter()) return true;
  return rightSle::processEnter();
}

void inlineCalcSLE::Destroy() {
  // FocusLost is called on Destroy, Detached and destruction alike, so it can run more than once
  // for one edit.
  model_->FocusLost();
  rightSle::Destroy();
}

void inlineCalcSLE::Detached() {
  model_->FocusLost();
  rightSle::Detached();
}

// The calculator operations are kept on the edit's interface but run in the model.
void inlineCalcSLE::DoOperation(const std::string& op) { model_->DoOperation(op); }
void inlineCalcSLE::AutoClear() { model_->AutoClear(); }
void inlineCalcSLE::BClear() { model_->BClear(); }
std::string inlineCalcSLE::FloatToString(double value) { return model_->FloatToString(value); }
double inlineCalcSLE::MyDiv(double a, double b) { return model_->MyDiv(a, b); }
double inlineCalcSLE::StringToFloat(const std::string& text) {
  return model_->StringToFloat(text);
}
void inlineCalcSLE::initcalc() { model_->initcalc(); }
bool inlineCalcSLE::EnterDone() const { return model_->lEnterDone; }
bool inlineCalcSLE::CalcInput() const { return model_->lCalcInput; }

pbinlineCalcSLE::pbinlineCalcSLE() = default;
pbinlineCalcSLE::~pbinlineCalcSLE() = default;

bool pbinlineCalcSLE::Attached() {
  // The calculator button is added only when the attach succeeded, since && stops at the first
  // false.
  return inlineCalcSLE::Attached() && AddPickerButton(PickerButton::Calc);
}
