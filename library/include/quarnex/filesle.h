#pragma once
// FileSLE: a double-click opens the standard open-file dialog (save-as with another dialog
// mode) on the edit's text, and the chosen name becomes the text. pbFileSLE adds a folder
// button that does the same. A read-only edit opens no dialog.
#include <string>

#include "quarnex/rightsle.h"
#include "rt/value.h"

class QX_API FileSLE : public rightSle {
 public:
  FileSLE();
  ~FileSLE() override;
  const char* ClassName() const override { return "FILESLE"; }

  long Dispatch(gui::Event& e) override;
  void showFileDialog();

  // Exported fields: the filter and its description (NIL: "*.*", "All Files"), the folder to
  // start in when the edit is empty, the dialog's caption.
  rt::Value XFILTER;
  rt::Value XFILTERDESC;
  std::string SINITDIR;
  std::string STITLE;

 protected:
  // 1 the open-file dialog, any other value the save-as dialog.
  long nDialogMode = 1;
};

class QX_API pbFileSLE : public FileSLE {
 public:
  pbFileSLE();
  ~pbFileSLE() override;
  const char* ClassName() const override { return "PBFILESLE"; }

 protected:
  bool Attached() override;
};
