#pragma once
// Controls: child windows bound to a control of a dialog template by id, or made in code.
#include <windows.h>
#include <commctrl.h>

#include <memory>
#include <utility>
#include <vector>

#include "gui/window.h"

namespace gui {

class RT_API Control : public Window {
 public:
  Control();
  ~Control() override;
  const char* ClassName() const override { return "CONTROL"; }

  // Binds control `id` of the owner's window (a dialog built from a template).
  virtual bool Init(Window* owner, int id);
  // Makes a new control in the owner: origin and size as the library counts them (origin
  // bottom-left in the owner's client area, Y upwards). style adds to the kind's own style.
  virtual bool Init(Window* owner, int id, Point origin, Dimension size, DWORD style = 0,
                    DWORD exStyle = 0);
  // Binds and gives the control a hyperlabel; the control's text stays the template's.
  bool Init(Window* owner, int id, const HyperLabel& hl);

  int ControlId() const { return id_; }
  void Show(int state = ShowNormal) override;

  // The text colour (WM_CTLCOLOR*). The background is the control's own (SetBackgroundColor),
  // else its owner's, else the system's.
  void SetTextColor(Color c);
  Color TextColor() const { return textColor_; }
  bool HasTextColor() const { return hasTextColor_; }

 protected:
  friend class Window;
  virtual const wchar_t* WindowClass() const = 0;
  // The window a control made in code becomes a child of.
  virtual HWND ParentFor(Window& owner) const { return owner.ControlParent(); }
  // The module whose window class WindowClass names (null: a system or global class).
  virtual HINSTANCE WindowModule() const { return nullptr; }
  virtual DWORD KindStyle() const { return 0; }
  // Hooks after the window exists (bound or made).
  virtual void Bound() {}
  // Notifications that arrive at the owner and concern this control. Answer TRUE when the
  // control dealt with them; `result` is then the owner's answer.
  virtual bool OwnerCommand(Window& owner, Event& e) { return false; }
  virtual bool OwnerNotify(Window& owner, Event& e, LRESULT& result) { return false; }
  // WM_CTLCOLOR* (message): sets the DC's colours and answers the brush to paint with, or
  // null for the default colours.
  virtual HBRUSH ControlColor(HDC dc, UINT message);

 private:
  void Registered(Window* owner);
  int id_ = 0;
  Color textColor_;
  bool hasTextColor_ = false;
};

class RT_API FixedText : public Control {
 public:
  const char* ClassName() const override { return "FIXEDTEXT"; }
  using Control::Init;

 protected:
  const wchar_t* WindowClass() const override { return L"STATIC"; }
};

class RT_API Button : public Control {
 public:
  const char* ClassName() const override { return "BUTTON"; }
  using Control::Init;
  // Clicks the button as the user does (BM_CLICK).
  void Click();

 protected:
  const wchar_t* WindowClass() const override { return L"BUTTON"; }
  bool OwnerCommand(Window& owner, Event& e) override;
};

class RT_API PushButton : public Button {
 public:
  const char* ClassName() const override { return "PUSHBUTTON"; }

 protected:
  DWORD KindStyle() const override { return BS_PUSHBUTTON | WS_TABSTOP; }
};

class RT_API RadioButton : public Button {
 public:
  const char* ClassName() const override { return "RADIOBUTTON"; }
  bool Pressed() const;
  void SetPressed(bool on);

 protected:
  DWORD KindStyle() const override { return BS_AUTORADIOBUTTON; }
};

// A group box holding radio buttons, each standing for a value.
class RT_API RadioButtonGroup : public Control {
 public:
  const char* ClassName() const override { return "RADIOBUTTONGROUP"; }
  using Control::Init;
  void FillUsing(std::vector<std::pair<std::shared_ptr<RadioButton>, rt::Value>> buttons);
  // The value of the pressed button; NIL when none is pressed.
  rt::Value Value() const;
  // Presses the button of that value and releases the others.
  void SetValue(const rt::Value& v);

 protected:
  const wchar_t* WindowClass() const override { return L"BUTTON"; }
  DWORD KindStyle() const override { return BS_GROUPBOX | WS_GROUP; }

 private:
  std::vector<std::pair<std::shared_ptr<RadioButton>, rt::Value>> buttons_;
};

// A progress bar with a 32-bit range.
class RT_API ProgressBar : public Control {
 public:
  const char* ClassName() const override { return "PROGRESSBAR"; }
  using Control::Init;
  int Position() const;
  void SetPosition(int p);
  void SetRange(int low, int high);
  std::pair<int, int> Range() const;
  // Moves the position by a signed amount.
  void Advance(int amount);

 protected:
  const wchar_t* WindowClass() const override { return PROGRESS_CLASSW; }
  void Bound() override;
};

class RT_API ScrollBar : public Control {
 public:
  const char* ClassName() const override { return "SCROLLBAR"; }
  using Control::Init;
  void SetRange(int low, int high);
  std::pair<int, int> Range() const;
  int ThumbPosition() const;
  void SetThumbPosition(int p);
  int PageSize() const;
  void SetPageSize(int n);
  // How far one line step goes: a line step's event reports the position this far from the
  // thumb (within the range). At least 1.
  int UnitSize() const { return unitSize_; }
  void SetUnitSize(int n) { unitSize_ = n > 0 ? n : 1; }

 protected:
  const wchar_t* WindowClass() const override { return L"SCROLLBAR"; }

 private:
  int unitSize_ = 1;
};

class RT_API HorizontalScrollBar : public ScrollBar {
 protected:
  DWORD KindStyle() const override { return SBS_HORZ; }
};

class RT_API VerticalScrollBar : public ScrollBar {
 protected:
  DWORD KindStyle() const override { return SBS_VERT; }
};

// A control of the library's own window class "CustomControl" (usable in dialog templates),
// painted and driven by its subclass through the named events and Dispatch.
//
// A module (a library DLL, the program) may register a class of its own under a name that
// its dialog templates use; a subclass then answers that name and module from WindowClass
// and WindowModule, so that it can also be made in code.
class RT_API CustomControl : public Control {
 public:
  const char* ClassName() const override { return "CUSTOMCONTROL"; }
  using Control::Init;
  static const wchar_t* RegisteredClass();
  // Registers (once per module and name) a window class of `module` whose windows are
  // custom controls: double clicks reported, the background of system colour `sysColor`.
  // Answers FALSE when the class cannot be registered.
  static bool RegisterWindowClass(HINSTANCE module, const wchar_t* name,
                                  int sysColor = COLOR_BTNFACE);

 protected:
  const wchar_t* WindowClass() const override { return RegisteredClass(); }
  DWORD KindStyle() const override { return WS_TABSTOP; }
};

}  // namespace gui
