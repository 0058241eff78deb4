// FTextPrint: the text printing dialog, raw text to a printer port.
#include "quarnex/ftextprint.h"

#include <windows.h>
#include <imm.h>

#include "gui/application.h"
#include "gui/binding.h"
#include "gui/module.h"
#include "gui/msgbox.h"
#include "relayout_ids.h"
#include "rt/numbers.h"
#include "rt/strings.h"
#include "viewer/docview/line_index.h"
#include "viewer/docview/view_model.h"
#include "viewer/relayout/indexed_lines.h"
#include "viewer/relayout/port_print.h"
#include "viewer/relayout/sheet_layout.h"

// Every control object exists before Init, which binds them to the template's windows.
FTextPrint::FTextPrint()
    : oDCFIXEDTEXT1(std::make_shared<gui::FixedText>()),
      oDCFIXEDTEXT2(std::make_shared<gui::FixedText>()),
      oDCFIXEDTEXT3(std::make_shared<gui::FixedText>()),
      oDCFIXEDTEXT4(std::make_shared<gui::FixedText>()),
      oDCTEXTUPRPRN(std::make_shared<gui::FixedText>()),
      oDCCOMBOBOXPRN(std::make_shared<gui::ComboBox>()),
      oDCLPT(std::make_shared<gui::SingleLineEdit>()),
      oDCWITBAND(std::make_shared<gui::SingleLineEdit>()),
      oDCAMOBAND(std::make_shared<gui::SingleLineEdit>()),
      oDCLISTWIDTH(std::make_shared<gui::SingleLineEdit>()),
      oDCPUSHTEXTPRN(std::make_shared<gui::PushButton>()),
      oDCPUSHBREAKPRN(std::make_shared<gui::PushButton>()),
      oDCPUSHTEXTEXIT(std::make_shared<gui::PushButton>()) {}
FTextPrint::~FTextPrint() = default;

// Built once and chained to DialogWindow's table, so the template's three buttons reach their
// handlers by name.
const gui::MethodTable* FTextPrint::Methods() const {
  static const gui::MethodTable t(DialogWindow::Methods(),
                                  {gui::Method("PushTextPrn", &FTextPrint::PushTextPrn),
                                   gui::Method("PushBreakPrn", &FTextPrint::PushBreakPrn),
                                   gui::Method("PushTextExit", &FTextPrint::PushTextExit)});
  return &t;
}

bool FTextPrint::Init(ViewerLink& viewer) {
  // Set before the window exists, so PostInit and the handlers find the document; it stays set
  // even when Init fails.
  viewer_ = &viewer;
  PreInit();
  if (!DialogWindow::Init(viewer.window, gui::ThisModule(), "FTextPrint", true)) return false;
  using gui::kTemplateCaption;
  if (!gui::BindControls(
          *this, {{*oDCFIXEDTEXT1, IDC_FTP_FIXEDTEXT1, "FIXEDTEXT1", kTemplateCaption},
                  {*oDCFIXEDTEXT2, IDC_FTP_FIXEDTEXT2, "FIXEDTEXT2", kTemplateCaption},
                  {*oDCFIXEDTEXT3, IDC_FTP_FIXEDTEXT3, "FIXEDTEXT3", kTemplateCaption},
                  {*oDCFIXEDTEXT4, IDC_FTP_FIXEDTEXT4, "FIXEDTEXT4", kTemplateCaption},
                  {*oDCTEXTUPRPRN, IDC_FTP_TEXTUPRPRN, "TEXTUPRPRN", kTemplateCaption},
                  {*oDCCOMBOBOXPRN, IDC_FTP_COMBOBOXPRN, "COMBOBOXPRN"},
                  {*oDCLPT, IDC_FTP_LPT, "LPT"},
                  {*oDCWITBAND, IDC_FTP_WITBAND, "WITBAND"},
                  {*oDCAMOBAND, IDC_FTP_AMOBAND, "AMOBAND"},
                  {*oDCLISTWIDTH, IDC_FTP_LISTWIDTH, "LISTWIDTH"},
                  {*oDCPUSHTEXTPRN, IDC_FTP_PUSHTEXTPRN, "PUSHTEXTPRN", kTemplateCaption},
                  {*oDCPUSHBREAKPRN, IDC_FTP_PUSHBREAKPRN, "PUSHBREAKPRN", kTemplateCaption},
                  {*oDCPUSHTEXTEXIT, IDC_FTP_PUSHTEXTEXIT, "PUSHTEXTEXIT", kTemplateCaption}}))
    return false;
  // The list holds the modes in the order kPrinterModes gives them, and PostInit selects one by
  // its text.
  for (const char* mode : qx::viewer::kPrinterModes) oDCCOMBOBOXPRN->AddItem(mode);
  // The mode is picked from the list: no input method, for the list or its edit field.
  ImmAssociateContext(oDCCOMBOBOXPRN->Handle(), nullptr);
  ImmAssociateContextEx(oDCCOMBOBOXPRN->Handle(), nullptr, IACE_CHILDREN);
  // The port may be a network printer with a long share name: the field holds any port name,
  // and a picture would cut what it shows to its own width.
  oDCLPT->SetTextLimit(qx::viewer::kPortNameMax);
  // Band width up to three digits, band count up to two.
  oDCWITBAND->SetTextLimit(3);
  oDCWITBAND->SetPicture("999");
  oDCAMOBAND->SetTextLimit(2);
  oDCAMOBAND->SetPicture("99");
  // Passes the caption to gui::HyperLabel under the name "FTEXTPRINT".
  SetHyperLabel(gui::HyperLabel("FTEXTPRINT", Caption()));
  SetLegacyKeys(true);
  PostInit();
  return true;
}

