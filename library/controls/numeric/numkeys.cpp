/*
 * Applies one keystroke to a numeric or time field without any window: Apply takes the field's
 * separators, picture, width and decimals, the edit's text, selection and flags, and a key, and
 * answers the new text, caret and flags. Engine runs twelve steps in a fixed order over its own
 * members, each step reading what the earlier ones left, chiefly lInDec, nStart, nFinish, cInt and
 * cFrac. SetField, Holds and IsWholeNumber format and check texts with the same separators and the
 * same limit of 15 significant digits. Any std::exception gives a result that carries back only
 * minus and replaceAll.
 */
#include "controls/numeric/numkeys.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "rt/numbers.h"
#include "rt/strings.h"

namespace qx::numkeys {
namespace {

// Virtual keys, and the characters that share their codes.
constexpr unsigned kBack = 8, kTab = 9, kEnter = 13, kEnd = 35, kHome = 36, kLeft = 37,
                   kRight = 39, kDelete = 46;

bool OneOf(unsigned k, std::initializer_list<unsigned> ks) {
  for (unsigned x : ks)
    if (k == x) return true;
  return false;
}

int Len(const std::string& s) { return static_cast<int>(s.size()); }
// The 1-based position of c in s, as rt::At gives it; the steps treat 0 as absent.
int At(char c, const std::string& s) { return static_cast<int>(rt::At(std::string(1, c), s)); }
// The character at a 1-based position; 0 outside the text.
char CharAt(const std::string& s, int pos) { return pos >= 1 && pos <= Len(s) ? s[pos - 1] : 0; }
// Removes count characters from a 1-based position, as far as there are any.
std::string Remove(const std::string& s, int pos, int count) {
  // An out-of-range position or a count below 1 leaves s unchanged, so callers may pass positions
  // past the end.
  if (pos < 1 || pos > Len(s) || count < 1) return s;
  return rt::Stuff(s, pos, count, "");
}
// Inserts after a 1-based position (0: in front).
std::string InsertAfter(const std::string& s, int pos, const std::string& what) {
  // Out-of-range positions are clamped: -3 inserts in front, and a position past the end appends.
  // InsertAfter("12", 1, "5") gives "152".
  if (pos < 0) pos = 0;
  if (pos > Len(s)) pos = Len(s);
  return s.substr(0, pos) + what + s.substr(pos);
}

// A text's number, read with the separators in effect: the thousands separator skipped and
// the decimal separator taken as the point, so that "1.234,56" is not read as 1.234.
double Num(const Field& f, const std::string& text) {
  std::string t;
  t.reserve(text.size());
  for (char c : text) {
    // When both separators are the same character it is not skipped but read as the point.
    if (c == f.thou && f.thou != f.dec) continue;
    t += c == f.dec ? '.' : c;
  }
  return rt::Val(t);
}

std::string TemplatePart(const std::string& picture) {
  // A picture starting with "@" has its functions before the first blank and its template after
  // it: "@R 99:99" gives "99:99", and "@R" with no blank gives an empty template.
  if (!picture.empty() && picture[0] == '@') {
    size_t blank = picture.find(' ');
    return blank == std::string::npos ? std::string() : picture.substr(blank + 1);
  }
  return picture;
}

std::string Format(const Field& f, double n) {
  if (f.fieldSpec.ValType() == 'N') return f.fieldSpec.Transform(rt::Value(n));
  // A time is a number written through its picture.
  return rt::Transform(rt::Value(n), TemplatePart(f.fieldSpec.Picture()));
}

// The significant digits a double keeps exactly.
constexpr int kMaxDigits = 15;

// The digits of a number from its first non-zero one, the fraction's trailing zeros left out.
int SignificantDigits(const std::string& whole, const std::string& frac) {
  // Only digits are collected, so signs, blanks and separators do not count. Whole " 0012" and
  // fraction "340" give "001234", whose first non-zero digit leaves 4.
  std::string digits, decimals;
  for (char c : whole)
    if (c >= '0' && c <= '9') digits += c;
  for (char c : frac)
    if (c >= '0' && c <= '9') decimals += c;
  while (!decimals.empty() && decimals.back() == '0') decimals.pop_back();
  digits += decimals;
  const size_t first = digits.find_first_not_of('0');
  return first == std::string::npos ? 0 : static_cast<int>(digits.size() - first);
}

std::string Strip(const std::string& t, const std::string& chars) {
  std::string out;
  for (char c : t)
    if (chars.find(c) == std::string::npos) out += c;
  return out;
}

}  // namespace

std::string DroppedChars(const Field& f) {
  std::string chars = f.stripChars;
  // The decimal separator is kept out of the stripped characters so that the number keeps its
  // point.
  chars.erase(std::remove(chars.begin(), chars.end(), f.dec), chars.end());
  return chars;
}

std::string SetField(const Field& f, const std::string& t, long sign, bool& minus) {
  const bool time = t.find(':') != std::string::npos;
  std::string clean;
  double number;
  // Text with a thousands separator, or without a colon, is read as a number with the sign
  // applied; otherwise only the colons are stripped and the sign is ignored.
  if (t.find(f.thou) != std::string::npos || !time) {
    clean = Strip(t, DroppedChars(f));
    number = Num(f, clean) * static_cast<double>(sign);
  } else {
    clean = Strip(t, ":");
    number = Num(f, clean);
  }
  std::string result = Format(f, number);
  // A pending minus, typed while the value was zero, is dropped once a non-time text holds a
  // non-zero number.
  if (minus && !time && Num(f, clean) * static_cast<double>(sign) != 0) minus = false;
  return result;
}

bool IsWholeNumber(const Field& f, const std::string& text) {
  // Any type other than 'N' is treated as a time: one colon allowed, no sign and no decimal
  // separator.
  const bool time = f.fieldSpec.ValType() != 'N';
  const std::string t = Strip(text, DroppedChars(f));
  std::string whole, frac;
  bool inFrac = false, colon = false;
  size_t i = 0;
  if (!time && !t.empty() && (t[0] == '-' || t[0] == '+')) i = 1;
  for (; i < t.size(); ++i) {
    const char c = t[i];
    if (c >= '0' && c <= '9') {
      (inFrac ? frac : whole) += c;
    } else if (time && c == ':' && !colon) {
      colon = true;
    } else if (!time && c == f.dec && !inFrac) {
      inFrac = true;
    } else {
      return false;
    }
  }
  // A text with no digits, such as "" or "-", is no number.
  if (whole.empty() && frac.empty()) return false;
  return SignificantDigits(whole, frac) <= kMaxDigits;
}

bool Holds(const Field& f, const std::string& text) {
  bool minus = false;
  // The text must come back unchanged when formatted again and must hold no '*', which marks a
  // number the field cannot show.
  if (text.find('*') != std::string::npos || SetField(f, text, 1, minus) != text) return false;
  const bool time = f.fieldSpec.ValType() != 'N';
  // For a time the whole text is counted as the integer part.
  const size_t dec = time ? std::string::npos : text.find(f.dec);
  const std::string whole = text.substr(0, dec);
  const std::string frac = dec == std::string::npos ? std::string() : text.substr(dec + 1);
  return SignificantDigits(whole, frac) <= kMaxDigits;
}

namespace {

// One keystroke's run: the field is referenced, r collects the result, and the other members carry
// the key and the edit's state from step to step.
struct Engine {
  explicit Engine(const Field& field) : f(field) {}

