// FGrafPrint: the graphic printing's dialog, with FGPrinter, its print job.
#include "quarnex/fgrafprint.h"

#include <string>

#include "form_ids.h"
#include "gui/binding.h"
#include "gui/methods.h"
#include "gui/module.h"
#include "gui/msgbox.h"
#include "rt/numbers.h"
#include "viewer/form/page_layout.h"
#include "viewer/form/sheet_print.h"
#include "viewer/form/page_sheets.h"

// ---- FGPrinter ------------------------------------------------------------------------------

FGPrinter::FGPrinter(const std::string& jobName, std::shared_ptr<gui::PrintingDevice> device)
    : gui::Printer(jobName, std::move(device)) {}

FGPrinter::~FGPrinter() = default;

// Builds the job from the dialog's fields and the main window's print settings. For the current
// sheet the job starts at the offset saved when the dialog opened. For a range, LstGet(FISTLST)
// gives the first sheet's offset and also moves the owner's current sheet there.
void FGPrinter::Start(FGrafPrint* dialog, bool currentSheet) {
  oDialog = dialog;
  const PrintFormSettings& s = dialog->Sheets()->OMAINWINDOW->PrintSettings();
  Job job;
  job.page = dialog->PTRHANDLE;
  job.left = s.MELEFT;
  job.top = s.METOP;
  job.bottom = s.MEBOTTOM;
  job.rows = dialog->ROWDOC;
  job.currentSheet = currentSheet;
  if (currentSheet) {
    job.offset = dialog->LOLDTOPFILE;
  } else {
    job.offset = dialog->Sheets()->LstGet(dialog->FISTLST);
    job.first = dialog->FISTLST;
    job.last = dialog->ENDLST;
  }
  // The break flag is read at the moment of each call, so a press during printing is seen after
  // the page being sent.
  job.breakRequested = [dialog] { return dialog->LBREAK; };
  Start(job);
}

bool FGPrinter::Start(const Job& job) {
  job_ = job;
  // A row count of 0 or below in the job's copy becomes 66, so the page loop always reads lines.
  qx::viewer::SheetRows(job_.rows);
  lCurLst = job_.currentSheet;
  nCurLst = job_.first;
  next_ = job_.offset;
  return gui::Printer::Start();
}

void FGPrinter::PrintSheet(gui::Canvas& c) {
  // Example: a canvas 6600 units high at 600 dpi with margins of 10 mm (236 units each) and 66
  // rows gives step = round(6128 / 66) = 93.
  const qx::viewer::PrintGeometry g =
      qx::viewer::PrintLayout(c.DeviceCaps(LOGPIXELSX), c.DeviceCaps(LOGPIXELSY),
                              CanvasArea().height, job_.left, job_.top, job_.bottom, job_.rows);
  rt::FHandle h = job_.page;
  // Each page reads on from where the last one ended, whatever moved the shared position.
  if (h == rt::F_ERROR || rt::FSeek(h, next_) < 0) return;
  int y = 0;
  std::string line;
  for (int32_t k = 1; k <= job_.rows; ++k) {
    if (rt::FEof(h) || !qx::viewer::ReadSheetLine(h, line)) break;
    // y grows before each line is printed, so the first line sits one step below the top margin.
    y += g.step;
    TextPrint(line, {g.left, g.top + y});
  }
  const int64_t at = rt::FTell(h);
  // If FTell fails, the next page starts again from the same offset.
  if (at >= 0) next_ = at;
}

// Pages do not seek by sheet number; each one continues from next_. nCurLst only counts the pages.
// The answer is TRUE while sheets remain in the range. Example: first 2 and last 4 print three
// pages, and after the page for sheet 4 nCurLst is 5, so the answer is FALSE.
bool FGPrinter::PrinterExpose(gui::PrinterExposeEvent& e) {
  if (lCurLst) {
    PrintSheet(e.GetCanvas());
    return false;
  }
  if (nCurLst <= job_.last) {
    PrintSheet(e.GetCanvas());
    // The break was pressed while this page was sent: it is the last one.
    if (job_.breakRequested && job_.breakRequested()) Abort();
    ++nCurLst;
  }
  return nCurLst <= job_.last;
}

