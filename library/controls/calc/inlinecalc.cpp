#include "controls/calc/inlinecalc.h"

#include <cstring>

#include "rt/numbers.h"
#include "rt/settings.h"

namespace qx::calc {

InlineModel::CharAction InlineModel::Char(char c, bool hasSelection) {
  if (hasSelection) lKeepText = false;
  AutoClear();
  if (c == '\b' || (c >= '0' && c <= '9') || c == '.') {
    DoOperation(std::string(1, c));
    return CharAction::Insert;
  }
  if (c != 0 && std::strchr("cC+*-/=^", c)) DoOperation(std::string(1, c));
  return CharAction::Taken;
}

bool InlineModel::Enter() {
  if (!lEnterDone && lCalcInput) {
    DoOperation("=");
    lEnterDone = true;
    return true;
  }
  lEnterDone = false;
  return false;
}

void InlineModel::FocusGained(bool selectAll) {
  // Fixed decimals and scientific notation would spoil the results written into the text;
  // they are off while the user computes here, and the caller's again afterwards.
  if (!saved_.Saved()) saved_.Save();
  lOldFixed = rt::SetFixed(false);
  rt::SetScience(false);
  lEnterDone = false;
  if (selectAll) lKeepText = false;
  lCalcInput = false;
}

void InlineModel::FocusLost() {
  saved_.Restore();
  lEnterDone = false;
  lCalcInput = false;
}

void InlineModel::initcalc() {
  Engine::initcalc();
  fMemory = 0;
}

void InlineModel::BClear() {
  initcalc();
  SetValueZero();
  lKeepText = false;
}

char InlineModel::DecimalSeparator() const { return rt::GetDecimalSep(); }

std::optional<double> InlineModel::ReadNumber(const std::string& text) {
  // The un-formatter reads digits a double cannot hold as 0; more than the display's 15
  // integer digits are no number for the calculator.
  const char sep = DecimalSeparator();
  int whole = 0;
  for (char c : text) {
    if (c == sep) break;
    if (c >= '1' && c <= '9') ++whole;
    else if (c == '0' && whole > 0) ++whole;
  }
  if (whole > 15) return std::nullopt;
  return rt::UnTransform(text, "999999999999999999.999999");
}

bool InlineModel::WriteToField(const std::string& result) {
  // The result is written with "."; the field reads its own separators.
  const std::string shown = FormatForField(InFieldSeparators(result, DecimalSeparator()));
  if (shown.find('*') != std::string::npos) {
    // Too wide for the field: refused like an overflow, and the field keeps its text.
    Beep();
    lCalcError = true;
    lKeepText = false;
    return false;
  }
  SetText(shown);
  return true;
}

void InlineModel::WriteResult(const std::string& text) {
  // "Error" goes in as it is; the next character typed clears it.
  if (lCalcError) {
    SetText(text);
    return;
  }
  WriteToField(text);
}

void InlineModel::ShowEquals(bool stateOne) {
  if (!WriteToField(FloatToString(fResult))) {
    nCalcState = 1;
    return;
  }
  MarkChanged();
  lKeepText = true;
  nCalcState = 1;
  if (stateOne) fOperand1 = StringToFloat(Text());
}

void InlineModel::AfterOperation(const std::string& op, bool refused) {
  if (refused) return;
  if (op != "=") lEnterDone = false;
  if (op.size() == 1 && std::strchr("+/-*=C", op[0])) {
    const std::string text = Text();
    const size_t p = text.find(DecimalSeparator());
    PlaceCaretLater(static_cast<int>(p == std::string::npos ? text.size() : p));
  }
  lCalcInput = true;
}

}  // namespace qx::calc
