// FolderSLE and pbFolderSLE: edits that take a folder from the standard folder browser.
#include "quarnex/foldersle.h"

#include "controls/pickers/pickers.h"
#include "gui/stddialogs.h"
#include "rt/codepage.h"
#include "rt/strings.h"

namespace {

// The drive letter of the process's current folder.
char CurrentDrive() {
  wchar_t buf[MAX_PATH + 1] = {};
  DWORD n = GetCurrentDirectoryW(MAX_PATH + 1, buf);
  if (n >= 2 && n <= MAX_PATH && buf[1] == L':') return static_cast<char>(buf[0]);
  return 'C';
}

}  // namespace

FolderSLE::FolderSLE() = default;
FolderSLE::~FolderSLE() = default;

bool FolderSLE::Attached() {
  if (!rightSle::Attached()) return false;
  XTITLE = "Enter Folder";
  return true;
}

long FolderSLE::Dispatch(gui::Event& e) {
  if (e.message == WM_LBUTTONDBLCLK) {
    ShowFolderDialog();
    return 1;
  }
  return rightSle::Dispatch(e);
}

void FolderSLE::ShowFolderDialog() {
  XSTARTFOLDER = qx::pickers::FolderStart(TextValue(), CurrentDrive());
  gui::StandardFolderDialog browser(Owner().get(), XTITLE, rt::RTrim(XSTARTFOLDER), 1);
  browser.Show();
  if (!browser.FolderName().empty()) {
    // A read-only edit shows the browser but is never changed by its choice.
    if (!ReadOnly()) SetTextValue(browser.FolderName());
    XSTARTFOLDER = browser.FolderName();
  }
  SetFocus();
}

pbFolderSLE::pbFolderSLE() = default;
pbFolderSLE::~pbFolderSLE() = default;

bool pbFolderSLE::Attached() {
  return FolderSLE::Attached() && AddPickerButton(PickerButton::File);
}
