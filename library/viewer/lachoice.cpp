// Lachoice: the viewer of a text report, with its toolbar and its settings per document.
#include "quarnex/lachoice.h"

#include <windows.h>

#include <algorithm>
#include <optional>

#include "gui/binding.h"
#include "gui/module.h"
#include "gui/msgbox.h"
#include "gui/stddialogs.h"
#include "quarnex/findrec.h"
#include "quarnex/viewerseams.h"
#include "quarnex/formsetup.h"
#include "quarnex/ftextprint.h"
#include "quarnex/fontaccess.h"
#include "quarnex/inifile.h"
#include "quarnex/pictures.h"
#include "quarnex/razmer.h"
#include "quarnex/sheets.h"
#include "quarnex/system.h"
#include "rt/codepage.h"
#include "rt/files.h"
#include "rt/seams.h"
#include "viewer/docview/line_index.h"
#include "viewer/docview/view_model.h"
#include "viewer/search/find_state.h"
#include "viewer/search/text_search.h"
#include "viewer/settings/ini_settings_file.h"
#include "viewer/settings/print_settings.h"
#include "viewer/geometry/viewer_geometry.h"
#include "viewer_ids.h"

namespace {

using qx::viewer::PrintSettings;

// The viewer's settings file in the working folder.
std::string PrintIniPath() { return rt::WorkDir() + "PRINT.INI"; }
qx::viewer::IniSettingsFile PrintIni() { return qx::viewer::IniSettingsFile(PrintIniPath()); }

// A settings file that could not be read or written is said, once; the viewer goes on.
void SettingsWarning(HWND owner, const std::string& text) {
  gui::MsgBox(owner, text, "Внимание", MB_OK | MB_ICONEXCLAMATION).Show();
}

// The 26 saved settings as they stand.
PrintSettings SettingsOf(const Lachoice& l) {
  PrintSettings s;
  s.PRNORIENTATION = l.PRNORIENTATION;
  s.PRNFONTPOINT = l.PRNFONTPOINT;
  s.PRNFONTNAME = l.PRNFONTNAME;
  s.PRNFONTPITCH = l.PRNFONTPITCH;
  s.PRNFONTCOND = l.PRNFONTCOND;
  s.TOPTITL = l.TOPTITL;
  s.BOTTITL = l.BOTTITL;
  s.ROWLIST = l.ROWLIST;
  s.COLLIST = l.COLLIST;
  s.WIDTHLIST = l.WIDTHLIST;
  s.MELEFT = l.MELEFT;
  s.MERIGHT = l.MERIGHT;
  s.METOP = l.METOP;
  s.MEBOTTOM = l.MEBOTTOM;
  s.ROWDOC = l.ROWDOC;
  s.CUPRTEXTPRN = l.CUPRTEXTPRN;
  s.LISTWIDTH = l.LISTWIDTH;
  s.WITBAND = l.WITBAND;
  s.AMOBAND = l.AMOBAND;
  s.MAINMINIMIZE = l.MAINMINIMIZE;
  s.MAINHEIGHT = l.MAINHEIGHT;
  s.MAINWIDTH = l.MAINWIDTH;
  s.PREVIEWMINIMIZE = l.PREVIEWMINIMIZE;
  s.PREVIEWHEIGHT = l.PREVIEWHEIGHT;
  s.PREVIEWWIDTH = l.PREVIEWWIDTH;
  s.CLPT = l.CLPT;
  return s;
}

constexpr UINT kPictureOptions = LR_LOADTRANSPARENT | LR_LOADMAP3DCOLORS;
// How far a page step moves the vertical bar: percent of the document.
constexpr int kVerticalPage = 10;

}  // namespace

struct Lachoice::Saved {
  qx::viewer::PrintSettings settings;
  // Whether the document's settings were read at opening; if not, a save must not put the
  // start values in their place.
  bool read = true;
};

// What the search asks of the view, answered by the view control and the document under it.
struct Lachoice::Search : qx::viewer::SearchView {
  Lachoice& l;
  explicit Search(Lachoice& owner) : l(owner) {}
  int64_t Nzap() const override { return l.view_->Nzap(); }
  void SetNzap(int64_t line) override { l.view_->Nzap(line); }
  int64_t LenFile() const override { return l.view_->LenFile(); }
  void MoveToLine(int64_t line) override { l.view_->MoveSay("RECORD", line); }
  int64_t Find(const std::string& text, int64_t fromLine) override {
    return qx::viewer::FindLine(l.view_->Lines(), text, fromLine, l.oem2Ansi_);
  }
};

