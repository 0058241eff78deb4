#pragma once
// Window layouts kept between runs in a settings file of the work directory ("Orvik.ini" by
// default): a window's position, size and font, a browse control's font, column widths and
// caption height, and a default browse font. Nothing is written into a settings file that does
// not exist.
#include <windows.h>
#include <commctrl.h>

#include <memory>
#include <optional>
#include <string>

#include "gui/controls.h"
#include "gui/graphics.h"
#include "quarnex/api.h"

// What the layout functions read and set of a browse control. Columns count from 0, in the
// order they are shown.
class QX_API BrowseControl {
 public:
  virtual ~BrowseControl();
  virtual int ColumnOpenCount() const = 0;
  virtual std::string ColumnCaption(int column) const = 0;
  virtual int ColumnWidth(int column) const = 0;
  virtual void SetColumnWidth(int column, int width) = 0;
  virtual std::shared_ptr<gui::Font> BrowseFont() const = 0;
  virtual void SetBrowseFont(std::shared_ptr<gui::Font> font) = 0;
  virtual void SetCaptionHeight(int height) = 0;
};

// A browse control on a Win32 list view in report view.
class QX_API ListViewBrowse : public gui::Control, public BrowseControl {
 public:
  ListViewBrowse();
  ~ListViewBrowse() override;
  const char* ClassName() const override { return "LISTVIEWBROWSE"; }
  using Control::Init;

  // Adds a column at the end.
  bool AddColumn(const std::string& caption, int width);

  int ColumnOpenCount() const override;
  std::string ColumnCaption(int column) const override;
  int ColumnWidth(int column) const override;
  void SetColumnWidth(int column, int width) override;
  std::shared_ptr<gui::Font> BrowseFont() const override { return GetFont(); }
  void SetBrowseFont(std::shared_ptr<gui::Font> font) override;
  void SetCaptionHeight(int height) override;
  // The height of the column captions (the header) as shown.
  int CaptionHeight() const;

 protected:
  const wchar_t* WindowClass() const override { return WC_LISTVIEWW; }
  DWORD KindStyle() const override { return LVS_REPORT | WS_BORDER | WS_TABSTOP; }
  void Bound() override;

 private:
  int ColumnIndex(int shown) const;
  void Relayout();
  std::shared_ptr<gui::Window> header_;
};

extern "C" {
QX_API void SaveEnvironment(gui::Window* window, BrowseControl* browse = nullptr,
                            std::optional<std::string> fileName = std::nullopt,
                            std::optional<std::string> section = std::nullopt);
QX_API void RestoreEnvironment(gui::Window* window, BrowseControl* browse = nullptr,
                               std::optional<std::string> fileName = std::nullopt,
                               std::optional<std::string> section = std::nullopt);
QX_API void ResetEnvironment(gui::Window* window,
                             std::optional<std::string> fileName = std::nullopt,
                             std::optional<std::string> section = std::nullopt);
QX_API void SaveForm(gui::Window* window, std::optional<std::string> fileName = std::nullopt,
                     std::optional<std::string> section = std::nullopt);
QX_API void RestoreForm(gui::Window* window, std::optional<std::string> fileName = std::nullopt,
                        std::optional<std::string> section = std::nullopt);
QX_API void SaveBrowseDefaultFont(const gui::Font* font,
                                  std::optional<std::string> fileName = std::nullopt);
// The default browse font of the settings file, or null.
QX_API std::shared_ptr<gui::Font> RestoreBrowserDefaultFont(
    std::optional<std::string> fileName = std::nullopt);
}
