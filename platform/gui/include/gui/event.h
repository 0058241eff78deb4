#pragma once
// A message as the class library hands it to Dispatch and to the named event methods.
#include <windows.h>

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
  // The thumb position: the tracking position while dragged, else the current one.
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
