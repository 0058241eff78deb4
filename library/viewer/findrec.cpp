// FindRec: the viewer's search dialog.
#include "quarnex/findrec.h"

#include "gui/binding.h"
#include "gui/graphics.h"
#include "gui/module.h"
#include "viewer/search/find_state.h"
#include "viewer_ids.h"

namespace {

// The owner answers the search's questions about its view, itself or through its host.
qx::viewer::SearchView* ViewOf(gui::Window* owner) {
  // A host is asked for its view first. Otherwise the owner itself must be a SearchView, and null
  // means neither is true.
  if (auto* host = dynamic_cast<SearchHost*>(owner)) return host->SearchView();
  return dynamic_cast<qx::viewer::SearchView*>(owner);
}

}  // namespace

SearchHost::~SearchHost() = default;

// --- FindRec ---

FindRec::FindRec()
    : value_(std::make_shared<gui::SingleLineEdit>()),
      first_(std::make_shared<gui::PushButton>()),
      next_(std::make_shared<gui::PushButton>()),
      exit_(std::make_shared<gui::PushButton>()),
      message_(std::make_shared<gui::FixedText>()) {}
FindRec::~FindRec() = default;

const gui::MethodTable* FindRec::Methods() const {
  static const gui::MethodTable t(DialogWindow::Methods(),
                                  {gui::Method("FindFist", &FindRec::FindFist),
                                   gui::Method("FindNext", &FindRec::FindNext),
                                   gui::Method("FindExit", &FindRec::FindExit)});
  return &t;
}

bool FindRec::Init(gui::Window* owner, const rt::Value&) {
  // Init gives up before any window exists if the owner offers no view. The view is looked up
  // again on each press.
  if (!ViewOf(owner)) return false;
  owner_ = owner;
  PreInit();
  if (!DialogWindow::Init(owner, gui::ThisModule(), "FindRec", true)) return false;
  using gui::kTemplateCaption;
  if (!gui::BindControls(*this, {{*value_, IDC_FINDREC_VALUE, "FINDVALUE"},
                                 {*first_, IDC_FINDREC_FIRST, "FINDFIST", kTemplateCaption},
                                 {*next_, IDC_FINDREC_NEXT, "FINDNEXT", kTemplateCaption},
                                 {*exit_, IDC_FINDREC_EXIT, "FINDEXIT", kTemplateCaption},
                                 {*message_, IDC_FINDREC_MSG, "FINDMSG"}}))
    return false;
  SetHyperLabel(gui::HyperLabel("FINDREC", Caption()));
  PostInit();
  return true;
}

void FindRec::PostInit() {
  // At most 30 characters, upper-cased as they are typed.
  value_->SetPicture(std::string(30, '!'));
  // The found-top state starts at 0 on each Init, so nothing carries over from an earlier dialog.
  nFoundTop_ = 0;
}

// NotRun leaves the message as it was. Found shows the found text, and any other result shows the
// not-found text, always in red.
void FindRec::ShowResult(int result) {
  if (result == static_cast<int>(qx::viewer::SearchResult::NotRun)) return;
  message_->SetTextColor(gui::Color(gui::ColorRed));
  message_->SetCaption(result == static_cast<int>(qx::viewer::SearchResult::Found)
                           ? "НАЙДЕНО !"
                           : "НЕ НАЙДЕНО !");
}

void FindRec::FindFist() {
  qx::viewer::SearchView* view = ViewOf(owner_);
  if (!view) return;
  // The state is built from nFoundTop_ and copied back after the search, so the dialog holds the
  // only state that lasts between FindFist and FindNext presses.
  qx::viewer::FindState s{nFoundTop_};
  const auto r = s.FindFirst(*view, value_->TextValue());
  nFoundTop_ = s.nFoundTop;
  ShowResult(static_cast<int>(r));
}

void FindRec::FindNext() {
  qx::viewer::SearchView* view = ViewOf(owner_);
  if (!view) return;
  qx::viewer::FindState s{nFoundTop_};
  // FindNext works on the same nFoundTop_ that FindFist left behind.
  const auto r = s.FindNext(*view, value_->TextValue());
  nFoundTop_ = s.nFoundTop;
  ShowResult(static_cast<int>(r));
}

void FindRec::FindExit() { EndDialog(0); }

long FindRec::Dispatch(gui::Event& e) {
  // IDCANCEL (Escape or the close box) ends the dialog with 0, and the event still goes on to the
  // base dispatch.
  if (e.message == WM_COMMAND && LOWORD(e.wParam) == IDCANCEL) EndDialog(0);
  return DialogWindow::Dispatch(e);
}

// --- SaveNastr ---

SaveNastr::SaveNastr()
    : save_(std::make_shared<gui::PushButton>()), exit_(std::make_shared<gui::PushButton>()) {}
SaveNastr::~SaveNastr() = default;

const gui::MethodTable* SaveNastr::Methods() const {
  static const gui::MethodTable t(DialogWindow::Methods(),
                                  {gui::Method("PushSave", &SaveNastr::PushSave),
                                   gui::Method("PushExit", &SaveNastr::PushExit)});
  return &t;
}

bool SaveNastr::Init(gui::Window* owner) {
  // The same order as FindRec: PreInit before the base Init, and PostInit only after the controls
  // are bound.
  PreInit();
  if (!DialogWindow::Init(owner, gui::ThisModule(), "SaveNastr", true)) return false;
  if (!gui::BindControls(*this,
                         {{*save_, IDC_SAVENASTR_SAVE, "PUSHSAVE", gui::kTemplateCaption},
                          {*exit_, IDC_SAVENASTR_EXIT, "PUSHEXIT", gui::kTemplateCaption}}))
    return false;
  PostInit();
  return true;
}

long SaveNastr::Dispatch(gui::Event& e) {
  // Cancel behaves as it does in FindRec: the dialog ends with 0 and the event still reaches the
  // base.
  if (e.message == WM_COMMAND && LOWORD(e.wParam) == IDCANCEL) EndDialog(0);
  return DialogWindow::Dispatch(e);
}
