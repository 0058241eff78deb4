/*
 * Implements the engine's steps and its number-to-text conversions, and the pop-up's buttons over
 * them. State lives in the engine's public fields: nCalcState 1 means nothing is pending, and 2
 * means fOperand1 and sPendingOp wait for a second operand. lKeepText false makes the next
 * AutoClear empty the text, and lCalcError turns each DoOperation into a refusal until AutoClear
 * or initcalc resets it. In the pop-up, each Write reruns TidyDisplay through EditChange.
 * FloatToString and StringToFloat change the run time's decimals setting, which
 * SavedNumberSettings puts back.
 */
#include "controls/calc/calcengine.h"

#include <charconv>
#include <cmath>

#include "rt/numbers.h"
#include "rt/settings.h"
#include "rt/strings.h"

namespace qx::calc {

// A second Save before Restore overwrites the first record.
void SavedNumberSettings::Save() {
  decimals_ = rt::GetDecimals();
  fixed_ = rt::GetFixed();
  science_ = rt::GetScience();
  saved_ = true;
}

void SavedNumberSettings::Restore() {
  // Only the first Restore after a Save writes anything back.
  if (!saved_) return;
  saved_ = false;
  rt::SetDecimals(decimals_);
  rt::SetFixed(fixed_);
  rt::SetScience(science_);
}

namespace {

// The largest number the display shows: 15 integer digits.
constexpr double kLargest = 999999999999999.0;

// True only for a one-character op found in set, so "" never matches; "+" matches "^%*+/-", "+-"
// does not.
bool IsOneOf(const std::string& op, const char* set) {
  return op.size() == 1 && std::string(set).find(op[0]) != std::string::npos;
}

}  // namespace

void Engine::DoOperation(const std::string& op) {
  // In the error state no rule applies, not even "C"; the hook still runs, with refused set.
  if (lCalcError) {
    AfterOperation(op, true);
    return;
  }
  // Reading may itself start the error state and widen the decimals setting, so each branch reads
  // only where it needs the number.
  auto x = [&] { return StringToFloat(Text()); };
  if (op == "C" || op == "c") {
    BClear();
  } else if (op == "S" || op == "I") {
    // Acts on the operand being typed, and Show forces state 1, so the state is put back and a
    // pending operator survives: 9, +, 4, S shows 2, and "=" then gives 9 + 2 = 11.
    double& operand = nCalcState == 1 ? fOperand1 : fOperand2;
    const int state = nCalcState;
    operand = x();
    fResult = op == "S" ? std::sqrt(operand) : MyDiv(1, operand);
    Show();
    nCalcState = state;
  } else if (IsOneOf(op, "^%*+/-") && nCalcState == 1) {
    nCalcState = 2;
    lKeepText = false;
    sPendingOp = op;
    fOperand1 = x();
    // A text that is no number leaves its error on the display, not the text as typed.
    if (lCalcError) {
      Show();
      nCalcState = 2;
    }
  } else if (op == "=") {
    // Taken before Show forces state 1. A repeated "=" reads the shown result as the second
    // operand: 2 + 3 = shows 5, and = again gives 2 + 5 = 7.
    const bool stateOne = nCalcState == 1;
    fOperand2 = x();
    Evaluate();
    ShowEquals(stateOne);
  } else if (IsOneOf(op, "+/-*") && nCalcState == 2) {
    // A chain: the pending operation is done and the new operator waits for its operand.
    fOperand2 = x();
    Evaluate();
    Show();
    // Read back from the shown text, not fResult, so it carries the display's rounding, or 0 after
    // "Error".
    fOperand1 = StringToFloat(Text());
    lKeepText = false;
    nCalcState = 2;
    sPendingOp = op;
  } else if (op == "%" && nCalcState == 2) {
    fOperand2 = (fOperand1 / 100) * x();
    Evaluate();
    Show();
    nCalcState = 1;
  }
  AfterOperation(op, false);
}

void Engine::Evaluate() {
  // An empty pending op counts as "+"; only its first character is looked at.
  const char op = sPendingOp.empty() ? '+' : sPendingOp[0];
  switch (op) {
    // 50 % 8 = gives 8 * 0.5 = 4.
    case '%': fResult = fOperand2 * (fOperand1 / 100); break;
    case '^': fResult = std::pow(fOperand1, fOperand2); break;
    case '/': fResult = MyDiv(fOperand1, fOperand2); break;
    case '-': fResult = fOperand1 - fOperand2; break;
    case '*': fResult = fOperand1 * fOperand2; break;
    default: fResult = fOperand1 + fOperand2; break;
  }
}

void Engine::Show() {
  WriteResult(FloatToString(fResult));
  lKeepText = false;
  nCalcState = 1;
}

void Engine::ShowEquals(bool) { Show(); }

std::string Engine::FloatToString(double value) {
  // A root of a negative number or a power without a real value is an error like an overflow.
  if (!std::isfinite(value) || std::fabs(value) > kLargest) lCalcError = true;
  if (lCalcError) {
    lKeepText = false;
    nCalcState = 1;
    return "Error";
  }
  if (value == 0) value = 0;  // no "-0."
  const bool negative = value < 0;
  // Counts integer digits so sign and integer part plus decimals fill 17 places: -123.5 gives 3
  // digits, length 4, precision 13, trimmed to "-123.5" with decimals 1.
  int digits = 1;
  for (double whole = std::trunc(std::fabs(value)); whole >= 10; whole = std::trunc(whole / 10))
    ++digits;
  const int length = digits + (negative ? 1 : 0);
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 17 - length);
  std::string text(buf, res.ptr);
  size_t point = text.find('.');
  if (point == std::string::npos) {
    text += '.';
    point = text.size() - 1;
  }
  while (text.size() > point + 1 && text.back() == '0') text.pop_back();
  rt::SetDecimals(static_cast<int>(text.size() - point - 1));
  return text;
}

