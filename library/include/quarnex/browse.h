#pragma once
// What the window-layout functions read and set of a browse control: its open columns (in
// display order) with their captions and widths, its font and the height of its caption row.
// ListViewBrowse is one such control, made on a Win32 list view in report view.
#include <windows.h>
#include <commctrl.h>

#include <memory>
#include <string>
#include <vector>

#include "gui/controls.h"
#include "gui/graphics.h"
#include "quarnex/api.h"

// One open column of a browse control.
class QX_API BrowseColumn {
 public:
  virtual ~BrowseColumn();
  // The caption as shown (1251); a caption of several lines holds its line breaks.
  virtual std::string Caption() const = 0;
  virtual int Width() const = 0;
  virtual void SetWidth(int width) = 0;
};

class QX_API BrowseControl {
 public:
  virtual ~BrowseControl();
  virtual int ColumnOpenCount() const = 0;
  // The open columns in display order.
  virtual std::vector<std::shared_ptr<BrowseColumn>> ColumnOpenList() const = 0;
  // The control's font; null while it has none of its own.
  virtual std::shared_ptr<gui::Font> GetFont() const = 0;
  virtual void SetFont(std::shared_ptr<gui::Font> font) = 0;
  // The height of the caption row in pixels.
  virtual void SetCaptionHeight(int height) = 0;
};

// A browse control on a list view in report view: every column is open; the header shows the
// captions.
class QX_API ListViewBrowse : public gui::Control, public BrowseControl {
 public:
  ListViewBrowse();
  ~ListViewBrowse() override;
  const char* ClassName() const override { return "LISTVIEWBROWSE"; }
  using gui::Control::Init;

  // Adds a column after the last one; answers its index, or -1 when the control does not
  // exist or refuses it.
  int AddColumn(const std::string& caption, int width);
  // The caption row's height as the header has it now.
  int CaptionHeight() const;

  int ColumnOpenCount() const override;
  std::vector<std::shared_ptr<BrowseColumn>> ColumnOpenList() const override;
  std::shared_ptr<gui::Font> GetFont() const override { return gui::Window::GetFont(); }
  void SetFont(std::shared_ptr<gui::Font> font) override;
  // A height above 0 replaces the header's own height; 0 gives it back.
  void SetCaptionHeight(int height) override;

 protected:
  const wchar_t* WindowClass() const override { return WC_LISTVIEWW; }
  DWORD KindStyle() const override { return LVS_REPORT | WS_BORDER | WS_TABSTOP; }
  void Bound() override;

 private:
  static LRESULT CALLBACK HeaderProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam,
                                     UINT_PTR id, DWORD_PTR data);
  HWND Header() const;
  void HookHeader();
  void Relayout();
  int captionHeight_ = 0;
  HWND hookedHeader_ = nullptr;
};
