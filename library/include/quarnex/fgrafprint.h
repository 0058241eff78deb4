#pragma once
// The graphic printing: the dialog that asks for a range of sheets or prints the current one,
// with a break that works while pages are sent, and its print job.
#include <cstdint>
#include <memory>

#include "gui/controls.h"
#include "gui/dialog.h"
#include "gui/edit.h"
#include "gui/printer.h"
#include "quarnex/api.h"
#include "quarnex/printform.h"

class FGrafPrint;

// The print job "Lachoice": one sheet of the page file per page.
class QX_API FGPrinter : public gui::Printer {
 public:
  FGPrinter(std::shared_ptr<gui::PrintingDevice> device);
  ~FGPrinter() override;
  const char* ClassName() const override { return "FGPRINTER"; }
  // Runs the job for the dialog: its range, or its current sheet alone.
  void Start(FGrafPrint* dialog, bool currentSheet);
  bool PrinterExpose(gui::PrinterExposeEvent& e) override;
  HDC hDC() const { return Handle(); }

 private:
  FGrafPrint* oDialog = nullptr;
  bool lCurLst = false;
  int32_t nCurLst = 0;
  int64_t next_ = 0;
};

class QX_API FGrafPrint : public gui::DialogWindow {
 public:
  FGrafPrint();
  ~FGrafPrint() override;
  const char* ClassName() const override { return "FGRAFPRINT"; }
  bool Init(SheetOwner* owner, const rt::Value& extra = rt::Value());
  void PostInit();

  void PushGrafDoc();
  void PushGrafCurLst();
  void PushGrafBreak();
  void PushGrafExit();
  bool QueryClose(gui::Event& e) override;
  // Runs the dialog; however it ends, the owner's sheet is put back and the page view draws.
  void Show(int state = gui::ShowCentered) override;

  int64_t LOLDTOPFILE = 0;
  bool LBREAK = false;
  int32_t ROWDOC = 66;
  rt::FHandle PTRHANDLE = rt::F_ERROR;
  int32_t FISTLST = 1, ENDLST = 1;
  std::shared_ptr<FGPrinter> OFGPRINTER;

  SheetOwner* Sheets() const { return owner_; }
  // A job is being sent.
  bool Printing() const { return printing_; }

 protected:
  const gui::MethodTable* Methods() const override;

 private:
  void Run(bool currentSheet);
  void LockForJob(bool on);
  SheetOwner* owner_ = nullptr;
  bool printing_ = false;
  std::shared_ptr<gui::FixedText> oDCGRAFPRNTEXT, oDCGRAFPRNTEXTPO;
  std::shared_ptr<gui::SingleLineEdit> oDCSINGLELSTN, oDCSINGLELSTM;
  std::shared_ptr<gui::PushButton> oCCPUSHGRAFDOC, oCCPUSHGRAFCURLST, oCCPUSHGRAFBREAK,
      oCCPUSHGRAFEXIT;
};
