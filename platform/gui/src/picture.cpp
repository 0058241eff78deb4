/*
 * Interprets a picture template for masked text entry and edits text against it. PictureTemplate
 * parses an optional '@' prefix, sorts 1-based template positions into edit positions and
 * literals, checks and converts typed characters, and builds blank or fitted text. TemplateEditor
 * applies typing, backspace and delete to an EditState whose start and finish are 0-based caret
 * offsets, so position p lies between carets p-1 and p. Text shifts only inside a run of adjacent
 * edit positions, so literals stay put.
 */
#include "gui/picture.h"

#include <algorithm>

#include "rt/settings.h"
#include "rt/strings.h"

namespace gui {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return rt::UpperChar(c) != rt::LowerChar(c); }

bool IsEditChar(char t, char type) {
  switch (t) {
    case '9': case '#': case 'A': case 'N': case 'X': case '!': case 'L': case 'Y':
      return true;
    // Lower-case template characters are edit positions except in a numeric field ('N' type).
    case 'a': case 'n': case 'x': case 'l': case 'y':
      return type != 'N';
    default:
      return false;
  }
}

}  // namespace

PictureTemplate::PictureTemplate(std::string_view picture, char type) : type_(type) {
  std::string_view tpl = picture;
  // A leading '@' starts function codes that end at the first space; '!' among them upper-cases
  // every position. For "@! AAA" the template is "AAA"; "@!" without a space leaves an empty
  // template.
  if (!picture.empty() && picture[0] == '@') {
    size_t end = picture.find(' ');
    std::string_view functions =
        end == std::string_view::npos ? picture.substr(1) : picture.substr(1, end - 1);
    upperAll_ = functions.find('!') != std::string_view::npos;
    tpl = end == std::string_view::npos ? std::string_view() : picture.substr(end + 1);
  }
  template_ = std::string(tpl);
}

// Turns a date format into a digits-only picture, keeping separators: "DD/MM/YYYY" becomes
// "99/99/9999".
std::string PictureTemplate::DatePicture(std::string_view dateFormat) {
  std::string p(dateFormat);
  for (char& c : p) {
    char u = rt::UpperChar(c);
    if (u == 'D' || u == 'M' || u == 'Y') c = '9';
  }
  return p;
}

bool PictureTemplate::IsEditPos(int pos) const {
  if (pos < 1 || pos > Width()) return false;
  return IsEditChar(template_[static_cast<size_t>(pos - 1)], type_);
}

// Returns 0 when no edit position follows; pos 0 or less starts the search at 1.
int PictureTemplate::NextEditPos(int pos) const {
  for (int p = std::max(pos + 1, 1); p <= Width(); ++p)
    if (IsEditPos(p)) return p;
  return 0;
}

int PictureTemplate::PrevEditPos(int pos) const {
  for (int p = std::min(pos - 1, Width()); p >= 1; --p)
    if (IsEditPos(p)) return p;
  return 0;
}

bool PictureTemplate::Accepts(int pos, char c) const {
  if (!IsEditPos(pos)) return false;
  if (static_cast<unsigned char>(c) < 32) return false;
  char t = rt::UpperChar(template_[static_cast<size_t>(pos - 1)]);
  bool sign = c == '-' || c == '+';
  switch (t) {
    case '9': return IsDigit(c) || (type_ == 'N' && sign);
    case '#': return IsDigit(c) || c == ' ' || sign;
    case 'A': return IsLetter(c);
    case 'N': return IsLetter(c) || IsDigit(c);
    case 'L': return std::string_view("TFYN").find(rt::UpperChar(c)) != std::string_view::npos;
    case 'Y': return rt::UpperChar(c) == 'Y' || rt::UpperChar(c) == 'N';
    default: return true;  // X and !
  }
}

char PictureTemplate::Convert(int pos, char c) const {
  char t = pos >= 1 && pos <= Width() ? rt::UpperChar(template_[static_cast<size_t>(pos - 1)])
                                      : 'X';
  if (upperAll_ || t == '!' || t == 'L' || t == 'Y') return rt::UpperChar(c);
  return c;
}

std::string PictureTemplate::Blank() const {
  std::string s(template_.size(), ' ');
  for (int p = 1; p <= Width(); ++p) {
    if (IsEditPos(p)) continue;
    char t = template_[static_cast<size_t>(p - 1)];
    // In a numeric field the template's '.' shows as the decimal separator from rt::GetDecimalSep.
    if (type_ == 'N' && t == '.') t = rt::GetDecimalSep();
    else if (type_ == 'N' && t == ',') t = ' ';  // a separator shows only between digits
    s[static_cast<size_t>(p - 1)] = t;
  }
  return s;
}

std::string PictureTemplate::Fit(std::string_view text) const {
  std::string s = Blank();
  for (int p = 1; p <= Width() && p <= static_cast<int>(text.size()); ++p) {
    char c = text[static_cast<size_t>(p - 1)];
    // Outside numeric fields only edit positions take the text, so literals always come from the
    // template; a numeric field takes the whole text. Text shorter than the template leaves the
    // rest blank.
    if (IsEditPos(p) || type_ == 'N') s[static_cast<size_t>(p - 1)] = c;
  }
  return s;
}

