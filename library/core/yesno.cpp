// YesNo: the yes/no question dialog.
#include "quarnex/yesno.h"

#include "core_ids.h"
#include "gui/module.h"
#include "rt/value.h"

// --- YesNo ---

YesNo::YesNo()
    : oDCCaseName(std::make_shared<gui::FixedText>()),
      oDCPushYes(std::make_shared<gui::PushButton>()),
      oDCPushNo(std::make_shared<gui::PushButton>()) {}
YesNo::~YesNo() = default;

const gui::MethodTable* YesNo::Methods() const {
  static const gui::MethodTable t(DialogWindow::Methods(),
                                  {gui::Method("PushYes", &YesNo::PushYes),
                                   gui::Method("PushNo", &YesNo::PushNo)});
  return &t;
}

// The second argument is ignored. Init answers FALSE when the "YesNo" template cannot be loaded;
// if any of the three controls cannot be bound, the dialog is destroyed before answering FALSE.
bool YesNo::Init(gui::Window* owner, const rt::Value&) {
  PreInit();
  if (!DialogWindow::Init(owner, gui::ThisModule(), "YesNo", true)) return false;
  if (!oDCCaseName->Init(this, IDC_YESNO_TEXT, gui::HyperLabel("CASENAME", "Fixed Text")) ||
      !oDCPushYes->Init(this, IDC_YESNO_YES, gui::HyperLabel("PUSHYES", "ДА")) ||
      !oDCPushNo->Init(this, IDC_YESNO_NO, gui::HyperLabel("PUSHNO", "НЕТ"))) {
    Destroy();
    return false;
  }
  SetCaption("Выбор");
  SetHyperLabel(gui::HyperLabel("YESNO", "Выбор"));
  SetLegacyKeys(true);
  PostInit();
  return true;
}

// The dialog's result is 1 for yes, 2 for no, and 0 for a cancel command (see Dispatch).
void YesNo::PushYes() { EndDialog(1); }
void YesNo::PushNo() { EndDialog(2); }

long YesNo::Dispatch(gui::Event& e) {
  // A cancel command ends the dialog with 0, and the base dispatch still receives the event
  // afterwards.
  if (e.message == WM_COMMAND && LOWORD(e.wParam) == IDCANCEL) EndDialog(0);
  return DialogWindow::Dispatch(e);
}

std::string YesNo::MsgText() const { return oDCCaseName->Caption(); }
// Each setter answers the caption as the control reports it after the change, not the text it was
// given.
std::string YesNo::MsgText(const std::string& text) {
  oDCCaseName->SetCaption(text);
  return oDCCaseName->Caption();
}
std::string YesNo::MsgYes() const { return oDCPushYes->Caption(); }
std::string YesNo::MsgYes(const std::string& text) {
  oDCPushYes->SetCaption(text);
  return oDCPushYes->Caption();
}
std::string YesNo::MsgNo() const { return oDCPushNo->Caption(); }
std::string YesNo::MsgNo(const std::string& text) {
  oDCPushNo->SetCaption(text);
  return oDCPushNo->Caption();
}

// Focus goes to the yes button only when the string equals its caption. With captions "ДА" and
// "НЕТ", "ДА" focuses yes; any other string focuses no. A value that is not a string changes
// nothing.
void YesNo::CurButton(const rt::Value& caption) {
  if (!caption.IsString()) return;
  if (rt::StringEquals(caption.AsString(), oDCPushYes->Caption()))
    oDCPushYes->SetFocus();
  else
    oDCPushNo->SetFocus();
}
