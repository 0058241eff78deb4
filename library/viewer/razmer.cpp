// RazMer: the re-layout's dialog "Размер", and the viewer's re-layout command.
#include "quarnex/razmer.h"

#include "gui/binding.h"
#include "gui/module.h"
#include "gui/msgbox.h"
#include "relayout_ids.h"
#include "rt/numbers.h"
#include "rt/strings.h"
#include "viewer/docview/line_index.h"
#include "viewer/docview/view_model.h"
#include "viewer/relayout/document_replace.h"
#include "viewer/relayout/indexed_lines.h"
#include "viewer/relayout/sheet_layout.h"

namespace {

// The box belongs to the viewer's window when there is one, otherwise to no window.
void Warn(ViewerLink& viewer, const std::string& text) {
  gui::MsgBox(viewer.window ? viewer.window->Handle() : nullptr, text, "Внимание",
              MB_OK | MB_ICONEXCLAMATION)
      .Show();
}

}  // namespace

RazMer::RazMer()
    : oDCTSTROC(std::make_shared<gui::FixedText>()),
      oDCTSTOLBCOV(std::make_shared<gui::FixedText>()),
      oDCFIXEDTEXT4(std::make_shared<gui::FixedText>()),
      oDCSSTROC(std::make_shared<gui::SingleLineEdit>()),
      oDCSSTOLBCOV(std::make_shared<gui::SingleLineEdit>()),
      oDCSWIDTH(std::make_shared<gui::SingleLineEdit>()),
      oDCPUSHRAZMER(std::make_shared<gui::PushButton>()) {}
RazMer::~RazMer() = default;

// Built once, on the first call; it adds PushRazmer to the dialog's methods.
const gui::MethodTable* RazMer::Methods() const {
  static const gui::MethodTable t(DialogWindow::Methods(),
                                  {gui::Method("PushRazmer", &RazMer::PushRazmer)});
  return &t;
}

// viewer_ is set first because PostInit reads it. The answer is false when the window or any
// control cannot be bound.
bool RazMer::Init(ViewerLink& viewer) {
  viewer_ = &viewer;
  PreInit();
  if (!DialogWindow::Init(viewer.window, gui::ThisModule(), "RazMer", true)) return false;
  using gui::kTemplateCaption;
  if (!gui::BindControls(
          *this, {{*oDCTSTROC, IDC_RAZMER_TSTROC, "TSTROC", kTemplateCaption},
                  {*oDCTSTOLBCOV, IDC_RAZMER_TSTOLBCOV, "TSTOLBCOV", kTemplateCaption},
                  {*oDCSSTROC, IDC_RAZMER_SSTROC, "SSTROC"},
                  {*oDCSSTOLBCOV, IDC_RAZMER_SSTOLBCOV, "SSTOLBCOV"},
                  {*oDCPUSHRAZMER, IDC_RAZMER_PUSHRAZMER, "PUSHRAZMER", kTemplateCaption},
                  {*oDCFIXEDTEXT4, IDC_RAZMER_FIXEDTEXT4, "FIXEDTEXT4", kTemplateCaption},
                  {*oDCSWIDTH, IDC_RAZMER_SWIDTH, "SWIDTH"}}))
    return false;
  oDCSSTROC->SetPicture("999");
  oDCSSTOLBCOV->SetPicture("999");
  SetHyperLabel(gui::HyperLabel("RAZMER", Caption()));
  SetLegacyKeys(true);
  PostInit();
  return true;
}

void RazMer::PostInit() {
  if (!viewer_) return;
  oDCSSTROC->SetValue(rt::Value(viewer_->ROWLIST));
  oDCSSTOLBCOV->SetValue(rt::Value(viewer_->COLLIST));
  oDCSWIDTH->SetTextValue(viewer_->WIDTHLIST);
}

