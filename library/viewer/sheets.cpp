/*
 * Two exported entry points rewrite the viewed document into a new file: ReWriteS lays its indexed
 * lines out as sheets using the viewer's flags, and ReWriteF hands the document to WritePageFile.
 */
#include "quarnex/sheets.h"

#include "viewer/docview/line_index.h"
#include "viewer/relayout/indexed_lines.h"
#include "viewer/relayout/new_file.h"
#include "viewer/relayout/page_file.h"
#include "viewer/relayout/sheet_layout.h"

extern "C" QX_API bool ReWriteS(ViewerLink& viewer, HANDLE, const std::string& newFile,
                                int32_t top, int32_t bottom, int32_t rows,
                                std::optional<int32_t> columns, std::optional<std::string> starts) {
  // Without a line index nothing is created.
  if (!viewer.lines) return false;
  qx::viewer::NewFile out;
  if (out.CreateAt(newFile) != 0) return false;
  qx::viewer::SheetLayout layout;
  layout.top = top;
  layout.bottom = bottom;
  layout.rows = rows;
  // An absent column count becomes 0 and absent starts an empty text.
  layout.columns = columns.value_or(0);
  layout.starts = starts.value_or(std::string());
  layout.oem = viewer.lOem2Ansi;
  layout.dropMarked = viewer.lDelLst;
  layout.numberLine = viewer.lInsLst;
  qx::viewer::IndexedLines in(*viewer.lines, qx::viewer::LineEndInLine::Changed);
  if (!qx::viewer::WriteSheets(in, out, layout).ok || out.Finish() != 0) return false;
  // Keep comes last, so a failed layout or Finish never leaves the file kept.
  out.Keep();
  return true;
}

extern "C" QX_API bool ReWriteF(ViewerLink& viewer, HANDLE document, const std::string& newFile) {
  return qx::viewer::WritePageFile(document, viewer.DocumentPath(), newFile, viewer.lOem2Ansi);
}