// --- TemplateEditor ---

void TemplateEditor::RunOf(int pos, int& first, int& last) const {
  // Extends to the run of adjacent edit positions around pos; IsEditPos is false outside 1..Width,
  // so the loops stop at the template's ends.
  first = last = pos;
  while (t_.IsEditPos(first - 1)) --first;
  while (t_.IsEditPos(last + 1)) ++last;
}

void TemplateEditor::RemoveAt(std::string& text, int pos) const {
  int first, last;
  RunOf(pos, first, last);
  // Shifts the run's tail left over pos and blanks the run's last cell: with a run over positions
  // 3 to 6 holding "ABCD", removing at 4 gives "ACD ".
  for (int p = pos; p < last; ++p)
    text[static_cast<size_t>(p - 1)] = text[static_cast<size_t>(p)];
  text[static_cast<size_t>(last - 1)] = ' ';
}

bool TemplateEditor::InsertAt(std::string& text, int pos, char c) const {
  int first, last;
  RunOf(pos, first, last);
  // Pushing the run to the right must not push a character out of it.
  if (text[static_cast<size_t>(last - 1)] != ' ') return false;
  for (int p = last; p > pos; --p)
    text[static_cast<size_t>(p - 1)] = text[static_cast<size_t>(p - 2)];
  text[static_cast<size_t>(pos - 1)] = c;
  return true;
}

// The caret after typing at pos: behind it, and past the literals that follow, so that the
// next character lands in the next edit position.
int TemplateEditor::CaretAfter(int pos) const {
  // For template "99-99", typing at position 2 finds edit position 4 and leaves the caret at 3;
  // with no later edit position the caret stays behind pos.
  int next = t_.NextEditPos(pos);
  return next ? next - 1 : pos;
}

std::string TemplateEditor::RemoveSelection(EditState& s) const {
  s.text = t_.Fit(s.text);
  int a = std::clamp(std::min(s.start, s.finish), 0, t_.Width());
  int b = std::clamp(std::max(s.start, s.finish), 0, t_.Width());
  std::string removed = s.text.substr(static_cast<size_t>(a), static_cast<size_t>(b - a));
  // From the right, so that the positions still to remove stay where they are.
  for (int p = b; p > a; --p)
    if (t_.IsEditPos(p)) RemoveAt(s.text, p);
  s.start = s.finish = a;
  return removed;
}

bool TemplateEditor::Type(EditState& s, char c, bool overwrite, bool fresh) const {
  if (!t_.HasTemplate()) return false;
  // Works on a copy, so a rejected key leaves s untouched.
  EditState w = s;
  w.text = t_.Fit(w.text);
  if (t_.Type() == 'N' && fresh) {
    w.text = t_.Blank();
    w.start = w.finish = t_.FirstEditPos() - 1;
  } else if (w.start != w.finish) {
    RemoveSelection(w);
  }
  // The decimal separator typed into a number moves behind the template's point.
  if (t_.Type() == 'N' && c == rt::GetDecimalSep()) {
    size_t point = t_.Template().find('.');
    if (point == std::string::npos) return false;
    int next = t_.NextEditPos(static_cast<int>(point) + 1);
    // For "999.99" the point is at position 4, so the caret goes to 4, before position 5; with no
    // edit position after the point, it goes behind the point.
    w.start = w.finish = next ? next - 1 : static_cast<int>(point) + 1;
    s = w;
    return true;
  }
  // Turns the caret offset into the 1-based position it precedes; a literal there moves typing to
  // the next edit position.
  int pos = w.start + 1;
  if (!t_.IsEditPos(pos)) pos = t_.NextEditPos(pos);
  if (!pos || !t_.Accepts(pos, c)) return false;
  char v = t_.Convert(pos, c);
  if (overwrite) {
    w.text[static_cast<size_t>(pos - 1)] = v;
  } else if (!InsertAt(w.text, pos, v)) {
    return false;
  }
  w.start = w.finish = CaretAfter(pos);
  s = w;
  return true;
}

bool TemplateEditor::Backspace(EditState& s) const {
  if (!t_.HasTemplate()) return false;
  if (s.start != s.finish) {
    RemoveSelection(s);
    return true;
  }
  // The character left of the caret is position s.start; on a literal, the nearest edit position
  // before it is removed instead.
  int pos = t_.IsEditPos(s.start) ? s.start : t_.PrevEditPos(s.start);
  if (!pos) return false;
  s.text = t_.Fit(s.text);
  RemoveAt(s.text, pos);
  s.start = s.finish = pos - 1;
  return true;
}

bool TemplateEditor::Delete(EditState& s) const {
  if (!t_.HasTemplate()) return false;
  if (s.start != s.finish) {
    RemoveSelection(s);
    return true;
  }
  int pos = t_.IsEditPos(s.start + 1) ? s.start + 1 : t_.NextEditPos(s.start + 1);
  if (!pos) return false;
  s.text = t_.Fit(s.text);
  RemoveAt(s.text, pos);
  return true;
}

}  // namespace gui
