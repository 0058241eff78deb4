// FormSetup: the print-form setup, which rebuilds the page file for preview and printing.
#include "quarnex/formsetup.h"

#include <windows.h>

#include "form_ids.h"
#include "gui/binding.h"
#include "gui/methods.h"
#include "gui/module.h"
#include "gui/msgbox.h"
#include "gui/stddialogs.h"
#include "quarnex/preview.h"
#include "rt/codepage.h"
#include "rt/numbers.h"
#include "viewer/form/page_sheets.h"

namespace {

// Shown by DeviceUsable when the settings hold a printer device that is not valid, or hold none
// and the caller asked for the message.
constexpr const char* kNoPrinter = "Не установлен принтер!!";

// A new empty file of a unique name in the user's temporary folder (made with CREATE_NEW by
// GetTempFileName), so the page file never takes the place of anything else.
std::string NewPageFileName() {
  wchar_t dir[MAX_PATH + 1] = {};
  // An empty name is the failure signal: RebuildPageFile stops on it, and the name is tried again
  // on the next rebuild.
  if (!GetTempPathW(MAX_PATH, dir)) return {};
  wchar_t name[MAX_PATH + 1] = {};
  // A unique number of 0 makes the system choose the number and create the file, so the name
  // returned already exists, empty.
  if (!GetTempFileNameW(dir, L"qxp", 0, name)) return {};
  return rt::FromWide(name);
}

// Formats the value with no decimals, then drops any blanks the formatter put in front so the edit
// shows only the digits; a result of blanks alone becomes an empty string.
std::string NumberText(double v) {
  std::string s = rt::Str(rt::Value(v), 0, 0);
  size_t b = s.find_first_not_of(' ');
  return b == std::string::npos ? std::string() : s.substr(b);
}

}  // namespace

FormSetup::FormSetup()
    : oDCSINGLELINELEFT(std::make_shared<gui::SingleLineEdit>()),
      oDCSINGLELINERIGHT(std::make_shared<gui::SingleLineEdit>()),
      oDCSINGLELINETOP(std::make_shared<gui::SingleLineEdit>()),
      oDCSINGLELINEBOTTOM(std::make_shared<gui::SingleLineEdit>()),
      oDCSINGLELINECOND(std::make_shared<gui::SingleLineEdit>()),
      oCCPUSHFONT(std::make_shared<gui::PushButton>()),
      oCCPUSHPRINT(std::make_shared<gui::PushButton>()),
      oCCPUSHPREVIEW(std::make_shared<gui::PushButton>()),
      oCCPUSHEXIT(std::make_shared<gui::PushButton>()),
      oCCPUSHPCH(std::make_shared<gui::PushButton>()) {
  // The nine fixed texts live in an array and are made here, one by one; BindControls ties each to
  // its own template id.
  for (auto& t : texts_) t = std::make_shared<gui::FixedText>();
}

// Closing clears pageFile_ only after a successful erase, so a page file still named here is one
// that could not be erased then and is tried once more.
FormSetup::~FormSetup() {
  ClosePageFile();
  if (!pageFile_.empty()) rt::FErase(pageFile_);
}

// The table is built once, chained to DialogWindow's, and maps each button's method name to its
// handler.
const gui::MethodTable* FormSetup::Methods() const {
  static const gui::MethodTable t(DialogWindow::Methods(),
                                  {gui::Method("PushFont", &FormSetup::PushFont),
                                   gui::Method("PushPrint", &FormSetup::PushPrint),
                                   gui::Method("PushPreview", &FormSetup::PushPreview),
                                   gui::Method("PushExit", &FormSetup::PushExit),
                                   gui::Method("PushPCH", &FormSetup::PushPCH)});
  return &t;
}

