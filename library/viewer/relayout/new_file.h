#pragma once
// A file made new for output, written by a thread of its own while the next block fills.
#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "rt/handles.h"
#include "rt/temp_files.h"
#include "viewer/relayout/streams.h"

namespace qx::viewer {

// A file made new for output: never one that was there before. Unless kept, it is removed
// when the object ends, whichever way the work ended. Writes are gathered in large blocks,
// written in a thread of its own while the next block fills; one that falls short makes the
// file fail for good (told at a later write or at the end).
class NewFile : public ByteSink {
 public:
  NewFile();
  ~NewFile() override;
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;

  // A hidden work file of a name of its own in `folder` (1251, with or without a final
  // backslash), which a later sweep of that kind there knows as this process's.
  unsigned long CreateIn(const std::string& folder, rt::TempKind kind = rt::TempKind::Relayout);
  // Exactly this path, only when no file is there.
  unsigned long CreateAt(const std::string& path);
  bool Write(std::string_view bytes) override;
  bool WriteLine(std::string_view text) override;
  // Writes what is gathered and closes the file; 0 or the error of the first failure. Durable:
  // its data reach the disk before it is closed, for a file that is to take another's place.
  unsigned long Finish(bool durable = false);
  // The file stays where it is (it has been put in place).
  void Keep() { kept_ = true; }
  const std::string& Path() const { return path_; }
  unsigned long Error() const { return error_; }

 private:
  class Writer;
  static unsigned long WriteAll(HANDLE h, const char* bytes, size_t size);
  unsigned long Open(const std::string& path);
  void Begin(rt::ScopedHandle h, const std::string& path);
  bool Flush();
  unsigned long Drain();
  void Discard();
  rt::ScopedHandle h_;
  std::string path_;
  std::unique_ptr<Writer> writer_;
  std::unique_ptr<char[]> buffer_;  // the block being filled
  std::unique_ptr<char[]> spare_;   // the block being written
  size_t used_ = 0;
  uint64_t written_ = 0;
  unsigned long error_ = 0;
  bool kept_ = false;
};

}  // namespace qx::viewer