// ROWDOC follows ROWLIST, so the preview's rows a sheet change with the new sheet size. The dialog
// ends with 1 even without a viewer.
void RazMer::PushRazmer() {
  if (viewer_) {
    viewer_->ROWLIST = qx::viewer::TypedCount(oDCSSTROC->TextValue());
    viewer_->ROWDOC = viewer_->ROWLIST;
    viewer_->COLLIST = qx::viewer::TypedCount(oDCSSTOLBCOV->TextValue());
    viewer_->WIDTHLIST = oDCSWIDTH->TextValue();
  }
  EndDialog(1);
}

// Checks the header and asks for the sheet size. It then lays the document out again into a new
// file that replaces it, and rebuilds the view once the document has been let go. Nothing happens
// without lines or a view.
void RazMer::Command(ViewerLink& viewer, const std::function<int(ViewerLink&)>& ask) {
  if (!viewer.lines || !viewer.view) return;
  qx::viewer::ViewModel& view = *viewer.view;
  // A block marked in the view becomes the header only when both of its ends are non-zero;
  // otherwise the stored pair is used.
  if (view.nBL != 0 && view.kBL != 0) {
    viewer.TOPTITL = static_cast<int32_t>(view.nBL);
    viewer.BOTTITL = static_cast<int32_t>(view.kBL);
  }
  // A pair kept from another document of that name may not fit this one: no header, no sheets.
  const int64_t lines = viewer.lines->LenFile();
  if (viewer.TOPTITL < 1 || viewer.BOTTITL < viewer.TOPTITL || viewer.BOTTITL > lines) {
    Warn(viewer, "Не помечена шапка документа!!");
    return;
  }
  int result = 0;
  // A given ask takes the dialog's place and answers as the dialog would.
  if (ask) {
    result = ask(viewer);
  } else {
    auto dlg = std::make_shared<RazMer>();
    if (dlg->Init(viewer)) {
      dlg->Show(gui::ShowCentered);
      result = dlg->Result();
    }
  }
  // Any answer but 1, including a failed dialog's 0, forgets the header.
  if (result != 1) {
    viewer.TOPTITL = 0;
    viewer.BOTTITL = 0;
    return;
  }
  // With no rows the user is warned and the header is kept.
  if (viewer.ROWLIST == 0) {
    Warn(viewer, "Не задано количество строк!");
    return;
  }
  qx::viewer::SheetLayout layout;
  layout.top = viewer.TOPTITL;
  layout.bottom = viewer.BOTTITL;
  layout.rows = viewer.ROWLIST;
  layout.columns = viewer.COLLIST;
  layout.starts = viewer.WIDTHLIST;
  layout.oem = viewer.lOem2Ansi;
  layout.dropMarked = viewer.lDelLst;
  layout.numberLine = viewer.lInsLst;
  // In LineEndInLine::Changed mode, a line end found inside an indexed line marks the document as
  // changed.
  qx::viewer::IndexedLines in(*viewer.lines, qx::viewer::LineEndInLine::Changed);
  bool released = false;
  qx::viewer::RelayoutRun run = qx::viewer::RelayoutDocument(
      in, viewer.DocumentPath(), viewer.lines->Stamp(), layout, [&] {
        // Called only after the stamp check, just before the replace: the viewer's file is closed
        // so that the document can be replaced, and released records this.
        viewer.lines->CloseFile();
        released = true;
      });
  // Once the file is closed the view is reloaded, whether or not the replace then succeeded.
  if (released) {
    // The view is rebuilt from the file that now bears the document's name.
    viewer.lines->PodMas(viewer.cDocFile, viewer.cDocDir);
    view.Indexed(viewer.lines->LenFile(), viewer.lines->Longest());
  }
  if (run.outcome == qx::viewer::RelayoutOutcome::Replaced) {
    // On success the view goes back to the first record and row, with no block marked.
    view.Nzap = 1;
    view.nRow = 1;
    view.nBL = 0;
    view.kBL = 0;
  } else {
    Warn(viewer, qx::viewer::RelayoutMessage(run.outcome));
  }
  if (viewer.Refresh) viewer.Refresh();
}
