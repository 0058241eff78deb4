// FileObject: a file of the run time's low-level functions, with its path and error state.
#include "quarnex/fileobject.h"

#include <windows.h>

#include <algorithm>

namespace {

// The first `count` bytes of `data`, never more than it holds; no count means all of it. For
// example, 5 bytes with a count of 8 give all 5.
std::string_view Part(std::string_view data, std::optional<size_t> count) {
  return data.substr(0, std::min(count.value_or(data.size()), data.size()));
}

}  // namespace

FileObject::FileObject(std::string path) : rt::FileSpec(std::move(path)) {}

// The run time's own code for a full disk; the system's codes for it are told as that one.
constexpr unsigned long kDiskFull = 256;

// Each call that changes the file runs this right after its run-time call, so `dwFileError` and
// `lFileError` describe that call. `Eof` and `Tell` leave them as they were. Both system disk-full
// codes become 256, which `ErrString` names itself.
unsigned long FileObject::UpdateErr() {
  dwFileError = rt::FError();
  if (dwFileError == ERROR_DISK_FULL || dwFileError == ERROR_HANDLE_DISK_FULL)
    dwFileError = kDiskFull;
  lFileError = dwFileError != 0;
  return dwFileError;
}

unsigned long FileObject::Close() {
  rt::FClose(hFile);
  return UpdateErr();
}

unsigned long FileObject::Commit() {
  rt::FCommit(hFile);
  return UpdateErr();
}

bool FileObject::Eof() const { return rt::FEof(hFile); }

// Codes 256 and 257 have texts of their own here; every other code, 0 included, gets the run
// time's DOS error text.
std::string FileObject::ErrString() const {
  switch (dwFileError) {
    case kDiskFull:
      return "Disk Full";
    case 257:
      return "EOF was already reached when a read was tried";
    default:
      return rt::DosErrString(dwFileError);
  }
}

std::string FileObject::Gets(size_t maxLength) {
  std::string line = rt::FGetS(hFile, maxLength);
  UpdateErr();
  return line;
}

int64_t FileObject::GoBottom() { return Seek(0, rt::FS_END); }
int64_t FileObject::GoTop() { return Seek(0, rt::FS_SET); }

// A handle of 0 (never opened) or `F_ERROR` counts as 0 lines. Because it rewinds and reads every
// line, the position ends at the end of the file, or where a read failed. A caller that needs a
// position must seek afterwards, as the log writer does with `GoBottom`.
int64_t FileObject::LineCount() {
  if (hFile == 0 || hFile == rt::F_ERROR) return 0;
  GoTop();
  int64_t count = 0;
  std::string line;
  // A read failure ends the count as the end of the file does, so a handle that cannot be
  // read never keeps this loop going.
  while (rt::FReadLine(hFile, line)) ++count;
  UpdateErr();
  return count;
}

rt::FHandle FileObject::Open(int mode) {
  hFile = rt::FOpen(FullPath(), mode);
  UpdateErr();
  return hFile;
}

size_t FileObject::Puts(std::string_view text) {
  size_t n = rt::FPutS(hFile, text);
  UpdateErr();
  return n;
}

// Reads into the buffer's existing storage and never grows it. For example, a 10-byte buffer with
// a count of 50 takes at most 10 bytes. The return is the byte count from the run time; the buffer
// keeps its size.
size_t FileObject::Read(std::string& buffer, std::optional<size_t> count) {
  size_t n =
      rt::FRead(hFile, buffer.data(), std::min(count.value_or(buffer.size()), buffer.size()));
  UpdateErr();
  return n;
}

std::string FileObject::ReadStr(size_t count) {
  std::string s = rt::FReadStr(hFile, count);
  UpdateErr();
  return s;
}

size_t FileObject::ReadText(std::string& buffer, size_t count) { return Read(buffer, count); }

// Unlike `Seek`, `GoTop` and `GoBottom`, this answers the object itself, not the new position.
FileObject& FileObject::Rewind() {
  rt::FSeek(hFile, 0, rt::FS_SET);
  UpdateErr();
  return *this;
}

int64_t FileObject::Seek(int64_t offset, int origin) {
  int64_t p = rt::FSeek(hFile, offset, origin);
  UpdateErr();
  return p;
}

int64_t FileObject::Tell() const { return rt::FTell(hFile); }

size_t FileObject::Write(std::string_view data, std::optional<size_t> count) {
  size_t n = rt::FWrite(hFile, Part(data, count));
  UpdateErr();
  return n;
}

size_t FileObject::WriteLine(std::string_view data, std::optional<size_t> count) {
  return Puts(Part(data, count));
}

size_t FileObject::WriteText(std::string_view data, std::optional<size_t> count) {
  return Write(data, count);
}

rt::FHandle FileObject::Create(uint32_t attributes) {
  hFile = rt::FCreate(FullPath(), attributes);
  UpdateErr();
  return hFile;
}

// The line break goes before the text, not after it. For example, "abc" writes the 5 bytes CR LF
// "abc", and the count returned includes the two break bytes.
size_t FileObject::WriteStr(std::string_view text) {
  std::string s = "\r\n";
  s.append(text);
  return Write(s);
}
