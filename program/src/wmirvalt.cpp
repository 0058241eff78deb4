// WMIRVALT: the synchronization dialog's window; its rules are in sync_dialog.
#include "wmirvalt.h"

#include "gnome.h"
#include "program_state.h"
#include "wprogress.h"
#include "mirvalt_ids.h"
#include "gui/binding.h"
#include "gui/msgbox.h"
#include "gui/module.h"
#include "rt/classes.h"
#include "sync_engine.h"
#include "window_registry.h"

namespace {

using gui::HyperLabel;

// One of the dialog's trees as the filling logic sees it.
class TreeOf : public mirvalt::FolderTree {
 public:
  // Keeps a reference to the control. Each TreeOf is made on the stack for one fill or one event,
  // so it never outlives the dialog.
  explicit TreeOf(gui::TreeView& tree) : tree_(tree) {}
  void AddItem(const std::string& parentKey, const std::string& key,
               const std::string& label) override {
    tree_.AddItem(Sym(parentKey), std::make_shared<gui::TreeViewItem>(rt::Symbol(key), label));
  }
  void AddPlaceholder(const std::string& parentKey) override {
    tree_.AddItem(Sym(parentKey), std::make_shared<gui::TreeViewItem>());
  }
  void DeleteItem(const std::string& key) override { tree_.DeleteItem(rt::Symbol(key)); }

 private:
  static rt::Symbol Sym(const std::string& key) {
    // An empty key becomes the default symbol rather than a symbol built from the empty string, so
    // a caller names no parent by passing an empty key.
    return key.empty() ? rt::Symbol() : rt::Symbol(key);
  }
  gui::TreeView& tree_;
};

// Sets the flag for as long as it lives and then puts back the value it found. A nested scan or
// run therefore leaves busy_ set until the outermost one ends, and the flag is restored even if
// the work throws. Copying is deleted because two copies would each restore the flag.
class Busy {
 public:
  explicit Busy(bool& flag) : flag_(flag), was_(flag) { flag_ = true; }
  ~Busy() { flag_ = was_; }
  Busy(const Busy&) = delete;
  Busy& operator=(const Busy&) = delete;

 private:
  bool& flag_;
  bool was_;
};

std::string KeyOf(const std::shared_ptr<gui::TreeViewItem>& item) {
  // A null item gives an empty key, and that key is passed on unchanged to the filling logic and
  // to ItemClicked.
  return item ? item->Key().Name() : std::string();
}

}  // namespace

// logic_ gets the dialog as its SyncDialogActions, so the logic calls back into Message, Rescan,
// Run, Tell and the timer methods below.
WMIRVALT::WMIRVALT() : logic_(*this) {}
WMIRVALT::~WMIRVALT() = default;

// The order matters. The template window must exist before the controls are bound, and the
// controls must be bound before PostInit fills the trees and ShowView reads them.
bool WMIRVALT::Init(gui::Window* owner, const rt::Value&, bool modal) {
  PreInit();
  if (!DialogWindow::Init(owner, gui::ThisModule(), "WMIRVALT", modal)) return false;
  oDCTREEVIEW_1 = std::make_shared<gui::TreeView>();
  oDCTREEVIEW_2 = std::make_shared<gui::TreeView>();
  oDCFIXEDTEXT1 = std::make_shared<gui::FixedText>();
  oDCFIXEDTEXT2 = std::make_shared<gui::FixedText>();
  oDCPUSHDALV = std::make_shared<gui::PushButton>();
  oDCRADIOBUTTON1 = std::make_shared<gui::RadioButton>();
  oDCRADIOBUTTON2 = std::make_shared<gui::RadioButton>();
  oDCRADIOBUTTONGROUP1 = std::make_shared<gui::RadioButtonGroup>();
  oDCFIXEDTEXT3 = std::make_shared<gui::FixedText>();
  oDCFIXEDTEXT4 = std::make_shared<gui::FixedText>();
  oDCPUSHSTOP = std::make_shared<gui::PushButton>();
  oDCPUSHSTART = std::make_shared<gui::PushButton>();
  // The minutes field: the library's right-aligned edit, made by its class name.
  oDCMMIN = rt::CreateObject("rightSle");
  // CreateObject answers a generic object. If that object is not a single-line edit, the cast
  // gives null and the half-built dialog is destroyed before Init reports failure.
  auto sle = MinutesEdit();
  if (!sle) {
    Destroy();
    return false;
  }
  using gui::kTemplateCaption;
  if (!gui::BindControls(
          *this, {{*oDCTREEVIEW_1, IDC_SOURCE_TREE, "TREEVIEW_1"},
                  {*oDCTREEVIEW_2, IDC_TARGET_TREE, "TREEVIEW_2"},
                  {*oDCFIXEDTEXT1, IDC_SOURCE_PATH, "FIXEDTEXT1"},
                  {*oDCFIXEDTEXT2, IDC_TARGET_PATH, "FIXEDTEXT2"},
                  {*oDCPUSHDALV, IDC_SYNCHRONIZE, "PUSHDALV", kTemplateCaption},
                  {*oDCRADIOBUTTON1, IDC_ONCE, "RADIOBUTTON1", kTemplateCaption},
                  {*oDCRADIOBUTTON2, IDC_BY_TIMER, "RADIOBUTTON2", kTemplateCaption},
                  {*oDCRADIOBUTTONGROUP1, IDC_MODE_GROUP, "RADIOBUTTONGROUP1", kTemplateCaption},
                  {*oDCFIXEDTEXT3, IDC_EVERY_LABEL, "FIXEDTEXT3", kTemplateCaption},
                  {*oDCFIXEDTEXT4, IDC_MINUTES_LABEL, "FIXEDTEXT4", kTemplateCaption},
                  {*oDCPUSHSTOP, IDC_STOP, "PUSHSTOP", kTemplateCaption},
                  {*oDCPUSHSTART, IDC_START, "PUSHSTART", kTemplateCaption},
                  {*sle, IDC_MINUTES, "MMIN"}}))
    return false;
  // At most three digits.
  sle->SetTextLimit(3);
  // Together with the three-character limit, the field holds at most 999 minutes.
  sle->SetPicture("999");
  // The button handlers below do not read these values; they compare the event's control name
  // instead.
  oDCRADIOBUTTONGROUP1->FillUsing({{oDCRADIOBUTTON1, rt::Value("RadioButton1")},
                                   {oDCRADIOBUTTON2, rt::Value("RadioButton2")}});
  SetHyperLabel(HyperLabel("WMIRVALT", Caption()));
  SetSmallIcon(std::make_shared<GNOME>(16, 16));
  PostInit();
  return true;
}

