#pragma once
// A file of the run time's low-level file functions with its path and an error state that
// every file call refreshes, plus line helpers.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "quarnex/api.h"
#include "rt/files.h"

class QX_API FileObject : public rt::FileSpec {
 public:
  explicit FileObject(std::string path = {});

  // The object as its path part.
  rt::FileSpec& FileSpec() { return *this; }

  unsigned long Close();
  unsigned long Commit();
  // TRUE when the position is at the end of the file (does not refresh the error state).
  bool Eof() const;
  bool Error() const { return lFileError; }
  unsigned long ErrorCode() const { return dwFileError; }
  std::string ErrString() const;
  bool Exists() const { return Find(); }
  rt::FHandle FileHandle() const { return hFile; }
  // The next line without its line end; lines of any length unless maxLength is above 0.
  std::string Gets(size_t maxLength = 0);
  int64_t GoBottom();
  int64_t GoTop();
  // The number of lines; 0 when nothing is open. Stops at a read failure (the error state
  // then tells it). Leaves the position at the end.
  int64_t LineCount();
  rt::FHandle Open(int mode = rt::FO_READ);
  int64_t Position() const { return Tell(); }
  // Writes the text and CR LF; answers the bytes written.
  size_t Puts(std::string_view text);
  // Reads up to count bytes (at most the buffer's length) into the start of the buffer.
  size_t Read(std::string& buffer, std::optional<size_t> count = std::nullopt);
  std::string ReadStr(size_t count);
  // Read with the count as given: without one it reads nothing.
  size_t ReadText(std::string& buffer, size_t count = 0);
  FileObject& Rewind();
  int64_t Seek(int64_t offset, int origin = rt::FS_SET);
  int64_t Tell() const;  // does not refresh the error state
  unsigned long UpdateErr();
  size_t Write(std::string_view data, std::optional<size_t> count = std::nullopt);
  // Writes count bytes of the data (all by default) and CR LF.
  size_t WriteLine(std::string_view data, std::optional<size_t> count = std::nullopt);
  size_t WriteText(std::string_view data, std::optional<size_t> count = std::nullopt);
  rt::FHandle Create(uint32_t attributes = rt::FC_NORMAL);
  // Writes CR LF and the text: the text starts a new line and the file ends without one.
  size_t WriteStr(std::string_view text);

 private:
  rt::FHandle hFile = 0;
  unsigned long dwFileError = 0;
  bool lFileError = false;
};