// ---- FGrafPrint -----------------------------------------------------------------------------

FGrafPrint::FGrafPrint()
    : oDCGRAFPRNTEXT(std::make_shared<gui::FixedText>()),
      oDCGRAFPRNTEXTPO(std::make_shared<gui::FixedText>()),
      oDCSINGLELSTN(std::make_shared<gui::SingleLineEdit>()),
      oDCSINGLELSTM(std::make_shared<gui::SingleLineEdit>()),
      oCCPUSHGRAFDOC(std::make_shared<gui::PushButton>()),
      oCCPUSHGRAFCURLST(std::make_shared<gui::PushButton>()),
      oCCPUSHGRAFBREAK(std::make_shared<gui::PushButton>()),
      oCCPUSHGRAFEXIT(std::make_shared<gui::PushButton>()) {}

FGrafPrint::~FGrafPrint() = default;

const gui::MethodTable* FGrafPrint::Methods() const {
  static const gui::MethodTable t(DialogWindow::Methods(),
                                  {gui::Method("PushGrafDoc", &FGrafPrint::PushGrafDoc),
                                   gui::Method("PushGrafCurLst", &FGrafPrint::PushGrafCurLst),
                                   gui::Method("PushGrafBreak", &FGrafPrint::PushGrafBreak),
                                   gui::Method("PushGrafExit", &FGrafPrint::PushGrafExit)});
  return &t;
}

// The owner must have a main window, whose print settings Run and PostInit read. The dialog's
// parent is the owner's sheet window.
bool FGrafPrint::Init(SheetOwner* owner, const rt::Value&) {
  owner_ = owner;
  if (!owner_ || !owner_->OMAINWINDOW) return false;
  if (!DialogWindow::Init(owner_->SheetWindow(), gui::ThisModule(), "FGrafPrint", true))
    return false;
  using gui::kTemplateCaption;
  if (!gui::BindControls(*this,
                         {{*oDCGRAFPRNTEXT, IDC_GRAF_TEXT, "GRAFPRNTEXT"},
                          {*oDCSINGLELSTN, IDC_GRAF_FROM, "SINGLELSTN"},
                          {*oDCSINGLELSTM, IDC_GRAF_TO, "SINGLELSTM"},
                          {*oDCGRAFPRNTEXTPO, IDC_GRAF_TEXTPO, "GRAFPRNTEXTPO"},
                          {*oCCPUSHGRAFDOC, IDC_GRAF_DOC, "PUSHGRAFDOC", kTemplateCaption},
                          {*oCCPUSHGRAFCURLST, IDC_GRAF_CURLST, "PUSHGRAFCURLST", kTemplateCaption},
                          {*oCCPUSHGRAFBREAK, IDC_GRAF_BREAK, "PUSHGRAFBREAK", kTemplateCaption},
                          {*oCCPUSHGRAFEXIT, IDC_GRAF_EXIT, "PUSHGRAFEXIT", kTemplateCaption}}))
    return false;
  oDCSINGLELSTN->SetPicture("999");
  oDCSINGLELSTM->SetPicture("999");
  PostInit();
  return true;
}

// Takes a snapshot of the owner's state. LOLDTOPFILE is kept so that Show can restore the owner's
// top afterwards. A ROWDOC of 0 or below is written back into the settings as 66. The range starts
// out as the current sheet through the last one.
void FGrafPrint::PostInit() {
  LBREAK = false;
  LOLDTOPFILE = owner_->LTOPFILE;
  ROWDOC = qx::viewer::SheetRows(owner_->OMAINWINDOW->PrintSettings().ROWDOC);
  PTRHANDLE = owner_->PTRHANDLE;
  FISTLST = owner_->LstCurrent();
  ENDLST = owner_->LstEnd();
  oDCSINGLELSTN->SetTextValue(std::to_string(FISTLST));
  oDCSINGLELSTM->SetTextValue(std::to_string(ENDLST));
  oCCPUSHGRAFBREAK->Disable();
  pause_.emplace();
}