void WMIRVALT::PostInit() {
  // The drive list is read once and given to both trees, so the source side and the target side
  // offer the same roots.
  const std::vector<char> drives = mirvalt::ExistingDrives();
  TreeOf left(*oDCTREEVIEW_1), right(*oDCTREEVIEW_2);
  mirvalt::FillDrives(left, drives);
  mirvalt::FillDrives(right, drives);
  oDCRADIOBUTTON1->SetPressed(true);
  oDCRADIOBUTTON2->SetPressed(false);
  // The start state is one-time mode with 0 minutes. OneTimeMode must run before ShowView, so that
  // ShowView copies the view for that mode onto the controls.
  SetMinutes(0);
  logic_.OneTimeMode();
  ShowView();
}

void WMIRVALT::ShowView() {
  // The dialog keeps no state of its own about which controls show or are enabled. Every change
  // goes through logic_, and this method copies the resulting view onto the controls, so each
  // handler that changes the mode or the timer calls it afterwards.
  const mirvalt::SyncDialogView& v = logic_.View();
  for (const auto& c : {oDCFIXEDTEXT3, oDCFIXEDTEXT4})
    v.timerControlsShown ? c->Show() : c->Hide();
  for (const auto& c : {oDCPUSHSTART, oDCPUSHSTOP})
    v.timerControlsShown ? c->Show() : c->Hide();
  ShowMinutesField(v.timerControlsShown);
  v.synchronizeEnabled ? oDCPUSHDALV->Enable() : oDCPUSHDALV->Disable();
  v.startEnabled ? oDCPUSHSTART->Enable() : oDCPUSHSTART->Disable();
  v.stopEnabled ? oDCPUSHSTOP->Enable() : oDCPUSHSTOP->Disable();
}

std::shared_ptr<gui::SingleLineEdit> WMIRVALT::MinutesEdit() const {
  return std::dynamic_pointer_cast<gui::SingleLineEdit>(oDCMMIN);
}

void WMIRVALT::ShowMinutesField(bool on) {
  // The edit's own Show and Hide take along what the class attaches to it.
  if (auto sle = MinutesEdit()) on ? sle->Show() : sle->Hide();
}

void WMIRVALT::SetMinutes(long long n) {
  if (auto sle = MinutesEdit()) sle->SetValue(rt::Value(n));
}

long long WMIRVALT::Minutes() const {
  auto sle = MinutesEdit();
  if (!sle) return 0;
  const rt::Value v = sle->Value();
  // A blank or non-numeric field reads as 0. For example, an emptied field gives 0 and "45" gives
  // 45.
  return v.IsNumber() ? v.AsInteger() : 0;
}

