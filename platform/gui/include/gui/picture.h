#pragma once
// Picture templates of the single-line edit, and the template editor's rules, without any
// window: what a keystroke, Backspace, Delete, a cut or a paste does to a text and its caret
// within a template. Positions given to IsEditPos, NextEditPos and PrevEditPos count from 1;
// carets and selections count from 0, as the edit control does.
//
// A picture is an optional function part ("@" and letters, ended by a blank) and a template.
// Template characters: 9 a digit (in a number also a sign), # a digit, blank or sign, A a
// letter, N a letter or digit, X any character, ! any character upper-cased, L one of T F Y N,
// Y one of Y N; every other character is a literal that stays where it is. In a numeric
// template "." and "," are literals (the decimal point and the thousands separator). The
// function "!" upper-cases every character.
#include <string>
#include <string_view>

#include "rt/api.h"

namespace gui {

class RT_API PictureTemplate {
 public:
  PictureTemplate() = default;
  // type: the value type the template edits: 'N', 'D', 'C' (or 'L').
  PictureTemplate(std::string_view picture, char type);
  // The template that edits dates of a date format ("DD.MM.YY" gives "99.99.99").
  static std::string DatePicture(std::string_view dateFormat);

  char Type() const { return type_; }
  const std::string& Template() const { return template_; }
  bool HasTemplate() const { return !template_.empty(); }
  bool UpperAll() const { return upperAll_; }
  int Width() const { return static_cast<int>(template_.size()); }

  bool IsEditPos(int pos) const;
  // The first edit position after pos; 0 when there is none.
  int NextEditPos(int pos) const;
  // The last edit position before pos; 0 when there is none.
  int PrevEditPos(int pos) const;
  int FirstEditPos() const { return IsEditPos(1) ? 1 : NextEditPos(1); }

  // Whether c may stand at pos, and the character that is stored for it.
  bool Accepts(int pos, char c) const;
  char Convert(int pos, char c) const;

  // The empty text: blanks in the edit positions, literals in theirs.
  std::string Blank() const;
  // A text fitted to the template's width with its literals in place.
  std::string Fit(std::string_view text) const;

 private:
  std::string template_;
  char type_ = 'C';
  bool upperAll_ = false;
};

// One editing step of the template editor on a text and its selection.
struct EditState {
  std::string text;
  int start = 0;   // selection start (the caret when start == finish)
  int finish = 0;
};

class RT_API TemplateEditor {
 public:
  explicit TemplateEditor(const PictureTemplate& t) : t_(t) {}

  // A typed character. overwrite: replace the character at the caret instead of pushing the
  // rest of its run to the right. fresh: the field is untouched since it got the focus or its
  // value; in a numeric template the first character typed then replaces the whole field.
  // Answers FALSE (the caller beeps) when the character is refused; the state is then as it
  // was.
  bool Type(EditState& s, char c, bool overwrite, bool fresh) const;
  // Backspace and Delete: remove the selection, or the character before / at the caret; the
  // rest of its run moves left. FALSE when there was nothing to remove.
  bool Backspace(EditState& s) const;
  bool Delete(EditState& s) const;
  // Removes the selection from the template (blanks in place of its characters, the rest of
  // each run moving left) and answers the removed characters.
  std::string RemoveSelection(EditState& s) const;

 private:
  // The run (first and last edit position) that holds pos.
  void RunOf(int pos, int& first, int& last) const;
  void RemoveAt(std::string& text, int pos) const;
  bool InsertAt(std::string& text, int pos, char c) const;
  int CaretAfter(int pos) const;
  const PictureTemplate& t_;
};

}  // namespace gui
