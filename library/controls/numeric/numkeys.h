#pragma once
// The keystroke engine of numeric and time fields: one key applied to a right-aligned number
// (or a time "hh:mm" read as one number), without any window. The edit hands it its text,
// selection, flags and field, and stores what it answers.
#include <optional>
#include <string>

#include "gui/edit.h"

namespace qx::numkeys {

// What the engine needs of the field and of the run time besides the key.
struct Field {
  gui::FieldSpec fieldSpec;      // 'N', or 'C' with a "99:99" picture
  int width = 0;  // the room for the number: the template's width, else its FieldSpec's
  char dec = '.';           // decimal separator in effect
  char thou = ',';          // thousands separator in effect
  std::string stripChars;   // dropped when a text is read as a number
  bool dollarExtra = true;  // a "$" takes no digit position
};

struct Key {
  bool isChar = false;  // WM_CHAR (a character code) or WM_KEYDOWN (a virtual-key code)
  unsigned code = 0;    // the message's wParam; a character already in 1251
};

// The edit's state that a key reads and changes.
struct State {
  std::string text;
  int start = 0;  // selection, 0-based
  int finish = 0;
  bool minus = false;       // a minus typed on zero waits for the next digit
  bool replaceAll = false;  // the next key replaces the whole number
  bool overwrite = false;   // the Insert toggle is off and the edit's OverWrite is 1 or 2
};

struct Result {
  // The text to store, or none: refused (too wide for the field), or a move handed to the
  // edit's own caret handling.
  std::optional<std::string> text;
  int caret = 0;                  // with a text: the caret to set
  std::optional<int> moveCaret;   // a move with a selection: where the selection collapses
  bool handedOver = false;        // the key went back to the edit with the text untouched
  bool minus = false;
  bool replaceAll = false;
  int beeps = 0;
  bool eventReturn = false;  // the engine answered the message itself
};

// The characters dropped when a text is read as a number or pasted: the field's strip
// characters, less the decimal separator in effect. They were taken when the edit was made, so
// after the separators changed they may hold today's decimal separator, which must stay.
std::string DroppedChars(const Field& f);

// A text read as a number and written back by the field (the edit's SetField). sign applies
// to numbers, not to times; minus is cleared once a non-zero number results.
std::string SetField(const Field& f, const std::string& text, long sign, bool& minus);

// Whether a text set whole from outside is one number as a whole: blanks and the dropped
// characters aside, a sign, digits and one decimal separator (for a time, digits and ":"),
// with no more significant digits than a number keeps exactly.
bool IsWholeNumber(const Field& f, const std::string& text);

// Whether the field may show the text: the engine's own writing of a number it keeps exactly.
bool Holds(const Field& f, const std::string& text);

// One key. Never throws: a failure inside leaves the text as it was.
Result Apply(const Field& f, const State& s, const Key& k);

}  // namespace qx::numkeys