  const Field& f;
  Result r;

  // The key and the edit's state as the steps change them.
  unsigned nKey = 0;
  std::string cKey;
  bool keyDown = false, isChar = false, moveKey = false;
  // nStart and nFinish are 0-based caret positions; the 1-based helpers are called with nStart +
  // 1.
  int nStart = 0, nFinish = 0, nCaret = 0;
  std::string cText, cOldText;
  char cDec = '.', cThou = ',';
  // lInDec says the caret is in the fraction; lNoAdvance that the key has already been spent on
  // removing a selection; lContinue is cleared when a separator is typed again inside the
  // fraction.
  bool lInDec = false, lNoAdvance = false, lContinue = true;
  int nDec = 0, nRoom = 0, nWidth = 0;
  int nSkip = 0;
  bool lSkipped = false;
  // In RemoveSelection the separator's 1-based position; from Split on, the caret's 1-based
  // position within cFrac.
  int nDecPos = 0;
  std::string cInt, cFrac, cNew, zeros;

  // r.minus is passed by reference, so each formatting can drop a pending minus.
  std::string SetFieldOf(const std::string& t, long sign) { return SetField(f, t, sign, r.minus); }
  void InvalidAction() { ++r.beeps; }
  // The fraction cut to the field's decimals: with 2 decimals, "345" gives "34".
  std::string FracPart() const { return rt::Left(cFrac, nDec); }

