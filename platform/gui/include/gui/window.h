#pragma once
// The base of every window and control object.
//
// Window objects are shared-owned. While its Windows window exists, an object is kept alive by
// the library's window registry (handle -> object); the window procedure holds a strong
// reference for the length of each call, and an object whose window is gone is released only
// at the end of the outermost dispatch, so a window may be destroyed from inside its own
// message handling.
//
// Dispatch gets every message of the window. It answers 1 when it handled the message (the
// window procedure then returns EventReturnValue()), or 0 to let the message go on to the
// window's default processing. The base Dispatch turns messages into the named event methods
// below.
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "gui/event.h"
#include "gui/geometry.h"
#include "gui/graphics.h"
#include "gui/hyperlabel.h"
#include "gui/methods.h"
#include "rt/api.h"
#include "rt/value.h"

namespace gui {

class Menu;
class Control;
class ToolBar;
namespace detail {
struct Binder;
}

// Show states.
enum ShowState { ShowNormal = 1, ShowCentered = 3 };

class RT_API Window : public rt::Object,
                      public Callable,
                      public std::enable_shared_from_this<Window> {
 public:
  Window();
  ~Window() override;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  const char* ClassName() const override { return "WINDOW"; }

  HWND Handle() const { return hwnd_; }
  bool IsValid() const;
  // The owner object, or null when the owner is not one of ours (or there is none).
  std::shared_ptr<Window> Owner() const { return owner_.lock(); }
  // The owner's window handle: the parent of a child window, else the owner window.
  HWND OwnerHandle() const;

  std::string Caption() const;
  virtual void SetCaption(const std::string& text);
  const HyperLabel& GetHyperLabel() const { return label_; }
  void SetHyperLabel(const HyperLabel& hl) { label_ = hl; }
  rt::Symbol NameSym() const { return label_.name; }

  void SetIcon(std::shared_ptr<Icon> icon);
  void SetSmallIcon(std::shared_ptr<Icon> icon);

  // Origin: bottom-left corner, Y upwards (see gui/geometry.h). Size: the outer size. A new
  // size keeps the origin where it is.
  Point Origin() const;
  void SetOrigin(Point p);
  Dimension Size() const;
  void SetSize(Dimension d);
  Dimension ClientSize() const;

  // 1 normal, 3 centred on the owner (or on the screen's work area without one).
  virtual void Show(int state = ShowNormal);
  virtual void Hide();
  bool IsVisible() const;
  virtual void Enable();
  virtual void Disable();
  bool IsEnabled() const;
  virtual void Destroy();
  void SetFocus();

  void SetFont(std::shared_ptr<Font> font);
  std::shared_ptr<Font> GetFont() const { return font_; }

  bool Post(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
  LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;

  // Asks the window to close, as the close box does: QueryClose decides.
  void EndWindow();

  // A window timer of the object: the Timer event fires every `seconds` (once when oneTime).
  // A new registration replaces the previous one.
  bool RegisterTimer(unsigned seconds, bool oneTime = false);
  void UnregisterTimer();
  // The registered interval in seconds; 0 when no timer is registered.
  unsigned TimerInterval() const { return timerSeconds_; }

  // The menu of a top-level window; its commands go to the method named by the item's
  // hyperlabel, else to MenuCommand.
  void SetMenu(std::shared_ptr<Menu> menu);
  std::shared_ptr<Menu> GetMenu() const { return menu_; }

  // Keeps a child in place when this window is resized. Bits of `alignment`: 0x0100 the child
  // grows with the height, 0x0400 with the width, 0x1000 it keeps its distance to the bottom
  // edge, 0x4000 to the right edge. Answers FALSE when either window does not exist.
  bool AddAlign(const std::shared_ptr<Window>& child, int alignment);

  // The window's own scroll bars (WS_HSCROLL / WS_VSCROLL). A page of 0 leaves the page
  // as it is.
  void SetScrollRange(bool vertical, int low, int high, int page = 0);
  int ScrollPosition(bool vertical) const;
  void SetScrollPosition(bool vertical, int position);
  int ScrollPage(bool vertical) const;

  // The background of the window and of its controls that have no colour of their own
  // (WM_CTLCOLORDLG, WM_CTLCOLORSTATIC/BTN/EDIT, erasing). Without one, the system's.
  void SetBackgroundColor(Color c);
  const std::shared_ptr<Brush>& BackgroundBrush() const { return background_; }

  // The toolbar shown along the top of the client area; its commands go where menu commands
  // go.
  void SetToolBar(std::shared_ptr<ToolBar> toolBar);
  const std::shared_ptr<ToolBar>& GetToolBar() const { return toolBar_; }

  // The window that holds this window's controls: the window itself, or the surface of a
  // data window.
  virtual HWND ControlParent() const { return hwnd_; }

  LRESULT EventReturnValue() const { return eventReturnValue_; }
  void SetEventReturnValue(LRESULT v) { eventReturnValue_ = v; }

  virtual long Dispatch(Event& e);

  // Named events. The base versions do nothing: the message gets its default processing.
  virtual void FocusChange(FocusChangeEvent& e) {}
  virtual void KeyDown(KeyEvent& e) {}
  virtual void KeyUp(KeyEvent& e) {}
  virtual void MouseButtonDown(MouseEvent& e) {}
  virtual void MouseButtonUp(MouseEvent& e) {}
  virtual void MouseButtonDoubleClick(MouseEvent& e) {}
  virtual void MouseMove(MouseEvent& e) {}
  virtual void MouseWheel(MouseWheelEvent& e) {}
  virtual void KeyChar(CharEvent& e) {}
  // WM_GETDLGCODE; answer with e.SetHandled(DLGC_...).
  virtual void DialogCode(DialogCodeEvent& e) {}
  virtual void ShowContextMenu(ContextMenuEvent& e) {}
  // WM_DRAWITEM / WM_MEASUREITEM: an owner-drawn control draws (measures) itself here first;
  // its owner gets what the control left undone.
  virtual void DrawItem(DrawItemEvent& e) {}
  virtual void MeasureItem(MeasureItemEvent& e) {}
  // A click of a button whose name names no method of this window.
  virtual void ButtonClick(ControlEvent& e) {}
  // A menu command whose name names no method of this window.
  virtual void MenuCommand(MenuCommandEvent& e) {}
  virtual void Timer() {}
  // Asked before the window closes; FALSE keeps it open.
  virtual bool QueryClose(Event& e) { return true; }
  virtual void Close(Event& e) {}
  virtual void Resize(ResizeEvent& e) {}
  // Painting: draw on e.GetCanvas().
  virtual void Expose(ExposeEvent& e) {}
  virtual void HorizontalScroll(ScrollEvent& e) {}
  virtual void VerticalScroll(ScrollEvent& e) {}
  virtual void EditChange(ControlEvent& e) {}
  virtual void EditFocusChange(EditFocusChangeEvent& e) {}
  // An up-down control of this window is about to change its position.
  virtual void SpinnerDeltaPos(SpinnerEvent& e) {}
  virtual void TreeViewItemExpanding(TreeViewExpandingEvent& e) {}
  virtual void TreeViewMouseButtonDown(TreeViewMouseEvent& e) {}

  // A click of one of this window's buttons: the method named by the button, else ButtonClick.
  virtual void RouteButtonClick(ControlEvent& e);
  // A command of the menu, an accelerator or the toolbar: the method named by the menu item,
  // else MenuCommand.
  long RouteMenuCommand(Event& e);

 protected:
  // Makes the window of this object (of a class registered by the library, or any class; a
  // window of a foreign class is subclassed).
  bool CreateHandle(DWORD exStyle, const wchar_t* windowClass, const std::string& text,
                    DWORD style, int x, int y, int width, int height, HWND parent, HMENU menuOrId,
                    HINSTANCE module = nullptr);
  // Attaches this object to an existing window of a foreign class (subclassing it).
  bool Attach(HWND hwnd);
  void SetOwnerObject(Window* owner);
  // Called after the window is gone (WM_NCDESTROY).
  virtual void Detached() {}
  // Every message of the window arrives here; a class that must act after whatever Dispatch
  // (its own or a subclass's) did with a message does it here.
  virtual long Receive(Event& e) { return Dispatch(e); }
  // The message's default processing.
  virtual LRESULT CallDefault(UINT message, WPARAM wParam, LPARAM lParam);
  // A close request: QueryClose, then Close; answers TRUE when the window may close.
  bool AskClose(Event& e);

  const MethodTable* Methods() const override { return nullptr; }

 private:
  friend struct detail::Binder;
  friend class Control;
  long RouteCommand(Event& e);
  long RouteNotify(Event& e);
  long RouteColor(Event& e);
  long RouteScroll(Event& e);
  long RouteOwnerDraw(Event& e);
  void ApplyAlignments(int width, int height);

  HWND hwnd_ = nullptr;
  WNDPROC original_ = nullptr;  // the foreign class's procedure of a subclassed window
  std::weak_ptr<Window> owner_;
  HyperLabel label_;
  std::shared_ptr<Icon> icon_, smallIcon_;
  std::shared_ptr<Font> font_;
  std::shared_ptr<Menu> menu_;
  std::shared_ptr<ToolBar> toolBar_;
  std::shared_ptr<Brush> background_;
  LRESULT eventReturnValue_ = 0;
  unsigned timerSeconds_ = 0;
  bool timerOnce_ = false;
  struct Align {
    std::weak_ptr<Window> child;
    int alignment;
    RECT start;     // the child's rectangle in this window's client area when registered
    SIZE client;    // this window's client size then
  };
  std::vector<Align> aligns_;
};

// The object of a window handle; null when the window is not one of ours.
RT_API std::shared_ptr<Window> FindWindowObject(HWND hwnd);

}  // namespace gui
