#include "viewer/relayout/document_replace.h"

#include <windows.h>

#include "rt/codepage.h"
#include "rt/files.h"
#include "rt/held_file.h"
#include "rt/seams.h"
#include "viewer/relayout/new_file.h"
#include "viewer/relayout/work_file_sweep.h"

namespace qx::viewer {

using rt::seams::FileFault;
using rt::seams::FileOp;

namespace {

bool Gone(unsigned long e) { return e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND; }

}  // namespace

RelayoutRun RelayoutDocument(LineSource& in, const std::string& document, const FileStamp& read,
                             const SheetLayout& layout, const std::function<void()>& release) {
  RelayoutRun run;
  const size_t slash = document.find_last_of("\\/:");
  const std::string folder = slash == std::string::npos ? rt::WorkDir()
                                                        : document.substr(0, slash + 1);
  RemoveStaleWorkFiles(folder);
  NewFile work;
  // Beside the document, so that the replace stays on one volume and happens in one step.
  if ((run.error = work.CreateIn(folder)) != 0) {
    run.outcome = RelayoutOutcome::CannotCreate;
    return run;
  }
  SheetResult r = WriteSheets(in, work, layout);
  run.sheets = r.sheets;
  if (r.writeFailed) {
    run.outcome = RelayoutOutcome::WriteFailed;
    run.error = work.Error();
    return run;
  }
  if (r.readFailed) {
    run.outcome = in.Changed() ? RelayoutOutcome::Changed : RelayoutOutcome::ReadFailed;
    run.error = GetLastError();
    return run;
  }
  if (!r.ok) {
    // An empty result would stand for a document that was lost.
    run.outcome = RelayoutOutcome::NoSheets;
    return run;
  }
  // On the disk before it takes the document's name: a power failure leaves one or the other.
  if ((run.error = work.Finish(true)) != 0) {
    run.outcome = RelayoutOutcome::WriteFailed;
    return run;
  }
  // Only the file whose lines were read is replaced: not one appended to, rewritten, put in
  // its place or removed since it was indexed. Held from the look until just before the replace.
  rt::HeldFile held;
  const std::wstring wide = rt::ToWide(document);
  FileStamp now;
  unsigned long e = held.Hold(wide);
  if (!e && !StampOf(held.Get(), now)) e = GetLastError();
  if (e) {
    run.error = e;
    run.outcome = Gone(e) ? RelayoutOutcome::Changed : RelayoutOutcome::ReplaceFailed;
    return run;
  }
  if (now != read) {
    run.outcome = RelayoutOutcome::Changed;
    return run;
  }
  if (release) release();
  // Into place in one step: the document is either the old one or the complete new one. It
  // takes the attributes of a new file, not those that mark the work file.
  if (!rt::SetFAttr(work.Path(), rt::FC_ARCHIVE)) {
    run.error = rt::FError();
    run.outcome = RelayoutOutcome::ReplaceFailed;
    return run;
  }
  if ((run.error = rt::ReplaceHeld(held, rt::ToWide(work.Path()), wide)) != 0) {
    run.outcome = RelayoutOutcome::ReplaceFailed;
    return run;
  }
  work.Keep();
  run.outcome = RelayoutOutcome::Replaced;
  return run;
}

std::string RelayoutMessage(RelayoutOutcome outcome) {
  switch (outcome) {
    case RelayoutOutcome::Replaced:
      return {};
    case RelayoutOutcome::NoSheets:
      return "Нет строк документа после шапки: документ не изменён!";
    case RelayoutOutcome::CannotCreate:
      return "Не удалось создать файл в папке документа: документ не изменён!";
    case RelayoutOutcome::ReadFailed:
      return "Ошибка чтения документа: документ не изменён!";
    case RelayoutOutcome::WriteFailed:
      return "Ошибка записи на диск: документ не изменён!";
    case RelayoutOutcome::ReplaceFailed:
      return "Не удалось заменить документ: документ не изменён!";
    case RelayoutOutcome::Changed:
      return "Документ изменён другой программой, пока был открыт; переразметка отменена.";
  }
  return {};
}

}  // namespace qx::viewer
