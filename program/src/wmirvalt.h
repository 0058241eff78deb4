#pragma once
// The synchronization dialog: two folder trees, the path texts, one-time or timer mode, the
// minutes field and the synchronize, start and stop buttons.
#include <memory>

#include "gui/controls.h"
#include "gui/dialog.h"
#include "gui/edit.h"
#include "gui/treeview.h"
#include "rt/value.h"
#include "sync_dialog.h"

class WMIRVALT : public gui::DialogWindow, private mirvalt::SyncDialogActions {
 public:
  WMIRVALT();
  ~WMIRVALT() override;
  const char* ClassName() const override { return "WMIRVALT"; }

  // Builds the dialog from its template under the owner (modal unless asked otherwise), binds
  // its controls and sets the start state.
  bool Init(gui::Window* owner, const rt::Value& extra = {}, bool modal = true);
  void PostInit() override;

  void TreeViewItemExpanding(gui::TreeViewExpandingEvent& e) override;
  void TreeViewMouseButtonDown(gui::TreeViewMouseEvent& e) override;
  void ButtonClick(gui::ControlEvent& e) override;
  void PUSHDALV();
  void PUSHSTART();
  void PUSHSTOP();
  void Timer() override;
  bool QueryClose(gui::Event& e) override;
  // One synchronization over the lists of the last scan, with the progress dialog; what it
  // could not do is told after it.
  WMIRVALT& MIRVALT();

  // The minutes entered (0 when none).
  long long Minutes() const;
  const mirvalt::SyncDialogLogic& Logic() const { return logic_; }

  rt::ObjectRef DATATREEVIEW;  // not used

  // The controls, in control-id order.
  std::shared_ptr<gui::TreeView> oDCTREEVIEW_1, oDCTREEVIEW_2;
  std::shared_ptr<gui::FixedText> oDCFIXEDTEXT1, oDCFIXEDTEXT2;
  std::shared_ptr<gui::PushButton> oDCPUSHDALV;
  std::shared_ptr<gui::RadioButton> oDCRADIOBUTTON1, oDCRADIOBUTTON2;
  std::shared_ptr<gui::RadioButtonGroup> oDCRADIOBUTTONGROUP1;
  std::shared_ptr<gui::FixedText> oDCFIXEDTEXT3;
  rt::ObjectRef oDCMMIN;  // the library's right-aligned edit
  std::shared_ptr<gui::FixedText> oDCFIXEDTEXT4;
  std::shared_ptr<gui::PushButton> oDCPUSHSTOP, oDCPUSHSTART;

 protected:
  const gui::MethodTable* Methods() const override;

 private:
  // What the logic asks of the dialog.
  void Message(const std::string& text) override;
  void Rescan(const std::string& source, const std::string& target) override;
  mirvalt::RunReport Run() override;
  void Tell(const std::string& text) override;
  void StartTimer(unsigned seconds) override;
  void StopTimer() override;

  // One run with its progress dialog; nothing told.
  mirvalt::RunReport SynchronizeWithProgress();
  // Shows the logic's view on the controls.
  void ShowView();
  std::shared_ptr<gui::SingleLineEdit> MinutesEdit() const;
  void ShowMinutesField(bool on);
  void SetMinutes(long long n);

  mirvalt::SyncDialogLogic logic_;
  bool busy_ = false;  // a scan or a run is working
};
