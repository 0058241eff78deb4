// PreView: the print preview of the page file's sheets, at three zoom levels.
#include "quarnex/preview.h"

#include <windows.h>

#include <cmath>
#include <string>

#include "form_ids.h"
#include "gui/module.h"
#include "quarnex/fgoto.h"
#include "quarnex/pictures.h"
#include "quarnex/system.h"
#include "quarnex/toolbarmenu.h"
#include "rt/numbers.h"
#include "viewer/geometry/viewer_geometry.h"

PreViewOwner::~PreViewOwner() = default;

PreView::PreView() = default;
PreView::~PreView() = default;

// Stores the page file first, then builds the window, the toolbar and the row box. It then rewinds
// the page file, puts the page view in place, restores a saved size and fits the page. It answers
// false when the window, toolbar, row box or page view cannot be made. OMAINWINDOW is set before
// the page view's Init, which reads its print settings.
bool PreView::Init(PreViewOwner* owner, PrintFormHost* viewer, rt::FHandle page) {
  PTRHANDLE = page;
  if (!DataWindow::Init(nullptr, gui::ThisModule(), "PreView")) return false;
  SetCaption("Предварительный просмотр");
  // Starts at the largest zoom, level 3 at 100 per cent, the same state MaxMin sets for that
  // level.
  ISCALE = 100;
  MAXMIN = 3;
  OOWNERWINDOW = owner;
  OMAINWINDOW = viewer;
  PrintFormSettings& s = viewer->PrintSettings();

  const UINT options = TransparentBitmap::kLoadOptions;
  const std::vector<TBButton> buttons = {
      {"FTOP", true, std::nullopt, nullptr},
      {"FUP", true, std::nullopt, nullptr},
      {"FDOWN", true, std::nullopt, nullptr},
      {"FBOTTOM", true, std::nullopt, nullptr},
      {"FREFRESH", true, std::nullopt, nullptr},
      {"FEXIT", true, std::nullopt, nullptr},
      {"F15", true, "Печатать лист", std::make_shared<FPRN>(options)},
      {"F16", true, "Увеличить", std::make_shared<FMAX>(options)},
      {"F17", true, "Уменьшить", std::make_shared<FMIN>(options)},
      {"F18", true, "Перейти на страницу", std::make_shared<FLIST>(options)},
  };
  std::vector<int> toolIds(buttons.size(), 0);
  toolBarMenu_ = std::make_shared<TBToolBarMenu>(this, buttons, toolIds);
  const std::shared_ptr<TBMToolBar>& toolBar = toolBarMenu_->Toolbar();
  if (!toolBar) return false;
  SetToolBar(toolBar);

  // Three digits: a sheet may be as long as the re-layout allows.
  OGETROWDOC = std::make_shared<gui::SingleLineEdit>();
  if (!OGETROWDOC->Init(this, IDC_PREVIEW_ROWDOC, gui::Point{0, 0}, gui::Dimension{50, 50}))
    return false;
  OGETROWDOC->SetHyperLabel(gui::HyperLabel("ROWDOC"));
  OGETROWDOC->SetPicture("999");
  // The box shows the current rows a sheet; EditFocusChange writes its number back to ROWDOC.
  OGETROWDOC->SetTextValue(std::to_string(s.ROWDOC));
  toolBar->AddBand(rt::Symbol("TOOLBAR"), OGETROWDOC, {30, 20}, "Строк:");
  toolBar->AppendSubItem(rt::Symbol("TOOLBAR"), IDC_PREVIEW_ROWDOC);

  // An invalid page file is not sought; either way the view starts at position 0.
  if (PTRHANDLE != rt::F_ERROR) rt::FSeek(PTRHANDLE, 0);
  LTOPFILE = 0;
  // The page view takes the place of the template's placeholder.
  if (HWND placeholder = GetDlgItem(ControlParent(), IDC_PREVIEW_PAGE)) DestroyWindow(placeholder);
  pageView_ = std::make_shared<PageView>();
  if (!pageView_->Init(this, IDC_PREVIEW_PAGE)) return false;
  pageView_->Show();
  pageView_->SetFocus();

  // QueryClose sets PREVIEWMINIMIZE only when the preview closed neither maximised nor minimised,
  // so only a normal window's size comes back.
  if (s.PREVIEWMINIMIZE && qx::viewer::SavedSizeUsable(s.PREVIEWWIDTH, s.PREVIEWHEIGHT)) {
    int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    int w = s.PREVIEWWIDTH, h = s.PREVIEWHEIGHT;
    // Only the height is held to the screen, 40 pixels short of it: a saved 760 on a 768-pixel
    // screen becomes 728.
    if (h + 40 > sh) h = sh - 40;
    SetSize({w, h});
    gui::Dimension d = Size();
    // Centred on the size the window actually took: a 1000-pixel width on a 1366-pixel screen puts
    // the left edge at 183.
    SetWindowPos(Handle(), nullptr, static_cast<int>(std::lround((sw - d.width) / 2.0)),
                 static_cast<int>(std::lround((sh - d.height) / 2.0)), 0, 0,
                 SWP_NOSIZE | SWP_NOREDRAW | SWP_NOZORDER);
  }
  FitPage();
  return true;
}

