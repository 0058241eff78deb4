#pragma once
// Data windows: a window whose controls come from a dialog template, laid on a surface that
// scrolls inside a frame. The frame fills the client area below the toolbar; a surface larger
// than the frame gets scroll bars on the frame. Top-level (with or without an owner) or a
// child of another window's controls.
//
// The surface's messages (its controls' notifications, painting, mouse and keys) are the data
// window's own: its named events see them with the surface's handle in the event, so that
// painting code paints the surface.
#include <windows.h>

#include <memory>
#include <string>

#include "gui/window.h"

namespace gui {

class RT_API DataWindow : public Window {
 public:
  DataWindow();
  ~DataWindow() override;
  const char* ClassName() const override { return "DATAWINDOW"; }

  // Builds the (hidden) window from the template of `module`. owner may be null for a
  // top-level window; asChild makes a child of the owner's control area.
  bool Init(Window* owner, HINSTANCE module, const std::string& templateName, bool asChild = false);
  bool Init(Window* owner, HINSTANCE module, int templateId, bool asChild = false);

  HWND ControlParent() const override;
  // The frame and the surface, for their handles and captions.
  const std::shared_ptr<Window>& Frame() const { return frame_; }
  const std::shared_ptr<Window>& Surface() const { return surface_; }
  HWND FrameHandle() const { return frame_ ? frame_->Handle() : nullptr; }
  // The frame's client size: what shows of the surface.
  Dimension FrameSize() const;
  Dimension SurfaceSize() const;
  // How far the surface is scrolled (pixels from its top-left corner); setting it moves it.
  POINT ScrollOffset() const { return offset_; }
  void SetScrollOffset(POINT p);
  // Pixels of one line step of the frame's scroll bars (a page step is the frame's size).
  int LineStep() const { return lineStep_; }
  void SetLineStep(int px) { lineStep_ = px > 0 ? px : 1; }

  void Show(int state = ShowNormal) override;
  // Lays out the frame below the toolbar and its scroll bars.
  void Resize(ResizeEvent& e) override;

  // A scroll message for the frame's own scroll bars (as the frame gets them).
  void ScrollFrame(bool vertical, int code, int thumb);

 private:
  bool Build(Window* owner, HINSTANCE module, const wchar_t* name, bool asChild);
  void Layout();

  std::shared_ptr<Window> frame_, surface_;
  POINT offset_{0, 0};
  int lineStep_ = 16;
};

}  // namespace gui
