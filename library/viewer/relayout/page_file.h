#pragma once
// The page file: a plain copy of the document, line by line, for the page preview and the
// graphic printing, which read it as sheets of a fixed number of lines.
#include "viewer/relayout/streams.h"

namespace qx::viewer {

// Copies the document's bytes as lines: LF, CR LF and a lone CR end a line (as the view counts
// them), a final line end adds no line, a line has no length limit. Every line is written with
// CR LF after it and with form feeds as blanks, converted from OEM to 1251 when `oem`, so the
// page file holds exactly one line for each line of the document. FALSE on a read failure or
// a short write.
bool CopyPageFile(ByteSource& in, ByteSink& out, bool oem);

}  // namespace qx::viewer