bool FormSetup::Init(PrintFormHost* owner, const rt::Value& extra) {
  // A null owner fails before any window is made: PostInit and every handler read the settings
  // through it.
  if (!owner) return false;
  if (!DialogWindow::Init(owner->HostWindow(), gui::ThisModule(), "FormSetup", true))
    return false;
  using gui::kTemplateCaption;
  if (!gui::BindControls(*this,
                         {{*texts_[0], IDC_FORM_FIXEDTEXT1 + 0, "FIXEDTEXT1"},
                          {*texts_[1], IDC_FORM_FIXEDTEXT1 + 1, "FIXEDTEXT2"},
                          {*texts_[2], IDC_FORM_FIXEDTEXT1 + 2, "FIXEDTEXT3"},
                          {*texts_[3], IDC_FORM_FIXEDTEXT1 + 3, "FIXEDTEXT4"},
                          {*texts_[4], IDC_FORM_FIXEDTEXT1 + 4, "FIXEDTEXT5"},
                          {*texts_[5], IDC_FORM_FIXEDTEXT1 + 5, "FIXEDTEXT6"},
                          {*texts_[6], IDC_FORM_FIXEDTEXT1 + 6, "FIXEDTEXT7"},
                          {*texts_[7], IDC_FORM_FIXEDTEXT1 + 7, "FIXEDTEXT8"},
                          {*texts_[8], IDC_FORM_FIXEDTEXT1 + 8, "FIXEDTEXT9"},
                          {*oDCSINGLELINELEFT, IDC_FORM_LEFT, "SINGLELINELEFT"},
                          {*oDCSINGLELINERIGHT, IDC_FORM_RIGHT, "SINGLELINERIGHT"},
                          {*oDCSINGLELINETOP, IDC_FORM_TOP, "SINGLELINETOP"},
                          {*oDCSINGLELINEBOTTOM, IDC_FORM_BOTTOM, "SINGLELINEBOTTOM"},
                          {*oDCSINGLELINECOND, IDC_FORM_COND, "SINGLELINECOND"},
                          {*oCCPUSHFONT, IDC_FORM_FONT, "PUSHFONT", kTemplateCaption},
                          {*oCCPUSHPRINT, IDC_FORM_PRINTER, "PUSHPRINT", kTemplateCaption},
                          {*oCCPUSHPREVIEW, IDC_FORM_PREVIEW, "PUSHPREVIEW", kTemplateCaption},
                          {*oCCPUSHEXIT, IDC_FORM_EXIT, "PUSHEXIT", kTemplateCaption},
                          {*oCCPUSHPCH, IDC_FORM_PRINT, "PUSHPCH", kTemplateCaption}}))
    return false;
  // The pictures limit the four margins to two digits and the condensation percent to three.
  for (auto* edit : {&oDCSINGLELINELEFT, &oDCSINGLELINERIGHT, &oDCSINGLELINETOP,
                     &oDCSINGLELINEBOTTOM})
    (*edit)->SetPicture("99");
  oDCSINGLELINECOND->SetPicture("999");
  PostInit(owner, extra);
  return true;
}

void FormSetup::PostInit(PrintFormHost* owner, const rt::Value&) {
  // Every handler reaches the settings through OMAINWINDOW, so it must be set before the dialog
  // runs.
  OMAINWINDOW = owner;
  PrintFormSettings& s = owner->PrintSettings();
  oDCSINGLELINELEFT->SetTextValue(NumberText(s.MELEFT));
  oDCSINGLELINERIGHT->SetTextValue(NumberText(s.MERIGHT));
  oDCSINGLELINETOP->SetTextValue(NumberText(s.METOP));
  oDCSINGLELINEBOTTOM->SetTextValue(NumberText(s.MEBOTTOM));
  oDCSINGLELINECOND->SetTextValue(NumberText(s.PRNFONTCOND));
}

void FormSetup::lPreView(bool on) {
  lPreView_ = on;
  // A closed preview is gone: the next request builds a new one.
  if (on && oPreView && !oPreView->IsValid()) oPreView.reset();
}

