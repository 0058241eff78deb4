#pragma once
// The calculator inside a numeric edit: the engine works on the edit's own text, "=" writes
// its result formatted by the field and keeps it for further editing, Enter performs "=" once
// and a second Enter leaves the edit. The caller's number settings are changed only while the
// edit has the focus.
#include <string>

#include "controls/calc/calcengine.h"

namespace qx::calc {

class InlineModel : public Engine {
 public:
  bool lEnterDone = false;  // Enter has done "=" for the current input
  bool lCalcInput = false;  // a key went through DoOperation since the focus came

  // What a typed character does: handed on to the edit (which inserts it), or taken here.
  enum class CharAction { Insert, Taken };
  CharAction Char(char c, bool hasSelection);
  // Enter: TRUE when it was taken for "="; FALSE when the edit moves on.
  bool Enter();
  // The focus came (or went): the flags of a focus period start again. selectAll: the edit
  // selects its whole text on focus, so the first digit starts a new number.
  void FocusGained(bool selectAll);
  void FocusLost();

  void initcalc() override;
  void BClear() override;

  // The field's side: its formatting of a number text (stars when it does not fit), its value
  // set to 0, its value marked changed, and a caret placement made after the current message.
  virtual std::string FormatForField(const std::string& text) = 0;
  virtual void SetValueZero() = 0;
  virtual void MarkChanged() = 0;
  virtual void PlaceCaretLater(int position) = 0;
  virtual void Beep() = 0;
  virtual char DecimalSeparator() const;

 protected:
  std::optional<double> ReadNumber(const std::string& text) override;
  void ShowEquals(bool stateOne) override;
  void WriteResult(const std::string& text) override;
  void AfterOperation(const std::string& op, bool refused) override;

 private:
  // A result formatted by the field; refused (a beep, the field unchanged, the error state)
  // when it does not fit. Answers whether it was written.
  bool WriteToField(const std::string& result);
  SavedNumberSettings saved_;
};

}  // namespace qx::calc
