#pragma once
// rightSle: the library's single-line edit, base of every entry control. On top of the
// platform edit it routes keys by the type of its `FieldSpec` (numbers and times to the keystroke engine,
// dates to the date keys), handles Esc, Enter, the clipboard keys and Ctrl+Enter, places the
// caret when it gets the focus, pastes numbers character by character, and keeps an attached
// picker button in step with itself.
//
// Creatable by its class name: rt::CreateObject("rightSle"), then Init.
#include <windows.h>

#include <memory>
#include <string>

#include "gui/edit.h"
#include "quarnex/api.h"

namespace qx::numkeys {
struct Field;
}

class QX_API rightSle : public gui::SingleLineEdit {
 public:
  rightSle();
  ~rightSle() override;
  const char* ClassName() const override { return "RIGHTSLE"; }

  // The platform edit's construction (binding control `id` of the owner's template, or making
  // a new control), then the control's own settings, then PostInit when the object has one,
  // then Attached.
  bool Init(gui::Window* owner, int id) override;
  bool Init(gui::Window* owner, int id, gui::Point origin, gui::Dimension size, DWORD style = 0,
            DWORD exStyle = 0) override;
  using SingleLineEdit::Init;

  long Dispatch(gui::Event& e) override;
  void FocusChange(gui::FocusChangeEvent& e) override;

  // A numeric field answers its FieldSpec's reading of the text as it is now.
  rt::Value Value() override;
  std::string ZeroPad();
  const std::shared_ptr<gui::Window>& pb() const { return oButton; }

  // Assigns that store only a logical argument; each answers the stored field.
  bool ObeyFocus(const rt::Value& v);
  bool ProcessEnterKey(const rt::Value& v);  // answers lNoEnterKey
  bool DoubleAsToday(const rt::Value& v);
  rt::Value IsEnterExit(const rt::Value& v);

  void SetReadOnly(bool on) override;
  void Enable() override;
  void Disable() override;
  void Show(int state = gui::ShowNormal) override;
  void showpb();
  void Hide() override;
  void Destroy() override;
  // Registers the edit and its button with the owner's alignment list; 0 when the owner or
  // its window is missing.
  int OwnerAlignment(int alignment);

  // Enter: focus to the next (NDIRECTION 1) or previous (2) tab stop of the parent window.
  virtual bool processEnter();
  // Posts the clipboard's text to the edit character by character (numeric paste).
  bool rslePaste();

  // Slots of the keystroke engine and the pickers.
  virtual void ProcessNum(gui::Event& e);
  virtual std::string SetField(const std::string& text, long sign);
  virtual void InvalidAction();
  virtual void ShowCalc();
  virtual void ShowCalendar();
  virtual void CalKeyDown(gui::KeyEvent& e);
  virtual void SetOrigin(gui::Window& popup);

  // Attaches the picker button (the button classes set it).
  void SetButton(std::shared_ptr<gui::Window> button) { oButton = std::move(button); }

  // The picker buttons of the edits that carry one, each with its size and bitmaps.
  enum class PickerButton { Calc, Search, Date, File };

  // Exported fields.
  bool LALIGNCALENDARLEFT = true;
  DWORD FirstDayoftheweek = 99;
  long NDIRECTION = 1;
  rt::Symbol SYMMETHOD;
  bool LSENDFROMBUTTON = false;
  bool LREMEMBERPOSITION = false;

 protected:
  const gui::MethodTable* Methods() const override;
  // The platform edit's own handling of the message.
  long Platform(gui::Event& e) { return SingleLineEdit::Dispatch(e); }
  bool IsNumericField() const;
  bool IsDateField() const;
  // Construction step of the picker-button edits: an SLEButton at the right end of the edit,
  // the edit narrowed to make room, the button shown and enabled as the edit is.
  bool AddPickerButton(PickerButton kind);
  // The calculator edits' step of Dispatch, while their calculator can be opened: a click
  // ends replace-all, a double-click or the context menu's "&Calculator" runs SYMMETHOD.
  // TRUE when the method ran: the message is dealt with.
  bool CalculatorEvent(const gui::Event& e);
  // Whether a calculator may work on the field: a number the user may change.
  bool CalculatorAllowed() const;
  // The subclass's own step of both Init forms, after the client's PostInit; FALSE fails Init.
  // An override calls its base class's first.
  virtual bool Attached();
  std::optional<OutsideRoom> RoomForOutside() const override;
  bool TakeOutside(const OutsideText& in, Arrival how) override;
  void Refused() override;
  bool Allows(const std::string& text) const override;

  std::shared_ptr<gui::Window> oButton;
  bool lMinus = false;
  bool lReplaceAll = false;
  bool lObeyFocus = false;
  bool lNoEnterKey = false;
  bool lClipKeys = true;
  bool lCaretAtDecimal = false;
  std::string cStripChars;
  bool lDollarExtra = true;
  bool lDoubleAsToday = false;
  long nSavedCaret = -1;
  bool lIsEnterExit = false;

 private:
  void Reset();
  bool Setup();
  // The steps of Dispatch, in its order. The bool ones answer whether they dealt with the
  // message (LimitSetText leaves the message's answer in `answer`); AskOwnerToCancel acts and
  // lets the message go on; the last step, one for each kind of field, answers the message's
  // result. ConsumeEnter is a part of EnterKey.
  struct Keys;
  bool SwallowConsumedEnter(const gui::Event& e);
  void AskOwnerToCancel(const gui::Event& e);
  void ConsumeEnter(const Keys& k);
  bool EnterAsTab(const Keys& k);
  bool ClipboardKey(const Keys& k);
  long EnterKey(gui::Event& e, const Keys& k);
  long DateKey(gui::Event& e);
  long NumericKey(gui::Event& e, const Keys& k);
  long OtherKey(gui::Event& e, const Keys& k);
  // The Enter that a dialog-code query consumed: its key-down and character that follow are
  // swallowed, so that the dialog manager and the edit do not act on it again.
  LPARAM consumedEnter_ = 0;
  bool hasConsumedEnter_ = false;
  // The last key went back to the edit untouched (a move that collapses a selection).
  bool lastKeyHandedOver_ = false;
  qx::numkeys::Field NumField() const;
  // Keys from outside typed through the keystroke engine: posted (Ctrl+V) or sent at once
  // (the paste message, Shift+Insert, an insertion by other code).
  void TypeKeys(const std::wstring& keys, bool post);
  // A whole new text from outside into a numeric or time field; FALSE when refused.
  bool SetOutside(const std::string& text);
  // SetField's text of a number, or none, refused with a beep, when it does not fit (stars).
  std::optional<std::string> FittingText(const std::string& number);
  // The most characters that a text from outside may bring into a numeric or time field.
  size_t SetTextRoom() const;
};