void FGrafPrint::LockForJob(bool on) {
  // While pages are sent only the break can be pressed.
  gui::Window* controls[] = {oDCSINGLELSTN.get(), oDCSINGLELSTM.get(), oCCPUSHGRAFDOC.get(),
                             oCCPUSHGRAFCURLST.get(), oCCPUSHGRAFEXIT.get()};
  for (gui::Window* c : controls) {
    if (on)
      c->Disable();
    else
      c->Enable();
  }
  if (on)
    oCCPUSHGRAFBREAK->Enable();
  else
    oCCPUSHGRAFBREAK->Disable();
  // Graying the system menu's close item goes together with QueryClose, which refuses to close
  // while printing_ is set.
  if (HMENU menu = GetSystemMenu(Handle(), FALSE))
    EnableMenuItem(menu, SC_CLOSE, MF_BYCOMMAND | (on ? MF_GRAYED : MF_ENABLED));
}

// Whether or not the printer is valid, the printer object is destroyed and the dialog ends with
// result 0. An invalid printer only brings up a message box.
void FGrafPrint::Run(bool currentSheet) {
  const PrintFormSettings& s = owner_->OMAINWINDOW->PrintSettings();
  OFGPRINTER = std::make_shared<FGPrinter>("Lachoice", s.PRNDEVICE);
  if (!OFGPRINTER->IsValid()) {
    gui::MsgBox(Handle(), "Не установлен принтер!!").Show();
  } else {
    qx::viewer::SetUpJobFont(*OFGPRINTER, s.PRNFONT, s.PRNFONTCOND);
    // printing_ and the lock span the whole of Start. During that time only the break handler does
    // anything.
    printing_ = true;
    LockForJob(true);
    OFGPRINTER->Start(this, currentSheet);
    LockForJob(false);
    printing_ = false;
  }
  OFGPRINTER->Destroy();
  EndDialog(0);
}

void FGrafPrint::PushGrafDoc() {
  if (printing_) return;
  FISTLST = static_cast<int32_t>(rt::Val(oDCSINGLELSTN->CurrentText()));
  ENDLST = static_cast<int32_t>(rt::Val(oDCSINGLELSTM->CurrentText()));
  // A reversed range is ignored and the dialog stays open; equal bounds print a single sheet.
  if (ENDLST < FISTLST) return;
  Run(false);
}

void FGrafPrint::PushGrafCurLst() {
  if (printing_) return;
  Run(true);
}

// LBREAK is set even when nothing is printing. It is only read through the job's breakRequested.
void FGrafPrint::PushGrafBreak() {
  LBREAK = true;
  // Pressed while a page is sent: that page is finished and the document ended.
  if (printing_ && OFGPRINTER) OFGPRINTER->Abort();
}

void FGrafPrint::PushGrafExit() {
  if (printing_) return;
  // Of the shown ways out, only this button calls the owner's AfterPrintDialog; Run ends the
  // dialog without calling it.
  owner_->AfterPrintDialog();
  EndDialog(0);
}

bool FGrafPrint::QueryClose(gui::Event& e) {
  if (printing_) return false;
  return DialogWindow::QueryClose(e);
}

// A modal Show returns once the dialog has ended. The owner's top is then put back to its value at
// PostInit, which undoes the move that FGPrinter::Start made through LstGet, and pause_ is
// released.
void FGrafPrint::Show(int state) {
  DialogWindow::Show(state);
  if (!IsModal()) return;
  owner_->LTOPFILE = LOLDTOPFILE;
  pause_.reset();
}

// ---- SheetOwner's print command -------------------------------------------------------------
// Kept with the dialog it opens, so that the sheet owner (printform.cpp) needs no dialog.

void SheetOwner::LstPch() {
  // The print dialog takes its sheet length from the viewer when it opens.
  qx::viewer::SheetRows(Rows());
  // Rows() is passed by reference, so a length of 0 or below in the viewer is corrected to 66
  // there as well.
  auto dialog = std::make_shared<FGrafPrint>();
  if (!dialog->Init(this)) return;
  // The owner is marked as running the print dialog only for as long as the modal Show lasts.
  PrintDialogRuns(true);
  dialog->Show();
  dialog->Destroy();
  PrintDialogRuns(false);
}
