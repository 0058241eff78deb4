#pragma once
// A message as the class library hands it to Dispatch and to the named event methods.
#include <windows.h>
#include <commctrl.h>

#include <memory>

#include "gui/canvas.h"
#include "gui/geometry.h"
#include "rt/api.h"
#include "rt/value.h"

namespace gui {

class Window;
class Control;
class TreeViewItem;

class RT_API Event {
 public:
  Event(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
      : hWnd(hwnd), message(message), wParam(wParam), lParam(lParam) {}
  virtual ~Event();

  HWND hWnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;

  // A named event method that has dealt with the message completely says so here: the
  // message then gets no default processing and the window system gets `result`.
  void SetHandled(LRESULT r = 0) {
    handled = true;
    result = r;
  }
  bool handled = false;
  LRESULT result = 0;
};

// WM_PAINT. The window's painting begins when its canvas is first asked for and ends with the
// event; a handler that never asks leaves the message to the window's default painting.
class RT_API ExposeEvent : public Event {
 public:
  using Event::Event;
  ~ExposeEvent() override;
  Canvas& GetCanvas();
  // The area to be painted, in client coordinates (top-down).
  RECT ExposedArea() const;
  bool Painted() const { return canvas_ != nullptr; }

 private:
  std::unique_ptr<PaintCanvas> canvas_;
};

class RT_API KeyEvent : public Event {
 public:
  using Event::Event;
  int KeyCode() const { return static_cast<int>(wParam); }
  bool IsRepeat() const { return (lParam & 0x40000000) != 0; }
};

// Mouse messages; the position is in the window's client area, Y counted from the bottom.
class RT_API MouseEvent : public Event {
 public:
  MouseEvent(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  Point Position() const { return position_; }
  int TopDownY() const { return topDownY_; }
  bool IsLeftButton() const;
  bool IsRightButton() const;
  // MK_SHIFT, MK_CONTROL, ... as the message carries them.
  unsigned KeyState() const { return static_cast<unsigned>(wParam); }

 private:
  Point position_;
  int topDownY_ = 0;
};

// WM_CHAR: one typed character.
class RT_API CharEvent : public Event {
 public:
  using Event::Event;
  // The character as the window received it (UTF-16) and as a Windows-1251 byte ('?' when
  // the character has none).
  wchar_t WideChar() const { return static_cast<wchar_t>(wParam); }
  char Char() const;
  bool IsRepeat() const { return (lParam & 0x40000000) != 0; }
};

// WM_MOUSEWHEEL. The position is in screen coordinates, as the message carries it.
class RT_API MouseWheelEvent : public Event {
 public:
  using Event::Event;
  // Positive: turned away from the user; negative: towards the user. WHEEL_DELTA per notch.
  int Delta() const { return static_cast<short>(HIWORD(wParam)); }
  bool TowardsUser() const { return Delta() < 0; }
  unsigned KeyState() const { return LOWORD(wParam); }
  POINT ScreenPosition() const {
    return {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
  }
};

// WM_GETDLGCODE: the dialog manager asks which keys the window wants. The answer (DLGC_*) is
// given with SetHandled(code); unhandled, the window's class answers.
class RT_API DialogCodeEvent : public Event {
 public:
  using Event::Event;
  // The message the dialog manager is about to handle, or null when the query names none.
  const MSG* Message() const { return reinterpret_cast<const MSG*>(lParam); }
  // The query is for a key-down of that key. The manager asks again for the character that
  // follows; acting on the key-down alone acts once per key press.
  bool IsKeyDown(int vk) const {
    const MSG* m = Message();
    return m && m->message == WM_KEYDOWN && static_cast<int>(m->wParam) == vk;
  }
};

// WM_CONTEXTMENU: the right button released, Shift+F10 or the menu key.
class RT_API ContextMenuEvent : public Event {
 public:
  using Event::Event;
  // The window the user asked in (this one or one of its children).
  HWND Source() const { return reinterpret_cast<HWND>(wParam); }
  bool FromKeyboard() const { return lParam == -1; }
  // Screen coordinates; from the keyboard, the window's top-left corner.
  POINT ScreenPosition() const;
};

// WM_DRAWITEM for an owner-drawn control. The rectangle is top-down in the control's client
// area; the canvas draws on the window system's DC for this one drawing.
class RT_API DrawItemEvent : public Event {
 public:
  using Event::Event;
  ~DrawItemEvent() override;
  Canvas& GetCanvas();
  const DRAWITEMSTRUCT& Item() const { return *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam); }
  HDC DC() const { return Item().hDC; }
  RECT ItemRect() const { return Item().rcItem; }
  int ControlId() const { return static_cast<int>(Item().CtlID); }
  UINT ItemState() const { return Item().itemState; }
  UINT ItemAction() const { return Item().itemAction; }
  bool IsSelected() const { return (Item().itemState & ODS_SELECTED) != 0; }
  bool HasFocus() const { return (Item().itemState & ODS_FOCUS) != 0; }
  bool IsDisabled() const { return (Item().itemState & ODS_DISABLED) != 0; }

