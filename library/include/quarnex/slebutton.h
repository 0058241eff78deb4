#pragma once
// SLEButton: the picker button attached to a right-aligned edit. A click tells the edit that
// the button was used and posts a message to it (a double-click unless the client chose
// another), which opens the edit's picker.
#include <memory>

#include "quarnex/rightsle.h"
#include "quarnex/wmbitmapbutton.h"

class QX_API SLEButton : public wmBitmapButton {
 public:
  SLEButton();
  ~SLEButton() override;
  const char* ClassName() const override { return "SLEBUTTON"; }

  bool Init(gui::Window* owner, int id, gui::Point origin, gui::Dimension size,
            const std::shared_ptr<rightSle>& edit);
  using wmBitmapButton::Init;

  long Dispatch(gui::Event& e) override;

  // Exported field: the message posted to the edit on a click.
  DWORD NMESSAGE = WM_LBUTTONDBLCLK;

 private:
  std::weak_ptr<rightSle> oSLE;
  bool lPressed = false;
};