  // The order matters: each step works on the selection, the side and the parts that the steps
  // before it left.
  Result Run(const State& s, const Key& k) {
    Start(s, k);
    DecimalSide();
    Overwrite(s.overwrite);
    RemoveSelection();
    Dollar();
    // A handed-over move returns before Split and Store, so the result carries no text or caret,
    // only handedOver and moveCaret.
    if (HandMoveOver()) return r;
    Split();
    if (r.replaceAll)
      ReplaceWhole();
    else if (keyDown && (nKey == kBack || nKey == kDelete))
      BackOrDelete();
    else
      OtherKey();
    KeepCaretInInteger();
    Store();
    return r;
  }

  // 1. Start.
  void Start(const State& s, const Key& k) {
    r.minus = s.minus;
    r.replaceAll = s.replaceAll;
    nKey = k.code;
    // For a key-down the virtual-key code becomes the character: Delete (46) reads as "." and Home
    // (36) as "$", which is why the separator case in ReplaceWhole requires a typed character.
    cKey = std::string(1, static_cast<char>(nKey & 0xFF));
    nStart = s.start;
    nFinish = s.finish;
    cText = s.text;
    cOldText = s.text;
    nCaret = nStart;
    cDec = f.dec;
    cThou = f.thou;
    nDec = f.fieldSpec.Decimals();
    nRoom = f.width;
    nWidth = f.width;
    keyDown = !k.isChar;
    isChar = k.isChar;
    moveKey = OneOf(nKey, {kEnd, kHome, kLeft, kRight, kEnter, kTab});
    // A replace-all from the edit's state survives only while the selection still spans the whole
    // text.
    if (r.replaceAll && !(nStart == 0 && nFinish == Len(cText))) r.replaceAll = false;
  }

  // 2. Decimal side.
  void DecimalSide() {
    if (nDec <= 0) return;
    const std::string& pic = f.fieldSpec.Picture();
    // A picture without a point shows no fraction, whatever the field's decimals.
    if (!pic.empty() && pic.find('.') == std::string::npos) {
      nDec = 0;
      return;
    }
    int p = At(cDec, cText);
    // A separator at or before the caret puts the caret in the fraction: in "12.34" with the caret
    // at 3, p is 3.
    if (p >= 1 && p <= nStart) {
      lInDec = true;
    } else if (p == nStart + 1 && nFinish > nStart + 1) {
      lInDec = true;
      ++nStart;
    } else {
      lInDec = false;
    }
  }

  // 3. Overwrite: the character under the caret is selected, so that the key replaces it.
  void Overwrite(bool overwrite) {
    if (overwrite && nStart == nFinish &&
        !OneOf(nKey, {kEnd, kHome, kEnter, kTab, kLeft, kRight, kBack, kDelete})) {
      // Overwrite selects one character, or two when the next one is a thousands separator, so the
      // separator and the digit after it are replaced together; never past the text's end.
      nSkip = CharAt(cText, nStart + 1) == cThou ? 2 : 1;
      if (nStart + nSkip <= Len(cText)) nFinish += nSkip;
      nSkip = 0;
    }
  }