void PreView::Refresh() {
  if (Handle()) RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void PreView::LstNext() { MoveNext(); }
void PreView::LstPrevious() { MovePrevious(); }

void PreView::MenuCommand(gui::MenuCommandEvent& e) {
  DataWindow::MenuCommand(e);
  auto repaintPage = [this] {
    if (pageView_ && pageView_->Surface())
      InvalidateRect(pageView_->Surface()->Handle(), nullptr, TRUE);
  };
  switch (e.ItemId()) {
    // Each move changes LTOPFILE through the sheet cursor, then repaints only the page surface, so
    // that Expose paints from the new position.
    case kCmdTop:
      LstFist();
      repaintPage();
      break;
    case kCmdUp:
      LstPrevious();
      repaintPage();
      break;
    case kCmdDown:
      LstNext();
      repaintPage();
      break;
    case kCmdBottom:
      LstEnd();
      repaintPage();
      break;
    case kCmdRefresh:
      Refresh();
      break;
    case kCmdPrint:
      LstPch();
      break;
    case kCmdZoomIn:
      MaxMin('+');
      break;
    case kCmdZoomOut:
      MaxMin('-');
      break;
    case kCmdGoto:
      LstGoto();
      break;
    case kCmdExit:
      EndWindow();
      break;
  }
}

// There are three levels: 1 at 40, 2 at 60 and 3 at 100 per cent. A '+' goes one level up and a
// '-' one level down. Reaching 3 disables zoom in, reaching 1 disables zoom out, and leaving
// either end enables that button again. At an end, or with any other character, only the repaint
// happens.
void PreView::MaxMin(char direction) {
  if (direction == '+') {
    if (MAXMIN == 1) {
      GetToolBar()->EnableItem(kCmdZoomOut);
      MAXMIN = 2;
      ISCALE = 60;
    } else if (MAXMIN == 2) {
      GetToolBar()->DisableItem(kCmdZoomIn);
      MAXMIN = 3;
      ISCALE = 100;
    }
  } else if (direction == '-') {
    if (MAXMIN == 3) {
      GetToolBar()->EnableItem(kCmdZoomIn);
      ISCALE = 60;
      MAXMIN = 2;
    } else if (MAXMIN == 2) {
      GetToolBar()->DisableItem(kCmdZoomOut);
      ISCALE = 40;
      MAXMIN = 1;
    }
  }
  if (pageView_ && pageView_->Surface())
    InvalidateRect(pageView_->Surface()->Handle(), nullptr, TRUE);
}

void PreView::LstGoto() {
  auto dialog = std::make_shared<FGoto>();
  if (!dialog->Init(this, this)) return;
  dialog->Show(gui::ShowCentered);
  int result = dialog->Result();
  dialog->Destroy();
  // Only a result of 1 repaints the page.
  if (result == 1 && pageView_ && pageView_->Surface())
    InvalidateRect(pageView_->Surface()->Handle(), nullptr, TRUE);
}

// Only the row box counts. When it gets the focus, ROWDOC takes the number its text holds, and
// then the whole preview is repainted.
void PreView::EditFocusChange(gui::EditFocusChangeEvent& e) {
  DataWindow::EditFocusChange(e);
  const auto& c = e.GetControl();
  if (!c || c.get() != OGETROWDOC.get()) return;
  if (e.GotFocus() && OMAINWINDOW)
    OMAINWINDOW->PrintSettings().ROWDOC =
        static_cast<int32_t>(rt::Val(OGETROWDOC->CurrentText()));
  Refresh();
}

long PreView::Dispatch(gui::Event& e) {
  long r = DataWindow::Dispatch(e);
  // Only an IDCANCEL with no control handle in lParam closes the preview, such as the one PageView
  // posts for Escape.
  if (e.message == WM_COMMAND && LOWORD(e.wParam) == IDCANCEL && e.lParam == 0) EndWindow();
  return r;
}

void PreView::MouseWheel(gui::MouseWheelEvent& e) {
  DataWindow::MouseWheel(e);
  if (pageView_) pageView_->WheelPage(e);
  // One page a turn: from the preview's surface the turn would reach the preview once more.
  e.SetHandled(0);
}

// The base lays out first, so the frame has its new size when FitPage reads it.
void PreView::Resize(gui::ResizeEvent& e) {
  DataWindow::Resize(e);
  if (!pageView_) return;
  FitPage();
  // Laid out again: the surface now fits the frame, which needs no scroll bars.
  DataWindow::Resize(e);
}

// Does nothing before the frame and surface exist; without a page view only the surface is fitted.
void PreView::FitPage() {
  if (!Frame() || !Surface()) return;
  Frame()->SetOrigin({0, 0});
  // The surface holds nothing but the page, which fills the whole frame: both take the
  // frame's size (without scroll bars), unscrolled.
  const gui::Dimension whole = Frame()->Size();
  Surface()->SetSize(whole);
  SetScrollOffset({0, 0});
  if (!pageView_) return;
  pageView_->SetOrigin({0, 0});
  pageView_->SetSize(whole);
}

void PreView::Expose(gui::ExposeEvent& e) {
  // Only the page scrolls: the preview's own surface and frame stay in their places.
  if (Frame()) Frame()->SetOrigin({0, 0});
  // The scroll offset goes back to 0 before each paint, whatever moved it.
  SetScrollOffset({0, 0});
  DataWindow::Expose(e);
}

void PreView::PrintDialogRuns(bool on) {
  if (OOWNERWINDOW) OOWNERWINDOW->PrintDialogRuns(on);
}

// A refusal by the base returns at once and saves nothing. Otherwise the size is saved only for a
// window that is neither maximised nor minimised; in any other state PREVIEWMINIMIZE is cleared,
// so the next Init keeps its default size. The owner is then told through lPreView(true).
bool PreView::QueryClose(gui::Event& e) {
  bool answer = DataWindow::QueryClose(e);
  if (!answer) return false;
  if (OMAINWINDOW && Handle()) {
    PrintFormSettings& s = OMAINWINDOW->PrintSettings();
    if (!IsZoomed(Handle()) && !IsIconic(Handle())) {
      s.PREVIEWMINIMIZE = true;
      s.PREVIEWWIDTH = Size().width;
      s.PREVIEWHEIGHT = Size().height;
    } else {
      s.PREVIEWMINIMIZE = false;
    }
  }
  if (OOWNERWINDOW) OOWNERWINDOW->lPreView(true);
  return answer;
}

void PreView::Destroy() {
  pageView_.reset();
  DataWindow::Destroy();
}
