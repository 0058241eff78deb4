/*
 * Holds the global switch that lets the page view paint. It also gives a sheet owner its moves
 * through the page file, each built on a fresh SheetCursor over PTRHANDLE, LTOPFILE and the row
 * count.
 */
#include "quarnex/printform.h"

#include "viewer/form/page_sheets.h"

bool lPaintPageView = true;

PrintFormHost::~PrintFormHost() = default;
SheetOwner::~SheetOwner() = default;

namespace {
int32_t gNoViewerRows = 66;
}

int32_t& SheetOwner::Rows() {
  // Without a main window the rows come from gNoViewerRows, which starts at 66; the reference lets
  // callers change whichever is used.
  return OMAINWINDOW ? OMAINWINDOW->PrintSettings().ROWDOC : gNoViewerRows;
}

void SheetOwner::LstFist() { LTOPFILE = 0; }

int32_t SheetOwner::LstEnd() {
  return qx::viewer::SheetCursor(PTRHANDLE, LTOPFILE, Rows()).LstEnd();
}

int64_t SheetOwner::LstGet(int32_t n) {
  return qx::viewer::SheetCursor(PTRHANDLE, LTOPFILE, Rows()).LstGet(n);
}

int32_t SheetOwner::LstCurrent() {
  return qx::viewer::SheetCursor(PTRHANDLE, LTOPFILE, Rows()).LstCurrent();
}

void SheetOwner::MoveNext() { qx::viewer::SheetCursor(PTRHANDLE, LTOPFILE, Rows()).LstNext(); }

void SheetOwner::MovePrevious() {
  qx::viewer::SheetCursor(PTRHANDLE, LTOPFILE, Rows()).LstPrevious();
}
