#pragma once
// Dialog windows built from a dialog template of a module (the program's or a library's),
// modal or modeless. The window is made hidden when the object is initialised, so that
// controls can be bound and set up before Show.
//
// A modal dialog runs in the library's own loop, which hands every message to the
// application's pre-dispatch hook, then to the dialog manager, then translates and dispatches
// it. EndDialog ends the dialog once; later calls change nothing. A close request (the close
// box, Esc or any cancel command) asks QueryClose once and ends the dialog with 0 when it
// agrees. An OK command never ends a dialog by itself.
#include <windows.h>

#include <map>
#include <memory>
#include <string>

#include "gui/window.h"

namespace gui {

class Control;

class RT_API DialogWindow : public Window {
 public:
  DialogWindow();
  ~DialogWindow() override;
  const char* ClassName() const override { return "DIALOGWINDOW"; }

  // Builds the dialog from the named template of `module`. owner may be null.
  bool Init(Window* owner, HINSTANCE module, const std::string& templateName, bool modal);
  bool Init(HWND owner, HINSTANCE module, const std::string& templateName, bool modal);
  bool Init(HWND owner, HINSTANCE module, int templateId, bool modal);

  // Steps that a subclass's initialisation runs around the building of the dialog.
  virtual void PreInit() {}
  virtual void PostInit() {}

  bool IsModal() const { return modal_; }
  // Modeless: shows the dialog. Modal: shows it and returns when it has ended.
  void Show(int state = ShowNormal) override;
  void EndDialog(int result = 0);
  bool Ended() const { return ended_; }
  int Result() const { return result_; }

  // Legacy keys: the program's pre-dispatch hook turns Enter on a push button of such a dialog
  // into a press of the button.
  bool LegacyKeys() const { return legacyKeys_; }
  void SetLegacyKeys(bool on) { legacyKeys_ = on; }

  // A control bound to this dialog, by its id.
  std::shared_ptr<Control> ControlById(int id) const;

  long Dispatch(Event& e) override;

 protected:
  void Detached() override;
  // Close request: QueryClose once, then EndDialog(0) when it agrees.
  void CloseRequest(Event& e);

 private:
  friend class Control;
  friend struct detail::Binder;
  bool Build(HWND owner, HINSTANCE module, const wchar_t* name, bool modal);
  void RunModal();

  bool modal_ = false;
  bool ended_ = false;
  bool running_ = false;
  bool legacyKeys_ = false;
  int result_ = 0;
  std::map<int, std::weak_ptr<Control>> controls_;
};

}  // namespace gui
