#pragma once
// The system's standard dialogs: open and save-as file names, a folder, a font, printer
// set-up. Each shows through a test seam, so that tests answer it without a window.
// Texts are Windows-1251 bytes.
#include <windows.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "gui/graphics.h"
#include "rt/api.h"
#include "rt/seam.h"

namespace gui {

class Window;

// --- Seams. Without an installed hook, the real dialog shows. ---

struct FileDialogCall {
  HWND owner = nullptr;
  bool save = false;
  std::string caption;
  std::string initialDirectory;
  std::string fileName;  // the initial name
  std::vector<std::pair<std::string, std::string>> filters;  // {pattern, description}
};
// The chosen full path, or nothing when cancelled.
using FileDialogHook = std::function<std::optional<std::string>(const FileDialogCall&)>;
namespace seams {
RT_API rt::Seam<FileDialogHook>& FileDialogSeam();
}

struct FolderDialogCall {
  HWND owner = nullptr;
  std::string title;
  std::string startFolder;
  unsigned flags = 0;  // BIF_* bits
};
using FolderDialogHook = std::function<std::optional<std::string>(const FolderDialogCall&)>;
namespace seams {
RT_API rt::Seam<FolderDialogHook>& FolderDialogSeam();
}

struct FontDialogCall {
  HWND owner = nullptr;
  LOGFONTW font{};       // the preset font
  bool fixedPitchOnly = false;
  HDC printer = nullptr;  // list the printer's fonts too, when set
};
// The chosen font, or nothing when cancelled.
using FontDialogHook = std::function<std::optional<LOGFONTW>(const FontDialogCall&)>;
namespace seams {
RT_API rt::Seam<FontDialogHook>& FontDialogSeam();
}

struct PrintSetupCall {
  HWND owner = nullptr;
  std::vector<BYTE> devMode;   // a DEVMODEW with its driver bytes; empty: the default printer
  std::vector<BYTE> devNames;  // a DEVNAMES block; empty: the default printer
};
struct PrintSetupAnswer {
  bool confirmed = false;
  std::vector<BYTE> devMode;   // as the dialog left them (also when cancelled)
  std::vector<BYTE> devNames;
};
using PrintSetupHook = std::function<PrintSetupAnswer(const PrintSetupCall&)>;
namespace seams {
RT_API rt::Seam<PrintSetupHook>& PrintSetupSeam();
}

// --- The dialogs ---

// The open and save-as dialogs: Show, then FileName ("" when cancelled).
class RT_API StandardFileDialog {
 public:
  StandardFileDialog(Window* owner, const std::string& initialFileName, bool save);
  virtual ~StandardFileDialog();
  // A pattern ("*.txt;*.doc") and what it is called; each call adds one.
  void SetFilter(const std::string& pattern, const std::string& description);
  void SetInitialDirectory(const std::string& dir) { call_.initialDirectory = dir; }
  const std::string& InitialDirectory() const { return call_.initialDirectory; }
  void SetCaption(const std::string& caption) { call_.caption = caption; }
  const std::string& Caption() const { return call_.caption; }
  // Answers TRUE when a name was chosen.
  bool Show();
  const std::string& FileName() const { return fileName_; }

 private:
  FileDialogCall call_;
  std::string fileName_;
};

class RT_API OpenDialog : public StandardFileDialog {
 public:
  explicit OpenDialog(Window* owner = nullptr, const std::string& initialFileName = "")
      : StandardFileDialog(owner, initialFileName, false) {}
};

class RT_API SaveAsDialog : public StandardFileDialog {
 public:
  explicit SaveAsDialog(Window* owner = nullptr, const std::string& initialFileName = "")
      : StandardFileDialog(owner, initialFileName, true) {}
};

// A folder: Show, then FolderName ("" when cancelled). Flags: BIF_* bits; 1 is
// BIF_RETURNONLYFSDIRS.
class RT_API StandardFolderDialog {
 public:
  StandardFolderDialog(Window* owner, const std::string& title, const std::string& startFolder = "",
                       unsigned flags = BIF_RETURNONLYFSDIRS_VALUE);
  static constexpr unsigned BIF_RETURNONLYFSDIRS_VALUE = 1;
  bool Show();
  const std::string& FolderName() const { return folder_; }

 private:
  FolderDialogCall call_;
  std::string folder_;
};

// A font: Show answers 1 when one was chosen (Font() is then it), else 0.
class RT_API StandardFontDialog {
 public:
  StandardFontDialog(Window* owner, std::shared_ptr<Font> preset = nullptr);
  void EnableFixedPitch(bool on = true) { call_.fixedPitchOnly = on; }
  // The printer whose fonts are listed too.
  void SetPrinterDC(HDC dc) { call_.printer = dc; }
  int Show();
  const std::shared_ptr<Font>& GetFont() const { return font_; }

 private:
  FontDialogCall call_;
  std::shared_ptr<Font> font_;
};

// The printer set-up dialog over a DEVMODE / DEVNAMES pair.
RT_API PrintSetupAnswer ShowPrintSetup(const PrintSetupCall& call);

}  // namespace gui
