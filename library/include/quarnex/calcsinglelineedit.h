#pragma once
// CALCSINGLELINEEDIT: the pop-up calculator's display. It filters the keys: digits, the point
// and Backspace are told to the dialog and typed; operator keys and Enter go to the dialog
// only; every other character is dropped.
#include "gui/edit.h"
#include "quarnex/api.h"

class QX_API CALCSINGLELINEEDIT : public gui::SingleLineEdit {
 public:
  CALCSINGLELINEEDIT();
  ~CALCSINGLELINEEDIT() override;
  const char* ClassName() const override { return "CALCSINGLELINEEDIT"; }
  long Dispatch(gui::Event& e) override;

 protected:
  // A paste is typed through the display's keys, or refused whole.
  std::optional<OutsideRoom> RoomForOutside() const override;
  bool TakeOutside(const OutsideText& in, Arrival how) override;

 private:
  // The key-down of an Enter already given to the dialog in its dialog-code query.
  bool enterSent_ = false;
};
