#pragma once
// The search dialog of the viewer: "НАЙТИ" brings the first line of the document that holds
// the text (any letter case) to the top of the view, "ДАЛЕЕ" the next one below the last hit;
// the result shows in red. The owner is the viewer.
#include <cstdint>
#include <memory>

#include "gui/controls.h"
#include "gui/dialog.h"
#include "gui/edit.h"
#include "quarnex/api.h"
#include "rt/value.h"

namespace qx::viewer {
class SearchView;
}

// A window that the search dialog searches in without being the search's view itself (the
// viewer hands in its view of the document).
class QX_API SearchHost {
 public:
  virtual ~SearchHost();
  virtual qx::viewer::SearchView* SearchView() = 0;
};

class QX_API FindRec : public gui::DialogWindow {
 public:
  FindRec();
  ~FindRec() override;
  const char* ClassName() const override { return "FINDREC"; }

  // Builds the modal dialog from the library's template; FALSE when the owner is neither a
  // search view nor a search host.
  bool Init(gui::Window* owner, const rt::Value& extra = rt::Value());
  void PostInit() override;
  void FindFist();
  void FindNext();
  void FindExit();
  long Dispatch(gui::Event& e) override;

  // The view's top line after the last hit; 0 while nothing was found.
  int64_t nFoundTop() const { return nFoundTop_; }
  const std::shared_ptr<gui::SingleLineEdit>& oDCFINDVALUE() const { return value_; }
  const std::shared_ptr<gui::FixedText>& oDCFINDMSG() const { return message_; }

 protected:
  const gui::MethodTable* Methods() const override;

 private:
  void ShowResult(int result);

  gui::Window* owner_ = nullptr;
  int64_t nFoundTop_ = 0;
  std::shared_ptr<gui::SingleLineEdit> value_;
  std::shared_ptr<gui::PushButton> first_, next_, exit_;
  std::shared_ptr<gui::FixedText> message_;
};

// The question at the viewer's closing: 1 "ДА" (save the settings), 0 "НЕТ", Esc or close.
class QX_API SaveNastr : public gui::DialogWindow {
 public:
  SaveNastr();
  ~SaveNastr() override;
  const char* ClassName() const override { return "SAVENASTR"; }
  bool Init(gui::Window* owner);
  void PushSave() { EndDialog(1); }
  void PushExit() { EndDialog(0); }
  long Dispatch(gui::Event& e) override;

 protected:
  const gui::MethodTable* Methods() const override;

 private:
  std::shared_ptr<gui::PushButton> save_, exit_;
};