  // 4. Selection removal.
  void RemoveSelection() {
    if (nStart == nFinish || r.replaceAll) return;
    // Selecting everything turns into a replace-all.
    if (nStart == 0 && nFinish == Len(cText)) {
      r.replaceAll = true;
      lInDec = false;
    } else if (!moveKey) {
      nDecPos = At(cDec, cText);
      // A selection reaching the separator is cut from the integer and fraction parts separately,
      // keeping the separator. In "123.45", selecting from 1 to 5 leaves "1" and "5", so "1.5"
      // before formatting.
      if (nDecPos > 0 && nFinish >= nDecPos) {
        cInt = cText.substr(0, nDecPos - 1);
        cFrac = cText.substr(nDecPos);
        cText = Remove(cInt, nStart + 1, nFinish - nStart) + cDec;
        if (nFinish > nDecPos) {
          cText += nStart < nDecPos ? Remove(cFrac, 1, nFinish - nDecPos)
                                    : Remove(cFrac, nStart - nDecPos + 1, nFinish - nStart);
        } else {
          cText += cFrac;
        }
        cText = SetFieldOf(cText, 1);
        if (lInDec) {
          nCaret = nKey == kDelete || nKey == kBack ? nStart : nStart + 1;
        } else {
          nCaret = At(cDec, cText) - 1;
          nStart = nFinish = nCaret;
        }
      } else {
        // A selection within the integer part, or in a text without a separator, is removed as it
        // stands.
        cText = Remove(cText, nStart + 1, nFinish - nStart);
        nCaret = nFinish;
      }
    }
    // After a removal, Back and Delete have done their work, and a typed character takes the
    // selection's place without moving the caret further.
    lNoAdvance = nKey == kDelete || nKey == kBack || isChar;
  }

  // 5. Dollar.
  void Dollar() {
    if (size_t d = cText.find('$'); d != std::string::npos) {
      // The dollar sign is blanked so that the text reads as a number; unless the field has an
      // extra place for it, it costs one position of room.
      cText[d] = ' ';
      if (!f.dollarExtra) --nRoom;
    }
  }

  // 6. A move with a selection goes back to the edit, which collapses the selection.
  bool HandMoveOver() {
    if (!(moveKey && (r.replaceAll || nStart != nFinish))) return false;
    r.replaceAll = false;
    r.handedOver = true;
    // Left collapses a selection to its start, shifted one right; Right to its end, shifted one
    // left.
    if (keyDown && nKey == kLeft) r.moveCaret = nStart == nFinish ? nStart : nStart + 1;
    if (keyDown && nKey == kRight) r.moveCaret = nStart == nFinish ? nFinish : nFinish - 1;
    return true;
  }

  // 7. Split.
  void Split() {
    if (nDec > 0) {
      int p = At(cDec, cText);
      // With no separator, or no text, both parts are "0".
      if (p == 0 || cText.empty()) {
        cInt = '0';
        cFrac = '0';
      } else {
        cInt = cText.substr(0, p - 1);
        cFrac = cText.substr(p);
      }
      // In "12.34" with the caret at 3, after the point, cInt is "12" and nDecPos 1, so the next
      // digit becomes the first of the fraction.
      if (lInDec) nDecPos = nStart - Len(cInt);
    } else {
      cInt = cText;
      cFrac.clear();
    }
    zeros = std::string(nDec > 0 ? nDec : 0, '0');
  }

  // 8. The key replaces the whole number.
  void ReplaceWhole() {
    // A typed separator on a replace-all starts the value 0 with the caret after the separator;
    // typed again inside the fraction, it is taken with the text unchanged.
    if ((cKey == "." || cKey == ",") && !keyDown) {
      if (lInDec) {
        lContinue = false;
        r.eventReturn = true;
      } else {
        lInDec = true;
        cInt = '0';
        cFrac = zeros;
      }
    } else if (cKey == "-") {
      r.minus = true;
      cInt = '0';
      cFrac = zeros;
    } else {
      // Any other key becomes the whole integer part, with the fraction zeroed.
      cInt = cKey;
      cFrac = zeros;
    }
    if (lContinue) {
      cText = SetFieldOf(cInt + cDec + cFrac, 1);
      r.replaceAll = false;
      // The caret ends after the separator in the fraction, before it otherwise, and at the end
      // without decimals.
      if (nDec > 0) nCaret = lInDec ? At(cDec, cText) : At(cDec, cText) - 1;
      else nCaret = Len(cText);
    }
  }

