#pragma once
// wmBitmapButton: a push button that draws itself from two bitmaps, one for the released and
// one for the pressed look, with an optional two-state latch. The button owns both bitmaps:
// they are deleted with the button, however its window goes.
#include <windows.h>

#include "gui/canvas.h"
#include "gui/controls.h"
#include "quarnex/api.h"

class QX_API wmBitmapButton : public gui::PushButton {
 public:
  wmBitmapButton();
  ~wmBitmapButton() override;
  const char* ClassName() const override { return "WMBITMAPBUTTON"; }

  // The push button's construction, then the owner-drawn style.
  bool Init(gui::Window* owner, int id) override;
  bool Init(gui::Window* owner, int id, gui::Point origin, gui::Dimension size, DWORD style = 0,
            DWORD exStyle = 0) override;
  using PushButton::Init;
  bool init(gui::Window* owner, int id, gui::Point origin, gui::Dimension size, DWORD style = 0,
            DWORD exStyle = 0);

  long Dispatch(gui::Event& e) override;
  // Draws the current bitmap, unscaled, from the top-left corner.
  void Expose(gui::ExposeEvent& e) override;
  void expose(gui::ExposeEvent& e);
  // Deletes both bitmaps, then destroys the button.
  void Destroy() override;
  void destroy();

  // Exported fields.
  bool LDOWN = false;
  HBITMAP HBITMAPUP = nullptr;
  HBITMAP HBITMAPDOWN = nullptr;
  bool LTWOSTATE = false;
  bool LINSTATE = false;

 protected:
  DWORD KindStyle() const override { return BS_OWNERDRAW | WS_TABSTOP; }
  void Detached() override;

 private:
  void ReleaseBitmaps();
  void Paint(gui::Canvas& c, const RECT& client) const;
};