Lachoice::Lachoice()
    : view_(std::make_shared<Bachoice>()),
      horz_(std::make_shared<gui::HorizontalScrollBar>()),
      vert_(std::make_shared<gui::VerticalScrollBar>()),
      aSavedSettings(std::make_unique<Saved>()),
      search_(std::make_unique<Search>(*this)) {}

Lachoice::~Lachoice() = default;

rt::Seam<qx::seams::SaveQuestionHook>& qx::seams::SaveQuestionSeam() {
  static auto* s = new rt::Seam<SaveQuestionHook>;
  return *s;
}

bool Lachoice::Init(gui::Window* owner, const std::string& file, const std::string& dir) {
  if (!Bachoice::RegisterViewClass()) return false;
  PreInit();
  if (!DialogWindow::Init(owner, gui::ThisModule(), "Lachoice", true)) return false;
  if (!gui::BindControls(*this, {{*view_, IDC_LACHOICE_VIEW, "BACHOICE"},
                                 {*horz_, IDC_LACHOICE_HORZ, "HORZSCROLL1"},
                                 {*vert_, IDC_LACHOICE_VERT, "VERTSCROLL1"}}))
    return false;
  // The view grows both ways, the horizontal bar keeps to the bottom and grows in width, the
  // vertical one keeps to the right and grows in height.
  AddAlign(view_, 1408);
  AddAlign(horz_, 5248);
  AddAlign(vert_, 16768);
  PostInit(owner, file, dir);
  return true;
}

