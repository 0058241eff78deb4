#pragma once
// The message box object: a text, a caption (or the system's when it has none of its own), an
// icon and buttons (MB_* bits). It shows through the run time's message-box seam, so that
// tests can answer it.
#include <windows.h>

#include <string>

#include "rt/api.h"

namespace gui {

class RT_API MsgBox {
 public:
  MsgBox(HWND owner, std::string text, std::string caption, unsigned type = MB_OK);
  // A box without a caption of its own.
  MsgBox(HWND owner, std::string text, unsigned type = MB_OK);
  // Shows the box and answers the button that closed it (IDOK, IDYES, ...).
  int Show() const;

 private:
  HWND owner_;
  std::string text_, caption_;
  bool hasCaption_;
  unsigned type_;
};

}  // namespace gui
