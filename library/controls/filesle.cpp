// FileSLE and pbFileSLE: edits that take a file name from the standard file dialogs.
#include "quarnex/filesle.h"

#include "controls/pickers/pickers.h"
#include "gui/stddialogs.h"

FileSLE::FileSLE() = default;
FileSLE::~FileSLE() = default;

long FileSLE::Dispatch(gui::Event& e) {
  if (e.message == WM_LBUTTONDBLCLK) {
    showFileDialog();
    return 1;
  }
  return rightSle::Dispatch(e);
}

void FileSLE::showFileDialog() {
  const qx::pickers::FileRequest r = qx::pickers::MakeFileRequest(
      nDialogMode, CurrentText(), XFILTER, XFILTERDESC, SINITDIR, STITLE);
  gui::StandardFileDialog dialog(Owner().get(), r.fileName, r.save);
  for (const auto& [pattern, description] : r.filters) dialog.SetFilter(pattern, description);
  if (!r.initialDirectory.empty()) dialog.SetInitialDirectory(r.initialDirectory);
  if (!r.caption.empty()) dialog.SetCaption(r.caption);
  dialog.Show();
  // A read-only edit shows the dialog but is never changed by its choice.
  if (!dialog.FileName().empty() && !ReadOnly()) SetTextValue(dialog.FileName());
  SetFocus();
}

pbFileSLE::pbFileSLE() = default;
pbFileSLE::~pbFileSLE() = default;

bool pbFileSLE::Attached() {
  return FileSLE::Attached() && AddPickerButton(PickerButton::File);
}