  // 9. Backspace and Delete.
  void BackOrDelete() {
    // A Back or Delete that removed a selection is not applied a second time.
    if (lNoAdvance) return;
    if (lInDec) {
      if (nKey == kBack) {
        --nDecPos;
        // In "12.34", Back with the caret after the 3 starts with nDecPos 2 and, at 1, removes the
        // first fraction digit: "12.4" before formatting.
        if (nDecPos <= 1) cFrac = Remove(cFrac, nDecPos < 1 ? 1 : nDecPos, 1);
        else cFrac = Remove(cFrac, nDecPos, 1) + std::string(nDec - 1, '0');
        --nCaret;
      } else {
        if (nDecPos == 1) cFrac = Remove(cFrac, 1, 1);
        else cFrac = Remove(cFrac, nDecPos, 1) + std::string(nDec - 1, '0');
      }
    } else if (nKey == kBack) {
      if (nStart > 1) {
        // Back just after a thousands separator removes it and the digit in front of it: in
        // "1,234" with nStart 2, "234" remains.
        if (CharAt(cInt, nStart) == cThou) cInt = Remove(cInt, nStart - 1, 2);
        else cInt = Remove(cInt, nStart, 1);
      } else {
        cInt = rt::SubStr(cInt, nStart + 1);
      }
    } else {
      cInt = Remove(cInt, nStart + 1, 1);
      ++nCaret;
    }
    if (f.fieldSpec.ValType() == 'N') {
      cText = SetFieldOf(cInt + cDec + FracPart(), 1);
      std::string t = cText;
      // A dollar sign in front of the number is left out of the zero check; a value of zero puts
      // the caret just before the separator, or at the end.
      if (size_t d = t.find_first_not_of(' '); d != std::string::npos && t[d] == '$') t.erase(d, 1);
      if (Num(f, t) == 0) nCaret = nDec > 0 ? At(cDec, cText) - 1 : Len(cText);
    } else {
      // A time keeps only its integer part.
      cText = SetFieldOf(cInt, 1);
    }
  }

  // 10. Other keys.
  void OtherKey() {
    if (nKey == kEnd) {
      if (nDec > 0) lInDec = true;
    } else if (nKey == kHome) {
      lInDec = false;
    } else if (nKey == kLeft) {
      if (nCaret > 0) --nCaret;
    } else if (nKey == kRight) {
      if (nCaret < Len(cText)) {
        lInDec = true;
        ++nCaret;
      }
    } else if (cKey == "-" && cText.find('-') == std::string::npos) {
      const std::string trimmed = rt::LTrim(cInt);
      // A minus on a zero value is held as pending; on a non-zero value it negates the number when
      // the field has room for the sign, and beeps otherwise.
      if (Num(f, trimmed) == 0 && Num(f, cFrac) == 0) {
        r.minus = true;
      } else if (nDec > 0) {
        if (Len(trimmed + cDec + FracPart()) >= nRoom) InvalidAction();
        else cText = SetFieldOf(cInt + cDec + FracPart(), -1);
      } else {
        if (Len(trimmed) >= nRoom) InvalidAction();
        else cText = SetFieldOf(cInt, -1);
      }
    } else if (cKey == "+" && cText.find('-') != std::string::npos) {
      // cInt already holds the minus, so sign -1 makes the number positive: "-12" times -1 is 12.
      cText = SetFieldOf(cInt + cDec + FracPart(), -1);
    } else if (cKey == "," || cKey == ".") {
      if (!lInDec && nDec > 0) {
        lInDec = true;
        nCaret = At(cDec, cText);
      }
      // A separator key is always taken; outside the fraction it moves the caret just after the
      // separator.
      r.eventReturn = true;
    } else if (cKey[0] >= '0' && cKey[0] <= '9') {
      Digit();
    }
  }