double Engine::StringToFloat(const std::string& text) {
  // In the error state nothing is read and the decimals setting is untouched.
  if (lCalcError) return 0;
  size_t point = text.find('.');
  if (point != std::string::npos) {
    int n = static_cast<int>(text.size() - point - 1);
    // The decimals setting only widens: "1.25" raises 1 to 2, and "1.5" leaves 2 alone.
    if (n > rt::GetDecimals()) rt::SetDecimals(n);
  }
  const std::optional<double> n = ReadNumber(text);
  if (!n || !std::isfinite(*n) || std::fabs(*n) > kLargest) {
    // Never a quiet wrong number: the next digit starts again, as after any error.
    lCalcError = true;
    lKeepText = false;
    return 0;
  }
  return *n;
}

std::optional<double> Engine::ReadNumber(const std::string& text) { return DisplayNumber(text); }

double Engine::MyDiv(double a, double b) {
  // The 0 returned never shows: with the error set, the next FloatToString gives "Error".
  if (b == 0) {
    lCalcError = true;
    return 0;
  }
  return a / b;
}

void Engine::AutoClear() {
  // Only the first digit after a result, an operator or an error empties the text.
  if (lKeepText) return;
  Write("");
  lKeepText = true;
  lCalcError = false;
}

void Engine::initcalc() {
  fOperand1 = fOperand2 = fResult = 0;
  // With both operands 0 and "+" pending, a first "=" shows the typed number itself.
  sPendingOp = '+';
  lKeepText = true;
  nCalcState = 1;
  lCalcError = false;
}

void Engine::BClear() {
  initcalc();
  // Overrides initcalc's true so the next digit replaces the cleared text.
  lKeepText = false;
}

// --- the pop-up's buttons ---

void PopUpModel::Open(const rt::Value& initial) {
  // Saved first, since FloatToString and StringToFloat below change the decimals setting.
  saved_.Save();
  fMemory = 0;
  initcalc();
  // Nil or blank text keeps the "0.0" from initcalc.
  const bool empty = initial.IsNil() || (initial.IsString() && rt::AllTrim(initial.AsString()).empty());
  if (!empty) {
    if (initial.IsString()) {
      // Shown as the engine would show it, so a text that holds no number shows "Error".
      Write(FloatToString(StringToFloat(initial.AsString())));
    } else {
      lCalcError = true;
      Write("Error");
    }
  }
  lOldFixed = rt::SetFixed(false);
  rt::SetScience(false);
}

void PopUpModel::initcalc() {
  Engine::initcalc();
  Write("0.0");
}

void PopUpModel::BClear() {
  Engine::BClear();
  Refocus();
}

void PopUpModel::Digit(char d) {
  AutoClear();
  Write(Text() + d);
  // Changes nothing but runs AfterOperation, which refocuses the display.
  DoOperation("");
}

void PopUpModel::BDot() {
  AutoClear();
  std::string t = Text();
  // Only the first point is added.
  if (t.find('.') == std::string::npos) Write(t + '.');
  DoOperation(".");
}

void PopUpModel::BPlusMinus() {
  std::string t = Text();
  // Toggles the leading minus on the text as it stands, without AutoClear, so it works on a shown
  // result; an empty text stays empty.
  if (!t.empty()) Write(t[0] == '-' ? t.substr(1) : "-" + t);
  DoOperation("");
}

