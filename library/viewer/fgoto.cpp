// FGoto: the preview's go-to-sheet dialog.
#include "quarnex/fgoto.h"

#include "form_ids.h"
#include "gui/binding.h"
#include "gui/methods.h"
#include "gui/module.h"
#include "rt/numbers.h"

FGoto::FGoto()
    : oDCGOTOTEXT(std::make_shared<gui::FixedText>()),
      oDCSINGLEGOTO(std::make_shared<gui::SingleLineEdit>()),
      oCCPUSHGOTO(std::make_shared<gui::PushButton>()),
      oCCPUSHEXIT(std::make_shared<gui::PushButton>()) {}

FGoto::~FGoto() = default;

// One table per class, built on the first call: it adds the names PushGoto and PushExit and their
// handlers to DialogWindow's table.
const gui::MethodTable* FGoto::Methods() const {
  static const gui::MethodTable t(DialogWindow::Methods(),
                                  {gui::Method("PushGoto", &FGoto::PushGoto),
                                   gui::Method("PushExit", &FGoto::PushExit)});
  return &t;
}

// The sheet owner is kept as given, and it may be null; PushGoto checks for that before it moves
// anything.
bool FGoto::Init(gui::Window* owner, SheetOwner* sheets, const rt::Value&) {
  sheets_ = sheets;
  if (!DialogWindow::Init(owner, gui::ThisModule(), "FGoto", true)) return false;
  if (!gui::BindControls(*this, {{*oDCGOTOTEXT, IDC_GOTO_TEXT, "GOTOTEXT"},
                                 {*oDCSINGLEGOTO, IDC_GOTO_EDIT, "SINGLEGOTO"},
                                 {*oCCPUSHGOTO, IDC_GOTO_GO, "PUSHGOTO", gui::kTemplateCaption},
                                 {*oCCPUSHEXIT, IDC_GOTO_EXIT, "PUSHEXIT", gui::kTemplateCaption}}))
    return false;
  oDCSINGLEGOTO->SetPicture("999");
  return true;
}

void FGoto::PushGoto() {
  // A value of 0 ends the dialog with result 0 and selects no sheet. Any other value, negative
  // ones included, goes to LstGet as it is.
  auto n = static_cast<int32_t>(rt::Val(oDCSINGLEGOTO->CurrentText()));
  if (n == 0 || !sheets_) {
    EndDialog(0);
    return;
  }
  sheets_->LstGet(n);
  // Result 1 tells the caller that a sheet was selected.
  EndDialog(1);
}

void FGoto::PushExit() { EndDialog(0); }