void FTextPrint::PostInit() {
  if (!viewer_) return;
  // Each field starts from the document's current values; the mode is selected by the saved text.
  oDCLISTWIDTH->SetTextValue(viewer_->LISTWIDTH);
  oDCWITBAND->SetValue(rt::Value(viewer_->WITBAND));
  oDCAMOBAND->SetValue(rt::Value(viewer_->AMOBAND));
  oDCLPT->SetTextValue(viewer_->CLPT);
  oDCCOMBOBOXPRN->SelectItem(viewer_->CUPRTEXTPRN);
}

// While a print runs, the dialog answers only the break button: the other controls are off,
// and a close request waits for the end of the run.
void FTextPrint::SetBusy(bool on) {
  printing_ = on;
  for (gui::Window* w :
       std::initializer_list<gui::Window*>{oDCCOMBOBOXPRN.get(), oDCLPT.get(), oDCWITBAND.get(),
                                           oDCAMOBAND.get(), oDCLISTWIDTH.get(),
                                           oDCPUSHTEXTPRN.get(), oDCPUSHTEXTEXIT.get()}) {
    if (on)
      w->Disable();
    else
      w->Enable();
  }
  // The close item of the system menu is greyed as well, and Dispatch catches the close requests
  // that come anyway.
  if (HMENU menu = GetSystemMenu(Handle(), FALSE))
    EnableMenuItem(menu, SC_CLOSE, MF_BYCOMMAND | (on ? MF_GRAYED : MF_ENABLED));
}

// Lets the break button act a few dozen times a second while lines are sent.
bool FTextPrint::Pending() {
  // lastPump_ 0 pumps at once on the first call; after that, one pump per 30 ms, about 33 a
  // second, so a press of the break button is seen between lines.
  const unsigned long long now = GetTickCount64();
  if (lastPump_ == 0 || now - lastPump_ >= 30) {
    lastPump_ = now;
    gui::Application::Current().RunPending();
  }
  return break_;
}

void FTextPrint::PushTextPrn() {
  // Nothing happens without the document's lines and view, or during a run, which the message pump
  // could re-enter through this button.
  if (!viewer_ || !viewer_->lines || !viewer_->view || printing_) return;
  ViewerLink& v = *viewer_;
  const std::string port = rt::AllTrim(oDCLPT->TextValue());
  const bool known = qx::viewer::IsPrinterPort(port);
  // The typed port replaces the saved one only when KeepsPort allows it; the run itself always
  // uses the typed port.
  if (qx::viewer::KeepsPort(port, v.CLPT)) v.CLPT = port;

  qx::viewer::TextPrintJob job;
  // With nothing selected the mode is empty, and ModeBytes gets an empty name.
  const std::string mode = oDCCOMBOBOXPRN->CurrentItemNo() >= 0 ? oDCCOMBOBOXPRN->CurrentItem()
                                                               : std::string();
  job.mode = qx::viewer::ModeBytes(mode);
  const qx::viewer::ViewModel& view = *v.view;
  if (view.nBL == 0 || view.kBL == 0) {
    job.first = 1;
    job.last = v.lines->LenFile();
  } else {
    job.first = view.nBL;
    job.last = view.kBL;
  }
  job.bandWidth = qx::viewer::TypedCount(oDCWITBAND->TextValue());
  job.bandCount = qx::viewer::TypedCount(oDCAMOBAND->TextValue());
  job.bandList = oDCLISTWIDTH->TextValue();
  job.oem = v.lOem2Ansi;

  // A break asked for in an earlier run is no reason to stop this one.
  break_ = false;
  lastPump_ = 0;
  SetBusy(true);
  // PrintToPort reads the lines through the index and calls Pending between lines, stopping once
  // it returns true.
  qx::viewer::IndexedLines in(*v.lines);
  qx::viewer::PortRunEnd end =
      qx::viewer::PrintToPort(in, port, job, [this] { return Pending(); });
  SetBusy(false);
  // Read and cleared before the message box, so the next run starts without a close request.
  const bool close = closeAfter_;
  closeAfter_ = false;
  // The mode is remembered only for a known port that could be opened, and only when one was
  // selected.
  if (known && end != qx::viewer::PortRunEnd::CannotOpen && !mode.empty()) v.CUPRTEXTPRN = mode;
  // The band values come back from the job, so the viewer keeps what TypedCount made of the typed
  // text.
  v.WITBAND = static_cast<int32_t>(job.bandWidth);
  v.AMOBAND = static_cast<int32_t>(job.bandCount);
  v.LISTWIDTH = job.bandList;
  std::string message = qx::viewer::PortRunMessage(end, port);
  if (!message.empty()) {
    // No owner window is passed, so the message shows unowned.
    gui::MsgBox(nullptr, message).Show();
  }
  if (close) EndDialog(0);
}

// Only raises the flag; Pending returns it during a run, and the next PushTextPrn clears a press
// made outside one.
void FTextPrint::PushBreakPrn() { break_ = true; }

void FTextPrint::PushTextExit() {
  // During a run the exit is only recorded; PushTextPrn ends the dialog once the lines are sent.
  if (printing_)
    closeAfter_ = true;
  else
    EndDialog(0);
}

long FTextPrint::Dispatch(gui::Event& e) {
  if (printing_) {
    if (e.message == WM_CLOSE ||
        (e.message == WM_SYSCOMMAND && (e.wParam & 0xFFF0) == SC_CLOSE) ||
        (e.message == WM_COMMAND && LOWORD(e.wParam) == IDCANCEL)) {
      closeAfter_ = true;
      // Returning 1 swallows the request; the run closes the dialog when it ends.
      return 1;
    }
  }
  return DialogWindow::Dispatch(e);
}