void Lachoice::PostInit(gui::Window*, const std::string& file, const std::string& dir) {
  lPaintPageView = true;
  oem2Ansi_ = delLst_ = insLst_ = false;
  MAINMINIMIZE = false;
  cDocFile = file;
  cDocDir = dir.empty() ? rt::WorkDir() : dir;
  fullName_ = cDocDir + cDocFile;
  SetCaption("Просмотр документа");
  view_->Font(std::make_shared<gui::Font>(10, "Courier New"));
  view_->PodMas(file, dir);

  // No page size: the thumb reaches the end of its range.
  horz_->SetRange(1, static_cast<int>(view_->LenBufferSay()));
  horz_->SetThumbPosition(1);
  horz_->SetUnitSize(static_cast<int>(view_->LenBufferSay()));
  vert_->SetRange(1, 100);
  vert_->SetThumbPosition(1);
  vert_->SetUnitSize(100);

  aToolButtons = {
      {"FTOP", true, std::nullopt, nullptr},
      {"FUP", true, std::nullopt, nullptr},
      {"FDOWN", true, std::nullopt, nullptr},
      {"FBOTTOM", true, std::nullopt, nullptr},
      {"FINSERT", false, std::nullopt, nullptr},
      {"FDELETE", false, std::nullopt, nullptr},
      {"FDELETEONOF", false, std::nullopt, nullptr},
      {"FREFRESH", false, std::nullopt, nullptr},
      {"FEXIT", true, std::nullopt, nullptr},
      {"F13", true, "НАЙТИ", std::make_shared<FFIND>(kPictureOptions)},
      {"F14", true, "ШРИФТ", std::make_shared<FFONT>(kPictureOptions)},
      {"F15", true, "ПЕЧАТЬ", std::make_shared<FTPRN>(kPictureOptions)},
      {"F16", true, "ПЕРЕСТРОИТЬ", std::make_shared<FLISTSIZE>(kPictureOptions)},
      {"F17", true, "ПЕЧАТЬ(гр.реж.)", std::make_shared<FGPRN>(kPictureOptions)},
      {"F18", true, "Разметка", std::make_shared<Frazm>(kPictureOptions)},
  };
  aToolIDs.assign(aToolButtons.size(), 0);
  toolBarMenu_ = std::make_shared<TBToolBarMenu>(this, aToolButtons, aToolIDs);
  SetToolBar(toolBarMenu_->Toolbar());

  // The view takes the keyboard focus as soon as the dialog runs.
  view_->Post(WM_LBUTTONDOWN, MK_LBUTTON, 0);

  // Start values, then the document's own from "PRINT.INI".
  qx::viewer::PrintSettings s;
  aSavedSettings->read =
      qx::viewer::ReadPrintSettings(PrintIni(), qx::viewer::SettingsSection(cDocFile), s);
  if (!aSavedSettings->read)
    SettingsWarning(OwnerHandle(), "Не удалось прочитать настройки печати из " + PrintIniPath() +
                                       ": взяты начальные значения");
  CRAZMETKA.clear();
  TOPTITL = s.TOPTITL;
  BOTTITL = s.BOTTITL;
  ROWLIST = s.ROWLIST;
  COLLIST = s.COLLIST;
  WIDTHLIST = s.WIDTHLIST;
  MELEFT = s.MELEFT;
  MERIGHT = s.MERIGHT;
  METOP = s.METOP;
  MEBOTTOM = s.MEBOTTOM;
  ROWDOC = s.ROWDOC;
  PRNORIENTATION = s.PRNORIENTATION;
  PRNFONTPOINT = s.PRNFONTPOINT;
  PRNFONTNAME = s.PRNFONTNAME;
  PRNFONTCOND = s.PRNFONTCOND;
  PRNFONTPITCH = s.PRNFONTPITCH;
  CUPRTEXTPRN = s.CUPRTEXTPRN;
  LISTWIDTH = s.LISTWIDTH;
  WITBAND = s.WITBAND;
  AMOBAND = s.AMOBAND;
  CLPT = s.CLPT;
  MAINMINIMIZE = s.MAINMINIMIZE;
  MAINWIDTH = s.MAINWIDTH;
  MAINHEIGHT = s.MAINHEIGHT;
  PREVIEWMINIMIZE = s.PREVIEWMINIMIZE;
  PREVIEWWIDTH = s.PREVIEWWIDTH;
  PREVIEWHEIGHT = s.PREVIEWHEIGHT;

  // Without a printer the device stays, not valid, so that the print form says so.
  PRNDEVICE = std::make_shared<gui::PrintingDevice>();
  if (PRNDEVICE->IsValid()) {
    if (int o = qx::viewer::PrinterOrientation(PRNORIENTATION)) PRNDEVICE->SetOrientation(o);
  }
  // A font of no size is the printer's default size.
  PRNFONT = std::make_shared<gui::Font>(PRNFONTPOINT > 0 ? PRNFONTPOINT : 8, PRNFONTNAME);
  FontPitchAndFamily(*PRNFONT, PRNFONTPITCH);

  aSavedSettings->settings = SettingsOf(*this);
  if (MAINMINIMIZE) ApplyOpeningSize();
}

