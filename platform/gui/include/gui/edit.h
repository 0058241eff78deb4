#pragma once
// The single-line edit: a system EDIT control with a FieldSpec or a picture, a template
// editor for pictures, a stored value that it takes over from the text when the text was
// changed, focus selection modes, overwrite and read-only settings and a context menu.
//
// Value, TextValue and CurrentText:
// - CurrentText: the text of the control now.
// - TextValue: the same text; assigning it writes the text and the stored value.
// - Value: the stored value. When the text changed since the value was last set or read (typed
//   by the user, or set by a message from outside), the text is converted first (by the
//   FieldSpec, or else by the type of the value last assigned: a number is read back as a number).
#include <windows.h>

#include <memory>
#include <optional>
#include <string>

#include "gui/controls.h"
#include "gui/picture.h"

namespace gui {

class Menu;

// What the edit's value is and how it is written and read: 'C' text, 'N' number, 'D' date,
// 'L' logical; a picture; for numbers a length and decimals.
class RT_API FieldSpec {
 public:
  FieldSpec() = default;
  FieldSpec(char valType, int length = 0, int decimals = 0, std::string picture = {})
      : valType_(valType), length_(length), decimals_(decimals), picture_(std::move(picture)) {}

  char ValType() const { return valType_; }
  int Length() const { return length_; }
  int Decimals() const { return decimals_; }
  const std::string& Picture() const { return picture_; }
  void SetPicture(std::string p) { picture_ = std::move(p); }

  // A text read as this field's value, and a value written as its text.
  rt::Value Val(const std::string& text) const;
  std::string Transform(const rt::Value& v) const;
  // The picture the edit uses: the own one, or for dates the current date format's.
  std::string EffectivePicture() const;

 private:
  char valType_ = 'C';
  int length_ = 0;
  int decimals_ = 0;
  std::string picture_;
};

struct Selection {
  int start = 0;
  int finish = 0;  // -1 with start 0: everything
  friend bool operator==(const Selection&, const Selection&) = default;
};

class RT_API SingleLineEdit : public Control {
 public:
  SingleLineEdit();
  ~SingleLineEdit() override;
  const char* ClassName() const override { return "SINGLELINEEDIT"; }
  using Control::Init;

  // Field type, length, decimals and picture; the picture alone.
  const std::optional<FieldSpec>& GetFieldSpec() const { return fieldSpec_; }
  void SetFieldSpec(std::optional<FieldSpec> fs);
  const std::string& Picture() const { return picture_; }
  void SetPicture(const std::string& picture);
  // The template editor, or null when the edit has no template.
  const PictureTemplate* Template() const;
  // The type letter of the value: the FieldSpec's, else that of the value last assigned.
  char ValueType() const;

  // Texts and value.
  std::string CurrentText() const;
  std::string TextValue() const { return CurrentText(); }
  void SetTextValue(const std::string& text);
  virtual rt::Value Value();
  void SetValue(const rt::Value& v);
  // The stored value as it is, without taking over a changed text.
  const rt::Value& StoredValue() const { return value_; }
  bool Modified() const;
  void SetModified(bool on);
  bool ValueChanged() const { return valueChanged_; }
  void SetValueChanged(bool on) { valueChanged_ = on; }
  // The template's width, else the text's length.
  int Length() const;
  int TextLimit() const;
  void SetTextLimit(int n);

  Selection GetSelection() const;
  void SetSelection(Selection s);

  // 0 everything, 1 the text without trailing blanks, 2 caret at the first edit position,
  // 3 caret at the last edit position, 4 caret after the text without trailing blanks.
  int FocusSelect() const { return focusSelect_; }
  void SetFocusSelect(int mode) { focusSelect_ = mode; }
  // 0 insert; 1 overwrite while the Insert key's toggle is off; 2 overwrite.
  int OverWrite() const { return overWrite_; }
  void SetOverWrite(int mode) { overWrite_ = mode; }
  bool ReadOnly() const;
  virtual void SetReadOnly(bool on);

  void Cut();
  void Copy();
  void Paste();
  void Undo();
  // With a template: the selection goes to the clipboard and leaves the template.
  void TemplateCut();

  void SetContextMenu(std::shared_ptr<Menu> menu) { contextMenu_ = std::move(menu); }
  const std::shared_ptr<Menu>& ContextMenu() const { return contextMenu_; }

