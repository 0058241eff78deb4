#pragma once
// The text printing dialog "Текстовый  режим  печати": the document or its marked block as raw
// text with Epson ESC/P mode codes to a printer port, in vertical bands when it is wide.
#include <memory>

#include "gui/combobox.h"
#include "gui/controls.h"
#include "gui/dialog.h"
#include "gui/edit.h"
#include "quarnex/api.h"
#include "quarnex/sheets.h"

class QX_API FTextPrint : public gui::DialogWindow {
 public:
  FTextPrint();
  ~FTextPrint() override;
  const char* ClassName() const override { return "FTEXTPRINT"; }

  // The modal dialog over the viewer's settings, owned by the viewer's window.
  bool Init(ViewerLink& viewer);
  void PostInit() override;
  // Prints; the dialog stays open. While it prints, only "Прервать" answers; a close asked
  // for meanwhile ends the dialog after the run.
  void PushTextPrn();
  // Asks the print under way to stop.
  void PushBreakPrn();
  void PushTextExit();
  long Dispatch(gui::Event& e) override;
  bool Printing() const { return printing_; }
  bool BreakRequested() const { return break_; }

  std::shared_ptr<gui::FixedText> oDCFIXEDTEXT1, oDCFIXEDTEXT2, oDCFIXEDTEXT3, oDCFIXEDTEXT4,
      oDCTEXTUPRPRN;
  std::shared_ptr<gui::ComboBox> oDCCOMBOBOXPRN;
  std::shared_ptr<gui::SingleLineEdit> oDCLPT, oDCWITBAND, oDCAMOBAND, oDCLISTWIDTH;
  std::shared_ptr<gui::PushButton> oDCPUSHTEXTPRN, oDCPUSHBREAKPRN, oDCPUSHTEXTEXIT;

 protected:
  const gui::MethodTable* Methods() const override;

 private:
  using DialogWindow::Init;
  bool Pending();
  void SetBusy(bool on);
  ViewerLink* viewer_ = nullptr;
  bool break_ = false;
  bool printing_ = false;
  bool closeAfter_ = false;
  unsigned long long lastPump_ = 0;
};