void FormSetup::CopyEditsToViewer() {
  // Does nothing before PostInit or once the edit windows are gone, so a second call after
  // WM_DESTROY keeps the values already copied.
  if (!OMAINWINDOW || !oDCSINGLELINELEFT->Handle()) return;
  PrintFormSettings& s = OMAINWINDOW->PrintSettings();
  // Text that does not read as a number gives whatever rt::Val returns for it; the percent is
  // truncated to an integer by the cast.
  s.MELEFT = static_cast<float>(rt::Val(oDCSINGLELINELEFT->CurrentText()));
  s.MERIGHT = static_cast<float>(rt::Val(oDCSINGLELINERIGHT->CurrentText()));
  s.METOP = static_cast<float>(rt::Val(oDCSINGLELINETOP->CurrentText()));
  s.MEBOTTOM = static_cast<float>(rt::Val(oDCSINGLELINEBOTTOM->CurrentText()));
  s.PRNFONTCOND = static_cast<int32_t>(rt::Val(oDCSINGLELINECOND->CurrentText()));
}

bool FormSetup::DeviceUsable(bool messageWithoutDevice) {
  // Assumes OMAINWINDOW is set, as it is after a successful Init.
  const auto& device = OMAINWINDOW->PrintSettings().PRNDEVICE;
  if (device && device->IsValid()) return true;
  if (device || messageWithoutDevice) gui::MsgBox(Handle(), kNoPrinter).Show();
  return false;
}

void FormSetup::ClosePageFile() {
  // F_ERROR marks "no file open", so calling this twice is harmless.
  if (PTRHANDLE != rt::F_ERROR) rt::FClose(PTRHANDLE);
  PTRHANDLE = rt::F_ERROR;
  // An open preview never reads through a closed handle.
  if (oPreView) oPreView->PTRHANDLE = rt::F_ERROR;
}

bool FormSetup::RebuildPageFile() {
  // The handle is closed first because the owner's WritePageFile deletes the file at this path and
  // writes it anew.
  ClosePageFile();
  // The name is made once and reused for every rebuild until Closing erases the file.
  if (pageFile_.empty()) pageFile_ = NewPageFileName();
  if (pageFile_.empty() || !OMAINWINDOW->WritePageFile(pageFile_)) return false;
  // On any failure PTRHANDLE stays F_ERROR and the caller shows nothing.
  PTRHANDLE = rt::FOpen(pageFile_, rt::FO_READ | rt::FO_SHARED);
  if (PTRHANDLE == rt::F_ERROR) return false;
  CopyEditsToViewer();
  return true;
}

void FormSetup::PushPreview() {
  if (!DeviceUsable(true)) return;
  // lPreviewBusy keeps a second press from rebuilding the file while a rebuild is under way, and a
  // running print dialog of the preview blocks it too.
  if (lPreviewBusy || printDialogs_ > 0) return;
  lPreviewBusy = true;
  if (RebuildPageFile()) {
    PrintFormSettings& s = OMAINWINDOW->PrintSettings();
    // A new preview is made when none exists or lPreView_ says the old one is gone; otherwise the
    // open preview only takes the new handle.
    if (lPreView_ || !oPreView) {
      if (!s.PRNFONT) {
        // With no font chosen yet, an 8-point Courier New becomes the printer font and is recorded
        // in the saved settings.
        s.PRNFONT = std::make_shared<gui::Font>(8, "Courier New");
        s.PRNFONTNAME = s.PRNFONT->FaceName();
        s.PRNFONTPOINT = s.PRNFONT->PointSize();
        s.PRNFONTPITCH = s.PRNFONT->PitchAndFamily();
      }
      // Clears the two pitch bits and sets FIXED_PITCH: 0x32 (FF_MODERN with VARIABLE_PITCH)
      // becomes 0x31.
      s.PRNFONT->SetPitchAndFamily((s.PRNFONT->PitchAndFamily() & ~0x03) | FIXED_PITCH);
      // The preview draws as many rows as the navigation walks.
      qx::viewer::SheetRows(s.ROWDOC);
      // Cleared before Init and set again if Init fails, so the next press tries a new preview.
      lPreView_ = false;
      oPreView = std::make_shared<PreView>();
      if (!oPreView->Init(this, OMAINWINDOW, PTRHANDLE)) {
        oPreView.reset();
        lPreView_ = true;
      }
    } else {
      // ClosePageFile cut off the old handle; this hands the rebuilt file to the open preview.
      oPreView->PTRHANDLE = PTRHANDLE;
    }
    if (oPreView) oPreView->Show();
  }
  lPreviewBusy = false;
}

