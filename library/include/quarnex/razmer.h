#pragma once
// The re-layout's dialog "Размер" (rows per sheet, columns per strip, strip starts) and the
// viewer's re-layout command.
#include <functional>
#include <memory>

#include "gui/controls.h"
#include "gui/dialog.h"
#include "gui/edit.h"
#include "quarnex/api.h"
#include "quarnex/sheets.h"

class QX_API RazMer : public gui::DialogWindow {
 public:
  RazMer();
  ~RazMer() override;
  const char* ClassName() const override { return "RAZMER"; }

  // The modal dialog over the viewer's settings, owned by the viewer's window.
  bool Init(ViewerLink& viewer);
  void PostInit() override;
  void PushRazmer();

  // The viewer's re-layout command: the header block (the marked block, else the stored one),
  // the dialog, the re-layout, and the re-laid document shown from its first line. The
  // document is replaced only by a complete result. `ask` stands for the dialog (its result);
  // none: this dialog.
  static void Command(ViewerLink& viewer, const std::function<int(ViewerLink&)>& ask = {});

  std::shared_ptr<gui::FixedText> oDCTSTROC, oDCTSTOLBCOV, oDCFIXEDTEXT4;
  std::shared_ptr<gui::SingleLineEdit> oDCSSTROC, oDCSSTOLBCOV, oDCSWIDTH;
  std::shared_ptr<gui::PushButton> oDCPUSHRAZMER;

 protected:
  const gui::MethodTable* Methods() const override;

 private:
  using DialogWindow::Init;
  ViewerLink* viewer_ = nullptr;
};
