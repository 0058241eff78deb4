/*
 * Declares the go-to-sheet dialog: a fixed text, a single-line edit and two push buttons, bound by
 * Init to an owner window and a sheet owner, with PushGoto and PushExit as its two commands.
 */
#pragma once
// The preview's go-to-sheet dialog: result 1 when a sheet was selected, else 0.
#include <memory>

#include "gui/controls.h"
#include "gui/dialog.h"
#include "gui/edit.h"
#include "quarnex/api.h"
#include "quarnex/printform.h"

class QX_API FGoto : public gui::DialogWindow {
 public:
  FGoto();
  ~FGoto() override;
  const char* ClassName() const override { return "FGOTO"; }
  bool Init(gui::Window* owner, SheetOwner* sheets, const rt::Value& extra = rt::Value());
  void PushGoto();
  void PushExit();

 protected:
  const gui::MethodTable* Methods() const override;

 private:
  // A plain pointer that the dialog does not own; it stays null until it is set.
  SheetOwner* sheets_ = nullptr;
  std::shared_ptr<gui::FixedText> oDCGOTOTEXT;
  std::shared_ptr<gui::SingleLineEdit> oDCSINGLEGOTO;
  std::shared_ptr<gui::PushButton> oCCPUSHGOTO, oCCPUSHEXIT;
};
