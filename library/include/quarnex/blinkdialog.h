#pragma once
// The please-wait dialog with its blinking text, and the functions that open and close it.
#include <memory>
#include <optional>
#include <string>

#include "gui/controls.h"
#include "gui/dialog.h"
#include "quarnex/api.h"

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