  // 10, a digit: into the fraction, or into the integer part as far as the field has room.
  void Digit() {
    const long sign = r.minus ? -1 : 1;
    if (lInDec) {
      const std::string fracBefore = cFrac;
      // The digit goes at the caret's place in the fraction, and FracPart then cuts to the
      // decimals, so with 2 decimals a 5 typed in front of "34" gives "53".
      cFrac = InsertAfter(cFrac, nDecPos - 1, cKey);
      // A digit past 15 significant digits restores the fraction and beeps.
      if (SignificantDigits(cInt, FracPart()) > kMaxDigits) {
        cFrac = fracBefore;
        InvalidAction();
      } else if (!lNoAdvance) {
        ++nCaret;
      }
      cText = SetFieldOf(cInt + cDec + FracPart(), sign);
      return;
    }
    // Among the leading blanks the digit goes in front of the number's first digit. A caret
    // before the first character counts as standing on it: otherwise the digit would go in
    // front of the blanks and fall off the field's left end.
    if (const int at = nStart < 1 ? 1 : nStart; CharAt(cInt, at) == ' ') {
      nSkip += at - nStart;
      nStart = at;
      // With cInt "   12" and nStart 1, the loop stops at the "1" with nStart 4 and nSkip 3; after
      // the decrements the digit goes after position 3, giving "   512".
      while ((CharAt(cInt, nStart) == ' ' || CharAt(cInt, nStart) == '-' ||
              CharAt(cInt, nStart) == ':') &&
             nStart <= Len(cInt)) {
        ++nStart;
        ++nSkip;
      }
      lSkipped = true;
      --nSkip;
      --nStart;
      nCaret = nStart;
    }
    const std::string trimmed = rt::LTrim(cInt);
    const std::string intBefore = cInt;
    const int caretBefore = nCaret;
    const bool noAdvanceBefore = lNoAdvance;
    auto insert = [&] {
      cInt = InsertAfter(cInt, nStart, cKey);
      nCaret = lSkipped ? nFinish + nSkip : nFinish;
    };
    // A digit past a double's precision would show other digits than those typed.
    auto refuseImprecise = [&] {
      if (cInt == intBefore || SignificantDigits(cInt, FracPart()) <= kMaxDigits) return;
      cInt = intBefore;
      nCaret = caretBefore;
      lNoAdvance = noAdvanceBefore;
      InvalidAction();
    };
    if (nDec > 0) {
      const bool zero = Num(f, trimmed) == 0;
      // The integer part, separator and fraction must stay shorter than the room, except when the
      // integer part is zero.
      if (Len(trimmed + cDec + FracPart()) < nRoom || zero) {
        if (zero && (Num(f, cOldText) == 0 || nFinish >= nDecPos)) {
          cInt = cKey;
          // A caret past the end is later clamped by Store and moved back before the separator by
          // step 11.
          nCaret = 32767;
          lNoAdvance = false;
        } else {
          insert();
        }
      } else {
        InvalidAction();
      }
      refuseImprecise();
      // Only the rightmost nWidth characters of the integer part are kept, so surplus leading
      // blanks fall away.
      cNew = rt::Right(cInt, nWidth) + cDec + FracPart();
    } else {
      // A 'C' field only inserts, with no replacing of a zero.
      if (f.fieldSpec.ValType() == 'C' && Len(trimmed) < nRoom) {
        insert();
      } else if (Len(trimmed) < nRoom || Num(f, cInt) == 0) {
        // Zero now and zero before: the digit replaces the integer part, with the caret at the
        // field's width.
        if (Num(f, cInt) == 0 && Num(f, cOldText) == 0) {
          cInt = cKey;
          nCaret = nWidth;
        } else {
          insert();
        }
      } else {
        InvalidAction();
      }
      refuseImprecise();
      cNew = rt::Right(cInt, nWidth);
    }
    cText = SetFieldOf(cNew, sign);
  }

  // 11. In the integer part the caret stays left of the separator.
  void KeepCaretInInteger() {
    if (!lInDec && nDec > 0) {
      nDecPos = At(cDec, cText) - 1;
      // In "12.34" nDecPos becomes 2, so a caret at 3 goes back to 2.
      if (nCaret >= nDecPos && !lNoAdvance) nCaret = nDecPos;
    }
  }

  // 12. Store, unless the field cannot show the number.
  void Store() {
    // A '*' means the field cannot show the number: the text is left out of the result and the key
    // beeps. The check is made again after formatting.
    if (cText.find('*') != std::string::npos) {
      InvalidAction();
      return;
    }
    cText = SetFieldOf(cText, 1);
    if (cText.find('*') != std::string::npos) {
      InvalidAction();
      return;
    }
    r.text = cText;
    r.eventReturn = true;
    // Positions such as 32767 are clamped into 0 to the text's length.
    if (nCaret < 0) nCaret = 0;
    if (nCaret > Len(cText)) nCaret = Len(cText);
    r.caret = nCaret;
  }
};

}  // namespace

Result Apply(const Field& f, const State& s, const Key& k) {
  // An exception in any step gives the result built in the catch, with the old minus and
  // replace-all flags.
  try {
    Engine e(f);
    return e.Run(s, k);
  } catch (const std::exception&) {
    Result r;
    r.minus = s.minus;
    r.replaceAll = s.replaceAll;
    return r;
  }
}

}  // namespace qx::numkeys
