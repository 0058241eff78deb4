#pragma once
// The yes/no question (results 1 yes, 2 no, 0 cancelled) and the please-wait dialog with its
// blinking text.
#include <memory>
#include <optional>
#include <string>

#include "gui/controls.h"
#include "gui/dialog.h"
#include "quarnex/api.h"

class QX_API YesNo : public gui::DialogWindow {
 public:
  YesNo();
  ~YesNo() override;
  const char* ClassName() const override { return "YESNO"; }

  // Builds the modal question from the library's template under owner (null: none).
  bool Init(gui::Window* owner, const rt::Value& extra = rt::Value());
  void PushYes();
  void PushNo();
  long Dispatch(gui::Event& e) override;

  // The captions of the question, the yes button and the no button; each assign answers the
  // caption read back from the control.
  std::string MsgText() const;
  std::string MsgText(const std::string& text);
  std::string MsgYes() const;
  std::string MsgYes(const std::string& text);
  std::string MsgNo() const;
  std::string MsgNo(const std::string& text);
  const std::shared_ptr<gui::FixedText>& CurText() const { return oDCCaseName; }
  // Only a text: the yes button gets the focus when the text equals its caption, else the no
  // button.
  void CurButton(const rt::Value& caption);

 protected:
  const gui::MethodTable* Methods() const override;

 private:
  std::shared_ptr<gui::FixedText> oDCCaseName;
  std::shared_ptr<gui::PushButton> oDCPushYes;
  std::shared_ptr<gui::PushButton> oDCPushNo;
};

// A static text that blinks on window timer 99 of its own window.
class QX_API BlinkingFixedText : public gui::FixedText {
 public:
  BlinkingFixedText();
  ~BlinkingFixedText() override;
  const char* ClassName() const override { return "BLINKINGFIXEDTEXT"; }

  // The static text made in the owner, then blinking every 200 ms.
  bool Init(gui::Window* owner, int id, gui::Point origin, gui::Dimension size,
            const std::string& text = {}, DWORD style = 0);
  // A non-zero ms becomes the interval. On: the interval is at least 200 ms, the phase starts
  // anew and timer 99 runs with the interval; off: timer 99 is killed.
  BlinkingFixedText& Blinking(bool on = false, long ms = 0);
  void BlinkState(bool phase) { lBlinkState = phase; }
  long BlinkInterval() const { return nBlinkInterval; }
  bool IsBlinking() const { return blinking_; }
  long Dispatch(gui::Event& e) override;
  void Destroy() override;

 private:
  using FixedText::Init;
  long nBlinkInterval = 333;
  bool lBlinkState = false;
  bool blinking_ = false;
};

class QX_API BlinkDialogWindow : public gui::DialogWindow {
 public:
  BlinkDialogWindow();
  ~BlinkDialogWindow() override;
  const char* ClassName() const override { return "BLINKDIALOGWINDOW"; }

  // The dialog from the template (the library's, else the program's), with the red blinking
  // text "Подготовка  данных!" in it.
  bool Init(gui::Window* owner, const std::string& templateName, bool modal);

  std::shared_ptr<BlinkingFixedText> OBLINKFXT;
};

extern "C" {
// Opens the modeless wait dialog, centred, with the text when one is given; answers it (null
// when it could not be made).
QX_API std::shared_ptr<BlinkDialogWindow> SetBlinkOn(gui::Window* owner,
                                                      std::optional<std::string> text = std::nullopt);
// Closes the wait dialog (nothing happens for none, or one already closed); answers null.
QX_API std::shared_ptr<BlinkDialogWindow> SetBlinkOFF(
    const std::shared_ptr<BlinkDialogWindow>& dialog);
// Runs the pending window events, then answers TRUE.
QX_API bool BlinkYield();
}
