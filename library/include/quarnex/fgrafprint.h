#pragma once
// The graphic printing: the dialog that asks for a range of sheets or prints the current one,
// with a break that works while pages are sent, and its print job.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "gui/controls.h"
#include "gui/dialog.h"
#include "gui/edit.h"
#include "gui/printer.h"
#include "quarnex/api.h"
#include "quarnex/printform.h"

class FGrafPrint;

// The print job of the graphic printing: one sheet of the page file per page, or the current
// sheet alone, in the job's font, line k at top margin + k x step (the bottom of the line, so
// the line fills the step above it, as in the preview).
class QX_API FGPrinter : public gui::Printer {
 public:
  // What one job prints: the page file, the margins (mm) and sheet length, and which sheets.
  struct Job {
    rt::FHandle page = rt::F_ERROR;
    double left = 10, top = 10, bottom = 10;
    int32_t rows = 66;
    // The current sheet alone, at `offset`; else sheets first..last, the first at `offset`.
    bool currentSheet = false;
    int64_t offset = 0;
    int32_t first = 1, last = 1;
    // Asked after each page of a range: TRUE makes that page the last.
    std::function<bool()> breakRequested;
  };

  FGPrinter(const std::string& jobName, std::shared_ptr<gui::PrintingDevice> device);
  ~FGPrinter() override;
  const char* ClassName() const override { return "FGPRINTER"; }
  // Runs the job for the dialog: its range, or its current sheet alone; returns when it ended.
  void Start(FGrafPrint* dialog, bool currentSheet);
  // Runs a job; TRUE when a document was printed and ended.
  bool Start(const Job& job);
  bool PrinterExpose(gui::PrinterExposeEvent& e) override;
  HDC hDC() const { return Handle(); }

 private:
  void PrintSheet(gui::Canvas& c);
  FGrafPrint* oDialog = nullptr;
  bool lCurLst = false;
  int32_t nCurLst = 0;
  Job job_;
  // Where the next page reads: the shared position may be moved between pages.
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
  std::optional<PageViewPause> pause_;  // from PostInit until the dialog has run
  std::shared_ptr<gui::FixedText> oDCGRAFPRNTEXT, oDCGRAFPRNTEXTPO;
  std::shared_ptr<gui::SingleLineEdit> oDCSINGLELSTN, oDCSINGLELSTM;
  std::shared_ptr<gui::PushButton> oCCPUSHGRAFDOC, oCCPUSHGRAFCURLST, oCCPUSHGRAFBREAK,
      oCCPUSHGRAFEXIT;
};
