#pragma once
// The desk calculator without any window: a first operand, a pending operator and a second
// operand over a working text, with percent, power, root, reciprocal, an error state and an
// 18-character display. The pop-up dialog and the in-place edit carry one engine each and
// differ only in the hooks below: where the working text lives, how a text is read as a
// number, what "=" leaves in the text, and what follows every step.
#include <optional>
#include <string>

#include "rt/value.h"

namespace qx::calc {

// The caller's process-wide number settings, put back however the calculator ends.
class SavedNumberSettings {
 public:
  void Save();
  void Restore();  // once per Save; later calls do nothing
  bool Saved() const { return saved_; }

 private:
  bool saved_ = false;
  int decimals_ = 0;
  bool fixed_ = false;
  bool science_ = false;
};

class Engine {
 public:
  virtual ~Engine() = default;

  // Fields, as both calculators carry them.
  double fOperand1 = 0;
  double fOperand2 = 0;
  double fResult = 0;
  std::string sPendingOp = "+";
  bool lKeepText = true;
  int nCalcState = 1;
  bool lOldFixed = false;
  double fMemory = 0;
  bool lCalcError = false;

  // One step: "C"/"c" clear, "S" root, "I" reciprocal, one of "^%*+/-", "=", and codes that
  // change nothing ("" or a digit or ".").
  void DoOperation(const std::string& op);
  // The display text of a number ("Error" beyond 15 integer digits or when not finite); sets
  // the run time's decimals to the decimals shown.
  std::string FloatToString(double value);
  // The number a text holds; 0 in the error state. Widens the decimals setting to the text's.
  // A text that holds no number, or one beyond the display's 15 integer digits, starts the
  // error state and reads as 0.
  double StringToFloat(const std::string& text);
  double MyDiv(double a, double b);
  // A new number starts: the working text is emptied and an error forgotten.
  void AutoClear();
  virtual void BClear();
  virtual void initcalc();

  // The working text.
  virtual std::string Text() const = 0;
  virtual void SetText(const std::string& text) = 0;

 protected:
  // A text read as a number once the error state and the decimals are dealt with; nothing
  // when the text is no number or has more integer digits than the display.
  virtual std::optional<double> ReadNumber(const std::string& text);
  // What "=" shows. stateOne: the rule for state 1 (a repeated "=").
  virtual void ShowEquals(bool stateOne);
  // A result's text (or "Error") on its way into the working text.
  virtual void WriteResult(const std::string& text) { Write(text); }
  // The working text changed by the calculator itself.
  void Write(const std::string& text) {
    SetText(text);
    Written();
  }
  virtual void Written() {}
  // After every call of DoOperation; refused: the error state let no rule apply.
  virtual void AfterOperation(const std::string& op, bool refused) {}
  // Working text := the result's text; the next digit starts a new number.
  void Show();

 private:
  void Evaluate();
};

// The pop-up calculator's buttons and display over the engine.
class PopUpModel : public Engine {
 public:
  std::string SEXPORT;

  // Set-up when the dialog opens: the caller's number settings saved, fixed decimals and
  // scientific notation off, the initial value (a number's text) shown. A value of another
  // type opens in the error state.
  void Open(const rt::Value& initial);
  // The caller's number settings back; every way the dialog ends calls it, once is enough.
  void Closed() { saved_.Restore(); }

  void initcalc() override;
  void BClear() override;

  void Digit(char d);  // B0 .. B9
  void BDot();
  void BPlusMinus();
  void BClearEntry();
  void BMemClear();
  void BMemPlus();
  void BMemMinus();
  void BMemTimes();
  void BMemRecall();
  // Finishes a pending operation and takes the display as the result; the dialog then ends
  // with 1.
  void SaveExit();

  // The memory line under the display.
  virtual std::string MemoryText() const = 0;
  virtual void SetMemoryText(const std::string& text) = 0;
  // Focus to the display with the caret after its text.
  virtual void Refocus() {}
  // The display's caret, after a tidying rewrote its text.
  virtual void SetCaret(int position) {}

  // Tidies the display's text (TidyDisplay). The display's change notification calls it for
  // what the user types; the calculator calls it after each change it makes itself, since a
  // multi-line edit notifies none of those.
  void EditChange();

 protected:
  void AfterOperation(const std::string& op, bool refused) override { Refocus(); }
  void Written() override { EditChange(); }

 private:
  void MemoryKey(char how);
  void MemoryChanged();
  SavedNumberSettings saved_;
};

// What the display's change notification makes of a text: at most one point (the earlier one
// goes; caret then after as many characters as its position), a point first gets a "0" in
// front (refocus then asked), and "00" at the start loses a zero until one is left.
struct Tidied {
  std::string text;
  int caret = -1;  // -1: the caret is left where it is
  bool refocus = false;
};
Tidied TidyDisplay(const std::string& text);

// The number a display text holds: blanks, a sign, digits with at most one point, blanks; a
// text without digits is 0. Nothing for any other text and for more than 15 integer digits.
std::optional<double> DisplayNumber(const std::string& text);

// A result text (written with ".") in the decimal separator of the field that takes it, so
// that the field's reading, which drops its thousands separator, finds the same number.
std::string InFieldSeparators(const std::string& result, char decimalSep);

}  // namespace qx::calc
