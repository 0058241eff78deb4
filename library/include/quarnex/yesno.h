#pragma once
// The yes/no question (results 1 yes, 2 no, 0 cancelled). The please-wait dialog has a header
// of its own; it is included here too, where the library's callers have always found it.
#include <memory>
#include <optional>
#include <string>

#include "gui/controls.h"
#include "gui/dialog.h"
#include "quarnex/api.h"
#include "quarnex/blinkdialog.h"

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