void PopUpModel::BClearEntry() {
  // Clears only the entry: operands and the pending operator stay, and the next digit replaces
  // "0.0".
  Write("0.0");
  lKeepText = false;
  Refocus();
}

void PopUpModel::BMemClear() {
  fMemory = 0;
  SetMemoryText("");
  DoOperation("");
}

void PopUpModel::BMemPlus() { MemoryKey('+'); }
void PopUpModel::BMemMinus() { MemoryKey('-'); }
void PopUpModel::BMemTimes() { MemoryKey('*'); }

void PopUpModel::MemoryKey(char how) {
  const double v = StringToFloat(Text());
  if (lCalcError) {
    // The display holds no number: the memory stays, the display says so.
    Write(FloatToString(v));
    DoOperation("");
    return;
  }
  if (how == '+') fMemory += v;
  else if (how == '-') fMemory -= v;
  else fMemory *= v;
  MemoryChanged();
}

void PopUpModel::MemoryChanged() {
  // A memory of exactly 0 shows no memory line, so M+ 5 then M- 5 blanks it.
  if (fMemory == 0) {
    BMemClear();
    return;
  }
  // FloatToString here also sets the run time's decimals to those of the memory.
  SetMemoryText("M=" + rt::Right(std::string(10, ' ') + FloatToString(fMemory), 18));
  DoOperation("");
}

void PopUpModel::BMemRecall() {
  // Takes the memory line's shown text, not fMemory.
  if (fMemory != 0) Write(rt::SubStr(MemoryText(), 3));
  DoOperation("");
}

void PopUpModel::SaveExit() {
  // A pending operation is finished first, so 2, +, 3 then OK exports 5, not 3.
  if (IsOneOf(sPendingOp, "^%*+/-") && nCalcState == 2) DoOperation("=");
  SEXPORT = Text();
}

void PopUpModel::EditChange() {
  const std::string text = Text();
  const Tidied t = TidyDisplay(text);
  if (t.text != text) {
    SetText(t.text);
    // Rewriting the text puts the caret first; typing goes on at the end.
    SetCaret(t.caret >= 0 ? t.caret : static_cast<int>(t.text.size()));
  }
  // refocus is set only when a leading point got its 0.
  if (t.refocus) DoOperation("");
}

Tidied TidyDisplay(const std::string& text) {
  Tidied t{text};
  // Each change is notified again, so the rules run until the text stays.
  for (bool changed = true; changed;) {
    changed = false;
    size_t first = t.text.find('.');
    // One point goes per pass, and then the rules run again: "1.2.3" becomes "12.3" with the caret
    // at 2; "..5" becomes ".5", then "0.5".
    if (first != std::string::npos && t.text.find('.', first + 1) != std::string::npos) {
      t.text.erase(first, 1);
      if (first != 0) t.caret = static_cast<int>(first) + 1;
      changed = true;
      continue;
    }
    if (!t.text.empty() && t.text[0] == '.') {
      t.text.insert(0, 1, '0');
      t.refocus = true;
      changed = true;
    } else if (t.text.compare(0, 2, "00") == 0) {
      t.text.erase(0, 1);
      changed = true;
    }
  }
  return t;
}

std::optional<double> DisplayNumber(const std::string& text) {
  size_t i = 0;
  const size_t n = text.size();
  while (i < n && text[i] == ' ') ++i;
  bool negative = false;
  if (i < n && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  // The leading "0" makes a text of only a sign or a point, such as "-" or ".", read as 0.
  std::string digits = "0";
  int whole = 0;  // integer digits after the leading zeros
  while (i < n && text[i] >= '0' && text[i] <= '9') {
    // Leading zeros don't count, so "000123" counts 3 toward the 15-digit limit.
    if (whole > 0 || text[i] != '0') ++whole;
    digits += text[i++];
  }
  if (i < n && text[i] == '.') {
    digits += text[i++];
    while (i < n && text[i] >= '0' && text[i] <= '9') digits += text[i++];
  }
  while (i < n && text[i] == ' ') ++i;
  // Any leftover character, such as a second point or the "e" of "1e5", makes the text no number.
  if (i < n || whole > 15) return std::nullopt;
  double v = 0;
  // Digits too far right of the point for a double read as 0, as the display would show them.
  std::from_chars(digits.data(), digits.data() + digits.size(), v);
  // Zero comes back as +0, so "-0" gives no negative zero.
  if (v == 0) return 0.0;
  return negative ? -v : v;
}

std::string InFieldSeparators(const std::string& result, char decimalSep) {
  std::string t = result;
  for (char& c : t)
    if (c == '.') c = decimalSep;
  return t;
}

}  // namespace qx::calc
