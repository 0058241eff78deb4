#pragma once
// File functions: appending one file to another, checking that a path can be reached, and
// the error log.
#include "quarnex/api.h"
#include "rt/files.h"

// What Apendf needs of its caller's window: an owner for its message boxes and, when the
// window has one, a progress bar that it moves through its own DOPROGRESS.
class ProgressHost {
 public:
  virtual ~ProgressHost() = default;
  virtual void* Handle() const = 0;         // the window (HWND) that owns the message boxes
  virtual bool HasProgressBar() const = 0;  // ODCPROGRESSBAR1 holds a progress bar
  virtual void ProgressPosition(int position) = 0;
  virtual void ProgressRange(int low, int high) = 0;
  virtual void DOPROGRESS() = 0;
};

extern "C" {

// Appends the source file to the end of the target (created when missing) in blocks,
// showing a message for each failure. window may be null. A given source handle is used
// instead of opening the source (the name then serves the messages only) and is closed at
// the end. A block size below 1 means 1024. A failed append leaves the target as it was.
QX_API bool Apendf(ProgressHost* window, const char* source, const char* target,
                   int blockSize = 1024, rt::FHandle sourceHandle = 0);

// 0 when the drive, folder or file can be reached, else the reason 1 to 9, shown in a message
// box unless quiet. null means the work directory. Nothing changes the current folder.
QX_API int CheckFilePath(const char* path = nullptr, bool quiet = false);

// Appends the line to the log in the work directory ("ERRAPP.LOG" when null). Above
// lineLimit lines the log first loses its older half, through "<log name>.tmp". Always TRUE;
// the line is never lost to a failed trim.
QX_API bool ErrorWrite(const char* line, const char* logName = nullptr, int lineLimit = 2000);
}