  long Dispatch(Event& e) override;
  void FocusChange(FocusChangeEvent& e) override;

  // How a text from outside reaches the edit: the clipboard's (WM_PASTE, Ctrl+V, Shift+Insert),
  // one put at the selection by other code (EM_REPLACESEL), or a whole new text from other code
  // (WM_SETTEXT). The edit's own writes (TextValue, Value, what its editing does) are not from
  // outside.
  enum class Arrival { Paste, Insert, Whole };
  // How much of a text from outside the edit reads: no more than `chars` characters, those in
  // `skip` passed over and not counted.
  struct OutsideRoom {
    size_t chars = 0;
    std::wstring skip;
  };
  struct OutsideText {
    std::wstring text;    // what was read
    bool longer = false;  // the source held more than `chars` characters
    bool read = true;     // FALSE: the clipboard offered a text that could not be read
  };

 protected:
  const wchar_t* WindowClass() const override { return L"EDIT"; }
  DWORD KindStyle() const override {
    return WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL | (readOnlyStyle_ ? ES_READONLY : 0);
  }
  void Bound() override;
  bool OwnerCommand(Window& owner, Event& e) override;
  // The caret or selection that the edit's own focus placement posts for a focus mode.
  std::optional<Selection> FocusPlacement(int mode) const;
  // Writes the window text without counting it as the user's change.
  void PutText(const std::string& text);

  // Every text from outside passes here, read within RoomForOutside(): none (the default
  // without a template) leaves it to the system edit, which bounds it by its text limit.
  virtual std::optional<OutsideRoom> RoomForOutside() const;
  // Answers whether the edit dealt with the text; FALSE lets the system edit take what was read.
  // The default types it through the template; a whole new text must pass as a whole.
  virtual bool TakeOutside(const OutsideText& in, Arrival how);
  // The clipboard's text read within `room`; none when it offers no text or cannot be opened.
  std::optional<OutsideText> ReadClipboard(const OutsideRoom& room) const;
  // A text refused by the edit's rules: the simple beep.
  virtual void Refused();
  // A date field holds a date or nothing; other fields any text their template lets in.
  bool Acceptable(const std::string& text) const;
  // Whether the field's rules let its text be `text` now, whatever message made it so: a
  // template's text keeps its width and literals and holds in each edit position what the
  // template takes there (a date is checked whole as the user leaves).
  virtual bool Allows(const std::string& text) const;
  // The message goes through Dispatch; then the text is held to the field's rules.
  long Receive(Event& e) override;

 private:
  void Rebuild();
  rt::Value Convert(const std::string& text) const;
  std::string Format(const rt::Value& v) const;
  void TakeOver();
  // The text differs from what the edit last wrote or took over (typed, or set from outside).
  bool TextChanged() const;
  EditState State() const;
  void Commit(const EditState& before, const EditState& after);
  bool ApplyEdit(bool (*op)(const TemplateEditor&, EditState&, char, bool, bool), char c);
  bool Overwriting() const;
  void TypeText(const std::string& text);
  bool TypeWhole(const std::string& text);
  long FromOutside(Event& e, Arrival how);
  // Brings back the last good text when the text is one the field's rules refuse.
  void Hold();
  // The message is the edit's own write of its text, not one from outside riding on it.
  bool OwnWrite(const Event& e) const;
  bool PutClipboard(const std::string& text) const;

  std::optional<FieldSpec> fieldSpec_;
  std::string picture_;
  std::unique_ptr<PictureTemplate> template_;
  rt::Value value_;
  char valueType_ = 'C';
  bool valueChanged_ = false;
  bool modified_ = false;
  bool fresh_ = true;
  bool typed_ = false;  // the text was edited since it was last written in code
  int writing_ = 0;  // the edit is writing its own text
  const wchar_t* ownText_ = nullptr;  // the text being written
  unsigned othersWhileWriting_ = 0;   // messages other than the write that came meanwhile
  bool holding_ = false;
  std::string written_;  // the text as last written in code or taken over
  std::string good_;     // the last text that the field's rules allowed
  // The value a refused text brings back: the one held when the field got the focus or last
  // took a whole value.
  rt::Value kept_;
  int focusSelect_ = 0;
  int overWrite_ = 1;
  bool readOnlyStyle_ = false;
  int textLimit_ = 0;
  std::shared_ptr<Menu> contextMenu_;
  std::optional<EditState> undo_;
};

}  // namespace gui