void Lachoice::ApplyOpeningSize() {
  if (!qx::viewer::SavedSizeUsable(MAINWIDTH, MAINHEIGHT)) return;
  std::optional<qx::viewer::Rect> parent;
  if (HWND p = OwnerHandle()) {
    RECT r{};
    if (GetWindowRect(p, &r))
      parent = qx::viewer::Rect{r.left, r.top, r.right - r.left, r.bottom - r.top};
  }
  const qx::viewer::Rect r = qx::viewer::RestoredPlace(
      MAINWIDTH, MAINHEIGHT, parent, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
  SetWindowPos(Handle(), nullptr, r.left, r.top, r.width, r.height,
               SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE);
}

HANDLE Lachoice::nHandl() const { return view_->nHandl(); }

void Lachoice::SetWith(int64_t columns) { view_->LenBufferSay(columns); }

qx::viewer::SearchView* Lachoice::SearchView() { return search_.get(); }

void Lachoice::SetVertPos(int position) { vert_->SetThumbPosition(position); }
void Lachoice::SetHorzPos(int position) { horz_->SetThumbPosition(position); }

void Lachoice::EndView() {
  CloseSequence();
  EndDialog(0);
}

void Lachoice::CloseFile() { view_->CloseFile(); }

void Lachoice::SetFont() {
  gui::StandardFontDialog dlg(this, view_->Font());
  if (dlg.Show() != 1 || !dlg.GetFont()) return;
  view_->Font(dlg.GetFont());
  if (view_->nRow() > view_->nMaxRow()) view_->nRow(view_->nMaxRow());
  view_->Refresh();
}

ViewerLink Lachoice::Link() {
  ViewerLink l;
  l.TOPTITL = TOPTITL;
  l.BOTTITL = BOTTITL;
  l.ROWLIST = ROWLIST;
  l.COLLIST = COLLIST;
  l.WIDTHLIST = WIDTHLIST;
  l.ROWDOC = ROWDOC;
  l.CLPT = CLPT;
  l.CUPRTEXTPRN = CUPRTEXTPRN;
  l.WITBAND = WITBAND;
  l.AMOBAND = AMOBAND;
  l.LISTWIDTH = LISTWIDTH;
  l.lOem2Ansi = oem2Ansi_;
  l.lDelLst = delLst_;
  l.lInsLst = insLst_;
  l.cDocDir = cDocDir;
  l.cDocFile = cDocFile;
  l.lines = &view_->Lines();
  l.view = &view_->View();
  l.window = this;
  // A re-laid document is shown anew: its width on the horizontal bar, the view's position
  // on both bars.
  l.Refresh = [this] {
    horz_->SetRange(1, static_cast<int>(view_->LenBufferSay()));
    horz_->SetThumbPosition(static_cast<int>(view_->CurPos()));
    view_->MoveSay("");
    view_->Refresh();
  };
  return l;
}

void Lachoice::TakeLink(const ViewerLink& l) {
  TOPTITL = l.TOPTITL;
  BOTTITL = l.BOTTITL;
  ROWLIST = l.ROWLIST;
  COLLIST = l.COLLIST;
  WIDTHLIST = l.WIDTHLIST;
  ROWDOC = l.ROWDOC;
  CLPT = l.CLPT;
  CUPRTEXTPRN = l.CUPRTEXTPRN;
  WITBAND = l.WITBAND;
  AMOBAND = l.AMOBAND;
  LISTWIDTH = l.LISTWIDTH;
}

void Lachoice::SetPrint() {
  ViewerLink link = Link();
  auto dialog = std::make_shared<FTextPrint>();
  if (dialog->Init(link)) dialog->Show(gui::ShowCentered);
  TakeLink(link);
  view_->Refresh();
}

void Lachoice::RazMer() {
  ViewerLink link = Link();
  ::RazMer::Command(link);
  TakeLink(link);
}

void Lachoice::SetList() { ::SetList(*this); }

// The print form hands over a name it made for its page file (the file already there, empty
// or from an earlier round), while ReWriteF only ever makes a new file: the old one goes first.
bool Lachoice::WritePageFile(const std::string& path) {
  const std::wstring wide = rt::ToWide(path);
  if (!DeleteFileW(wide.c_str()) && GetLastError() != ERROR_FILE_NOT_FOUND) return false;
  ViewerLink link = Link();
  return ReWriteF(link, view_->nHandl(), path);
}

void Lachoice::FindRec() {
  auto dialog = std::make_shared<::FindRec>();
  if (dialog->Init(this)) dialog->Show(gui::ShowCentered);
}

Lachoice& Lachoice::SaveNastr() {
  qx::viewer::IniSettingsFile ini = PrintIni();
  qx::viewer::WindowState w;
  w.normal = !IsMaxiMize(this) && !IsMiniMize(this);
  RECT r{};
  if (Handle() && GetWindowRect(Handle(), &r)) {
    w.width = r.right - r.left;
    w.height = r.bottom - r.top;
  }
  if (!qx::viewer::WritePrintSettings(ini, qx::viewer::SettingsSection(cDocFile),
                                      SettingsOf(*this), w,
                                      aSavedSettings->read ? nullptr : &aSavedSettings->settings))
    SettingsWarning(Handle(), "Не удалось сохранить настройки печати в " + PrintIniPath());
  return *this;
}

// Every way out comes here, once: the document and its index close (the index is the
// viewer's own file and goes with it), and changed settings are offered for saving.
void Lachoice::CloseSequence() {
  if (closings_ > 0) return;
  ++closings_;
  view_->CloseFile();
  if (SettingsOf(*this) == aSavedSettings->settings) return;
  int answer = 0;
  if (auto hook = qx::seams::SaveQuestionSeam().Get()) {
    answer = hook(*this);
  } else {
    auto q = std::make_shared<::SaveNastr>();
    if (q->Init(this)) {
      q->Show(gui::ShowCentered);
      answer = q->Result();
    }
  }
  if (answer == 1) SaveNastr();
}

bool Lachoice::QueryClose(gui::Event& e) {
  const bool answer = DialogWindow::QueryClose(e);
  CloseSequence();
  return answer;
}

void Lachoice::Resize(gui::ResizeEvent& e) {
  DialogWindow::Resize(e);
  if (!view_->Handle()) return;
  view_->Font(view_->Font());
  view_->Refresh();
}

void Lachoice::HorizontalScroll(gui::ScrollEvent& e) {
  if (e.IsWindowScroll() || !view_->Handle()) return;
  const qx::viewer::ScrollMove m = qx::viewer::HorizontalScroll(e.ScrollType(), e.Position());
  if (m.kind == qx::viewer::ScrollMove::None) return;
  if (m.curPos > 0) view_->CurPos(m.curPos);
  view_->MoveSay(m.kind == qx::viewer::ScrollMove::Left ? "LEFT" : "RIGHT");
  horz_->SetThumbPosition(static_cast<int>(view_->CurPos()));
}

void Lachoice::VerticalScroll(gui::ScrollEvent& e) {
  DialogWindow::VerticalScroll(e);
  if (e.IsWindowScroll() || !view_->Handle()) return;
  int position = e.Position();
  // A page step reports the position a page away from the thumb (before the start: line 1;
  // at or past the end: no move).
  if (e.ScrollType() == SB_PAGEUP) position = vert_->ThumbPosition() - kVerticalPage;
  if (e.ScrollType() == SB_PAGEDOWN) position = vert_->ThumbPosition() + kVerticalPage;
  const qx::viewer::ScrollMove m =
      qx::viewer::VerticalScroll(e.ScrollType(), position, view_->LenFile());
  switch (m.kind) {
    case qx::viewer::ScrollMove::Up:
      view_->MoveSay("UP", 1);
      break;
    case qx::viewer::ScrollMove::Down:
      view_->MoveSay("DOWN", 1);
      break;
    case qx::viewer::ScrollMove::Record:
      view_->MoveSay("RECORD", m.line);
      break;
    default:
      break;
  }
}

void Lachoice::MenuCommand(gui::MenuCommandEvent& e) {
  DialogWindow::MenuCommand(e);
  switch (e.ItemId()) {
    case IDM_TB_FTOP:
      view_->MoveSay("HOME");
      break;
    case IDM_TB_FUP:
      view_->MoveSay("UP", 1);
      break;
    case IDM_TB_FDOWN:
      view_->MoveSay("DOWN", 1);
      break;
    case IDM_TB_FBOTTOM:
      view_->MoveSay("END");
      break;
    case IDM_TB_FEXIT:
      EndView();
      break;
    case IDM_TB_F13:
      FindRec();
      break;
    case IDM_TB_F14:
      SetFont();
      break;
    case IDM_TB_F15:
      SetPrint();
      break;
    case IDM_TB_F16:
      RazMer();
      break;
    case IDM_TB_F17:
      SetList();
      break;
    case IDM_TB_F18:
      CRAZMETKA = CRAZMETKA.empty() ? qx::viewer::Ruler400() : std::string();
      view_->Refresh();
      break;
    default:
      break;
  }
}

void Lachoice::Detached() {
  // Destroyed from outside (its owner went): the document still closes.
  if (closings_ == 0) {
    ++closings_;
    view_->CloseFile();
  }
  DialogWindow::Detached();
}

bool ReWriteS(Lachoice& viewer, HANDLE document, const std::string& newFile, int32_t top,
              int32_t bottom, int32_t rows, std::optional<int32_t> columns,
              std::optional<std::string> starts) {
  ViewerLink link = viewer.Link();
  return ReWriteS(link, document, newFile, top, bottom, rows, columns, std::move(starts));
}

bool ReWriteF(Lachoice& viewer, HANDLE document, const std::string& newFile) {
  ViewerLink link = viewer.Link();
  return ReWriteF(link, document, newFile);
}