void WMIRVALT::TreeViewItemExpanding(gui::TreeViewExpandingEvent& e) {
  // Any tree whose name is not TREEVIEW_1 is taken to be the right tree.
  gui::TreeView& tree =
      e.NameSym() == rt::Symbol("TREEVIEW_1") ? *oDCTREEVIEW_1 : *oDCTREEVIEW_2;
  // The base handler runs first. Then the logic adds children when the item opens and removes them
  // when it closes.
  DialogWindow::TreeViewItemExpanding(e);
  TreeOf side(tree);
  const std::string key = KeyOf(e.Item());
  if (e.Expand())
    mirvalt::ExpandItem(side, key);
  else
    mirvalt::CollapseItem(side, key);
}

void WMIRVALT::TreeViewMouseButtonDown(gui::TreeViewMouseEvent& e) {
  // A click on empty space carries no item and changes nothing here. After a click on an item,
  // that side's path text shows the logic's current source or target.
  if (e.Item()) {
    const bool left = e.NameSym() == rt::Symbol("TREEVIEW_1");
    logic_.ItemClicked(left, KeyOf(e.Item()));
    (left ? oDCFIXEDTEXT1 : oDCFIXEDTEXT2)
        ->SetCaption(left ? logic_.Source() : logic_.Target());
  }
  DialogWindow::TreeViewMouseButtonDown(e);
}

void WMIRVALT::ButtonClick(gui::ControlEvent& e) {
  DialogWindow::ButtonClick(e);
  // Matched by control name, so clicks on other buttons only reach the base handler.
  if (e.NameSym() == oDCRADIOBUTTON1->NameSym()) {
    logic_.OneTimeMode();
    ShowView();
  } else if (e.NameSym() == oDCRADIOBUTTON2->NameSym()) {
    logic_.TimerMode();
    ShowView();
  }
}

// While a scan or a run works, only messages that other threads send get through (the system
// asking whether the program is alive); none of them starts, stops or closes anything.
void WMIRVALT::PUSHDALV() {
  if (busy_) return;
  // Unlike Start and Stop, this call is not followed by ShowView.
  logic_.Synchronize(Minutes());
}

void WMIRVALT::PUSHSTART() {
  if (busy_) return;
  logic_.Start(Minutes());
  ShowView();
}

void WMIRVALT::PUSHSTOP() {
  if (busy_) return;
  logic_.Stop();
  ShowView();
}

void WMIRVALT::Timer() {
  // A tick that arrives during a scan or a run is dropped, not deferred.
  if (!busy_) logic_.Tick();
}

bool WMIRVALT::QueryClose(gui::Event& e) {
  // Refusing to close while busy keeps the window and its controls alive under a running scan or
  // run.
  if (busy_) return false;
  const bool answer = DialogWindow::QueryClose(e);
  // logic_.Close runs whatever answer the base handler gives, so the logic is told of the close
  // attempt even when the close is refused.
  logic_.Close();
  return answer;
}

WMIRVALT& WMIRVALT::MIRVALT() {
  logic_.RunNow();
  return *this;
}

mirvalt::RunReport WMIRVALT::SynchronizeWithProgress() {
  // Locals are destroyed in reverse order. The alive hook is therefore removed first, the progress
  // dialog closes next, and busy_ is restored last.
  Busy busy(busy_);
  DualProgress progress(this);
  // The hook captures progress by reference, so it must not outlive this call. It answers sent
  // messages and repaints the progress dialog.
  mirvalt::AliveScope alive([&progress] { progress.KeepAlive(); });
  return mirvalt::RunSync(*oGlobalState, progress);
}

void WMIRVALT::Message(const std::string& text) {
  // When there is no registry, the message is dropped.
  if (oWindowRegistry) oWindowRegistry->RPMSG(text);
}

void WMIRVALT::Rescan(const std::string& source, const std::string& target) {
  Busy busy(busy_);
  // A rescan has no progress dialog, so its hook only answers sent messages.
  mirvalt::AliveScope alive(AnswerSentMessages);
  mirvalt::RescanRoots(*oGlobalState, source, target);
}

mirvalt::RunReport WMIRVALT::Run() { return SynchronizeWithProgress(); }

// Owned by the dialog, which it disables while it is open: no button starts a run meanwhile.
void WMIRVALT::Tell(const std::string& text) {
  gui::MsgBox(Handle(), text, Caption(), MB_OK | MB_ICONWARNING).Show();
}

void WMIRVALT::StartTimer(unsigned seconds) { RegisterTimer(seconds); }

void WMIRVALT::StopTimer() { UnregisterTimer(); }

const gui::MethodTable* WMIRVALT::Methods() const {
  // The table is built once, on the first call. The template's buttons invoke these handlers by
  // name, so renaming a handler means renaming its entry here too.
  static const gui::MethodTable t(DialogWindow::Methods(),
                                  {gui::Method("PUSHDALV", &WMIRVALT::PUSHDALV),
                                   gui::Method("PUSHSTART", &WMIRVALT::PUSHSTART),
                                   gui::Method("PUSHSTOP", &WMIRVALT::PUSHSTOP)});
  return &t;
}