void FormSetup::PushPCH() {
  // The row count is set before the device check, so it applies even when printing stops for lack
  // of a printer.
  qx::viewer::SheetRows(OMAINWINDOW->PrintSettings().ROWDOC);
  if (!DeviceUsable(true)) return;
  if (lPreviewBusy || printDialogs_ > 0) return;
  lPreviewBusy = true;
  if (RebuildPageFile()) {
    if (!lPreView_ && oPreView) oPreView->PTRHANDLE = PTRHANDLE;
    // Printing starts at the first byte of the freshly written file, with LTOPFILE back to 0.
    rt::FSeek(PTRHANDLE, 0);
    LTOPFILE = 0;
    LstPch();
  }
  lPreviewBusy = false;
}

void FormSetup::PrintDialogRuns(bool on) {
  // A counter rather than a flag, so overlapping print dialogs keep this dialog disabled until the
  // last one ends.
  printDialogs_ += on ? 1 : -1;
  // The print dialog of the preview is modal to the preview alone: this dialog waits.
  if (Handle()) EnableWindow(Handle(), printDialogs_ == 0);
}

void FormSetup::PushFont() {
  PrintFormSettings& s = OMAINWINDOW->PrintSettings();
  // Starts from the current printer font and offers fixed-pitch fonts; on cancel the settings stay
  // as they were.
  gui::StandardFontDialog dialog(this, s.PRNFONT);
  dialog.EnableFixedPitch(true);
  if (!dialog.Show()) return;
  s.PRNFONT = dialog.GetFont();
  // The name, size and pitch are copied so the saved settings follow the new font.
  s.PRNFONTNAME = s.PRNFONT->FaceName();
  s.PRNFONTPOINT = s.PRNFONT->PointSize();
  s.PRNFONTPITCH = s.PRNFONT->PitchAndFamily();
}

void FormSetup::PushPrint() {
  PrintFormSettings& s = OMAINWINDOW->PrintSettings();
  // No device returns without a message; a device that is not valid shows kNoPrinter.
  if (!s.PRNDEVICE) return;
  if (!DeviceUsable(false)) return;
  // The saved orientation goes to the device before its setup dialog, and whatever the user picked
  // is read back into the settings.
  s.PRNDEVICE->SetOrientation(s.PRNORIENTATION);
  s.PRNDEVICE->Setup(Handle());
  s.PRNORIENTATION = s.PRNDEVICE->Orientation();
}

void FormSetup::PushExit() { EndDialog(0); }

bool FormSetup::QueryClose(gui::Event& e) {
  // Nothing closes under a running print dialog: it reads this dialog's page file.
  if (printDialogs_ > 0 || lPreviewBusy) return false;
  return DialogWindow::QueryClose(e);
}

void FormSetup::Show(int state) {
  // For a modal dialog Closing runs once Show returns, which is when the dialog has ended.
  DialogWindow::Show(state);
  if (IsModal()) Closing();
}

long FormSetup::Dispatch(gui::Event& e) {
  // The edits are read while they still exist, however the dialog ends.
  if (e.message == WM_DESTROY) CopyEditsToViewer();
  return DialogWindow::Dispatch(e);
}

void FormSetup::Destroy() {
  // Closing runs before the window goes, while the edits can still be read.
  Closing();
  DialogWindow::Destroy();
}

void FormSetup::Closing() {
  CopyEditsToViewer();
  if (oPreView) {
    // The preview is moved out first, so oPreView is empty when ClosePageFile runs and the
    // destroyed preview is never touched again.
    std::shared_ptr<PreView> p = std::move(oPreView);
    p->PTRHANDLE = rt::F_ERROR;
    if (p->IsValid()) p->Destroy();
  }
  ClosePageFile();
  // The name is forgotten only once the file is erased; otherwise the destructor tries again.
  if (!pageFile_.empty() && rt::FErase(pageFile_)) pageFile_.clear();
}

void SetList(PrintFormHost& viewer) {
  // Made on the heap through shared_ptr, which the dialog's other windows can hold; an Init
  // failure just returns.
  auto dialog = std::make_shared<FormSetup>();
  if (!dialog->Init(&viewer)) return;
  dialog->Show();
  dialog->Destroy();
}