 private:
  std::unique_ptr<DeviceCanvas> canvas_;
};

// WM_MEASUREITEM for an owner-drawn control: set the item's height (and width) in Item().
class RT_API MeasureItemEvent : public Event {
 public:
  using Event::Event;
  MEASUREITEMSTRUCT& Item() const { return *reinterpret_cast<MEASUREITEMSTRUCT*>(lParam); }
  int ControlId() const { return static_cast<int>(Item().CtlID); }
};

class RT_API FocusChangeEvent : public Event {
 public:
  using Event::Event;
  bool GotFocus() const { return message == WM_SETFOCUS; }
};

// A notification from a control to its owner (a click, a text change, ...).
class RT_API ControlEvent : public Event {
 public:
  ControlEvent(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
               std::shared_ptr<Control> control);
  ~ControlEvent() override;
  const std::shared_ptr<Control>& GetControl() const { return control_; }
  // The control's name (its hyperlabel's), null when it has none.
  rt::Symbol NameSym() const;

 private:
  std::shared_ptr<Control> control_;
};

// EN_SETFOCUS / EN_KILLFOCUS of an edit, handed to its owner.
class RT_API EditFocusChangeEvent : public ControlEvent {
 public:
  using ControlEvent::ControlEvent;
  bool GotFocus() const { return HIWORD(wParam) == EN_SETFOCUS; }
};

// UDN_DELTAPOS of an up-down control, handed to its owner before the position changes. The
// owner checks the code and the control id; SetHandled(TRUE) keeps the old position.
class RT_API SpinnerEvent : public ControlEvent {
 public:
  using ControlEvent::ControlEvent;
  const NMUPDOWN& Notification() const { return *reinterpret_cast<const NMUPDOWN*>(lParam); }
  UINT NotifyCode() const { return Notification().hdr.code; }
  int ControlId() const { return static_cast<int>(Notification().hdr.idFrom); }
  int Position() const { return Notification().iPos; }
  int Delta() const { return Notification().iDelta; }
};

class RT_API MenuCommandEvent : public Event {
 public:
  MenuCommandEvent(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, rt::Symbol name)
      : Event(hwnd, message, wParam, lParam), name_(name) {}
  int ItemId() const { return LOWORD(wParam); }
  rt::Symbol NameSym() const { return name_; }

 private:
  rt::Symbol name_;
};

class RT_API ResizeEvent : public Event {
 public:
  using Event::Event;
  // The new size of the client area.
  Dimension Size() const { return {LOWORD(lParam), HIWORD(lParam)}; }
  int SizeType() const { return static_cast<int>(wParam); }  // SIZE_RESTORED, ...
};

// WM_HSCROLL / WM_VSCROLL, from a scroll-bar control or from the window's own scroll bar.
class RT_API ScrollEvent : public ControlEvent {
 public:
  ScrollEvent(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
              std::shared_ptr<Control> control);
  int ScrollType() const { return LOWORD(wParam); }  // SB_LINEUP, SB_THUMBTRACK, ...
  // The thumb position: the tracking position while dragged; for a line step of a scroll-bar
  // control the position one unit size from the thumb, within the range; else the current one.
  int Position() const { return position_; }
  bool IsWindowScroll() const { return lParam == 0; }
  bool IsVertical() const { return message == WM_VSCROLL; }

 private:
  int position_ = 0;
};

class RT_API TreeViewExpandingEvent : public ControlEvent {
 public:
  TreeViewExpandingEvent(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                         std::shared_ptr<Control> control, std::shared_ptr<TreeViewItem> item,
                         bool expand);
  ~TreeViewExpandingEvent() override;
  const std::shared_ptr<TreeViewItem>& Item() const { return item_; }
  bool Expand() const { return expand_; }
  bool Collapse() const { return !expand_; }

 private:
  std::shared_ptr<TreeViewItem> item_;
  bool expand_;
};

// A mouse press in a tree view, handed to the tree's owner. The position is in the tree's
// client area, Y counted from the bottom; Item() is the item under it, or null.
class RT_API TreeViewMouseEvent : public ControlEvent {
 public:
  TreeViewMouseEvent(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                     std::shared_ptr<Control> control);
  ~TreeViewMouseEvent() override;
  Point Position() const { return position_; }
  const std::shared_ptr<TreeViewItem>& Item() const { return item_; }

 private:
  Point position_;
  std::shared_ptr<TreeViewItem> item_;
};

}  // namespace gui
