// Low-level file functions over the W functions of Windows, with the run time's own handle
// table and a read buffer per handle for line reads.
#include "rt/files.h"

#include <windows.h>

#include <algorithm>
#include <climits>
#include <map>
#include <memory>

#include "file_error.h"
#include "rt/codepage.h"
#include "rt/handles.h"
#include "rt/seams.h"
#include "rt/threads.h"

namespace rt {
namespace {
// The last file error of this thread: most functions here set it, to 0 on success, and FError
// answers it.
thread_local unsigned long tError = 0;
}  // namespace

void detail::SetFileError(unsigned long e) { tError = e; }

namespace {

void SetError(unsigned long e) { tError = e; }
// Sets the error and answers false, so a failure can be returned in one line.
bool Fail(unsigned long e) {
  tError = e;
  return false;
}

struct OpenFile {
  HANDLE h = INVALID_HANDLE_VALUE;
  std::string path;
  // Bytes read ahead by line reads: buf[pos..] is not yet consumed. The Windows position is
  // at the end of buf, so the file position is that minus the unconsumed bytes.
  std::string buf;
  size_t pos = 0;
  size_t Pending() const { return buf.size() - pos; }
};

class Table {
 public:
  // With next_ at 5 and handle 5 still open, the new file gets 6; INT_MAX itself is never handed
  // out.
  FHandle Add(std::shared_ptr<OpenFile> f) {
    SlimLock::Guard g(m_);
    // Numbers rise; after the largest one they start again at 1, skipping open ones.
    for (;;) {
      if (next_ == INT_MAX) next_ = 1;
      FHandle n = next_++;
      if (!files_.count(n)) {
        files_[n] = std::move(f);
        return n;
      }
    }
  }
  // Answers a shared pointer, so the OpenFile stays alive for this caller even if another thread
  // closes the handle meanwhile.
  std::shared_ptr<OpenFile> Get(FHandle n) {
    SlimLock::Guard g(m_);
    auto it = files_.find(n);
    return it == files_.end() ? nullptr : it->second;
  }
  void Remove(FHandle n) {
    SlimLock::Guard g(m_);
    files_.erase(n);
  }

 private:
  SlimLock m_;
  std::map<FHandle, std::shared_ptr<OpenFile>> files_;
  FHandle next_ = 1;
};

Table& Files() {
  static Table t;
  return t;
}

// An unknown handle sets ERROR_INVALID_HANDLE and answers null.
std::shared_ptr<OpenFile> Lookup(FHandle h) {
  auto f = Files().Get(h);
  if (!f) SetError(ERROR_INVALID_HANDLE);
  return f;
}

// Gives back the read-ahead bytes, so that the Windows position is the file position.
bool DropBuffer(OpenFile& f) {
  // Suppose a line read fetched 65,536 bytes and 100 were consumed: the Windows position moves
  // back 65,436 bytes to the file position. This must run before any write, seek or resize that
  // relies on the Windows position.
  size_t pending = f.Pending();
  f.buf.clear();
  f.pos = 0;
  if (pending == 0) return true;
  LARGE_INTEGER d;
  d.QuadPart = -static_cast<LONGLONG>(pending);
  if (!SetFilePointerEx(f.h, d, nullptr, FILE_CURRENT)) return Fail(GetLastError());
  return true;
}

// Answers -1 when the position cannot be read.
int64_t OsPosition(HANDLE h) {
  LARGE_INTEGER zero{}, p{};
  if (!SetFilePointerEx(h, zero, &p, FILE_CURRENT)) return -1;
  return p.QuadPart;
}

// A missing file or a directory answers false.
bool IsReadOnlyFile(const std::wstring& w) {
  DWORD a = GetFileAttributesW(w.c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_READONLY) &&
         !(a & FILE_ATTRIBUTE_DIRECTORY);
}

// Reads into buffer from the Windows position; answers FALSE on a read failure.
bool OsRead(OpenFile& f, char* out, size_t count, size_t* got) {
  *got = 0;
  // Reads in pieces of at most 1 GiB, since ReadFile takes a DWORD count. seams::FileFault is
  // asked before each piece with its position, and a short read ends the loop at the end of the
  // file.
  while (*got < count) {
    int64_t at = OsPosition(f.h);
    DWORD want = static_cast<DWORD>(std::min<size_t>(count - *got, 1u << 30));
    if (unsigned long e =
            seams::FileFault(seams::FileOp::Read, f.path, at < 0 ? 0 : uint64_t(at), want))
      return Fail(e);
    DWORD n = 0;
    if (!ReadFile(f.h, out + *got, want, &n, nullptr)) return Fail(GetLastError());
    *got += n;
    if (n < want) break;  // the end of the file
  }
  return true;
}

FHandle OpenWith(std::string_view path, DWORD access, DWORD share, DWORD disposition,
                 DWORD attributes) {
  auto f = std::make_shared<OpenFile>();
  f->path = std::string(path);
  f->h =
      CreateFileW(ToWide(path).c_str(), access, share, nullptr, disposition, attributes, nullptr);
  if (f->h == INVALID_HANDLE_VALUE) {
    SetError(GetLastError());
    return F_ERROR;
  }
  SetError(0);
  return Files().Add(std::move(f));
}

}  // namespace

FHandle FOpen(std::string_view path, int mode) {
  if (unsigned long e = seams::FileFault(seams::FileOp::Open, path)) {
    SetError(e);
    return F_ERROR;
  }
  DWORD access;
  // The low two bits choose the access; any value other than write or read-write opens for
  // reading.
  switch (mode & 3) {
    case FO_WRITE:
      access = GENERIC_WRITE;
      break;
    case FO_READWRITE:
      access = GENERIC_READ | GENERIC_WRITE;
      break;
    default:
      access = GENERIC_READ;
      break;
  }
  DWORD share;
  // The bits under 0x70 choose the sharing; any other value, none included, shares both reading
  // and writing.
  switch (mode & 0x70) {
    case FO_EXCLUSIVE:
      share = 0;
      break;
    case FO_DENYWRITE:
      share = FILE_SHARE_READ;
      break;
    case FO_DENYREAD:
      share = FILE_SHARE_WRITE;
      break;
    default:
      share = FILE_SHARE_READ | FILE_SHARE_WRITE;
      break;
  }
  std::wstring w = ToWide(path);
  // Opening a read-only file for writing fails with ERROR_ACCESS_DENIED before the system is
  // asked.
  if ((access & GENERIC_WRITE) && IsReadOnlyFile(w)) {
    SetError(ERROR_ACCESS_DENIED);
    return F_ERROR;
  }
  return OpenWith(path, access, share, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL);
}

FHandle FCreate(std::string_view path, uint32_t attributes) {
  if (unsigned long e = seams::FileFault(seams::FileOp::Create, path)) {
    SetError(e);
    return F_ERROR;
  }
  if (IsReadOnlyFile(ToWide(path))) {
    SetError(ERROR_ACCESS_DENIED);
    return F_ERROR;
  }
  // Only these four attribute bits pass, and none of them means a normal file; CREATE_ALWAYS
  // empties an existing file.
  DWORD a = attributes & (FC_READONLY | FC_HIDDEN | FC_SYSTEM | FC_ARCHIVE);
  return OpenWith(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  CREATE_ALWAYS, a ? a : FILE_ATTRIBUTE_NORMAL);
}

bool FClose(FHandle h) {
  auto f = Lookup(h);
  if (!f) return false;
  if (unsigned long e = seams::FileFault(seams::FileOp::Close, f->path)) return Fail(e);
  // The number is removed before CloseHandle, so it is gone even when closing fails.
  Files().Remove(h);
  if (!CloseHandle(f->h)) return Fail(GetLastError());
  SetError(0);
  return true;
}

bool FCommit(FHandle h) {
  auto f = Lookup(h);
  if (!f) return false;
  if (unsigned long e = seams::FileFault(seams::FileOp::Flush, f->path)) return Fail(e);
  if (!FlushFileBuffers(f->h)) return Fail(GetLastError());
  SetError(0);
  return true;
}

size_t FRead(FHandle h, void* buffer, size_t count) {
  auto f = Lookup(h);
  if (!f) return 0;
  SetError(0);
  char* out = static_cast<char*>(buffer);
  // Read-ahead bytes from line reads come first: with 10 pending and a count of 25, 10 come from
  // buf and 15 from the file. A read failure is left in the error and shortens the count.
  size_t done = std::min(count, f->Pending());
  std::copy_n(f->buf.data() + f->pos, done, out);
  f->pos += done;
  if (f->Pending() == 0) {
    f->buf.clear();
    f->pos = 0;
  }
  size_t got = 0;
  if (done < count) OsRead(*f, out + done, count - done, &got);
  return done + got;
}

std::string FReadStr(FHandle h, size_t count) {
  std::string s(count, '\0');
  s.resize(FRead(h, s.data(), count));
  return s;
}

size_t FWrite(FHandle h, const void* data, size_t count) {
  auto f = Lookup(h);
  if (!f) return 0;
  // Writing needs the Windows position to equal the file position, so read-ahead bytes are given
  // back first. A partial write answers the bytes written, with the error set.
  if (!DropBuffer(*f)) return 0;
  const char* in = static_cast<const char*>(data);
  size_t done = 0;
  while (done < count) {
    int64_t at = OsPosition(f->h);
    DWORD want = static_cast<DWORD>(std::min<size_t>(count - done, 1u << 30));
    if (unsigned long e =
            seams::FileFault(seams::FileOp::Write, f->path, at < 0 ? 0 : uint64_t(at), want)) {
      SetError(e);
      return done;
    }
    DWORD n = 0;
    if (!WriteFile(f->h, in + done, want, &n, nullptr)) {
      SetError(GetLastError());
      return done + n;
    }
    done += n;
    if (n < want) {  // a short write without an error: the disk is full
      SetError(ERROR_DISK_FULL);
      return done;
    }
  }
  SetError(0);
  return done;
}

size_t FWrite(FHandle h, std::string_view data) { return FWrite(h, data.data(), data.size()); }

int64_t FSeek(FHandle h, int64_t offset, int origin) {
  auto f = Lookup(h);
  if (!f) return -1;
  if (!DropBuffer(*f)) return -1;
  LARGE_INTEGER base{};
  // FS_RELATIVE counts from the file position, since the buffer has just been dropped; FS_END
  // counts from the size, and any other origin from the start.
  if (origin == FS_RELATIVE) {
    base.QuadPart = OsPosition(f->h);
  } else if (origin == FS_END) {
    if (!GetFileSizeEx(f->h, &base)) {
      SetError(GetLastError());
      return -1;
    }
  }
  // A failed OsPosition leaves -1 here.
  if (base.QuadPart < 0) {
    SetError(GetLastError());
    return -1;
  }
  // Seeking before the start fails with ERROR_NEGATIVE_SEEK; seeking past the end is allowed.
  int64_t target = base.QuadPart + offset;
  if (target < 0) {
    SetError(ERROR_NEGATIVE_SEEK);
    return -1;
  }
  LARGE_INTEGER to, now;
  to.QuadPart = target;
  if (!SetFilePointerEx(f->h, to, &now, FILE_BEGIN)) {
    SetError(GetLastError());
    return -1;
  }
  SetError(0);
  return now.QuadPart;
}

int64_t FTell(FHandle h) {
  // Answers the Windows position less any read-ahead bytes, and leaves the file error as it is.
  auto f = Files().Get(h);
  if (!f) return -1;
  int64_t p = OsPosition(f->h);
  return p < 0 ? -1 : p - static_cast<int64_t>(f->Pending());
}

bool FEof(FHandle h) {
  auto f = Files().Get(h);
  if (!f) return true;
  LARGE_INTEGER size;
  // Any failure to learn the size or the position counts as the end.
  if (!GetFileSizeEx(f->h, &size)) return true;
  int64_t p = OsPosition(f->h);
  return p < 0 || p - static_cast<int64_t>(f->Pending()) >= size.QuadPart;
}

bool FSetSize(FHandle h, uint64_t size) {
  auto f = Lookup(h);
  if (!f) return false;
  // The position is kept across the resize and then clamped to the new size: at 500 and cut to
  // 200, it ends at 200.
  int64_t at = FTell(h);
  if (!DropBuffer(*f)) return false;
  if (unsigned long e = seams::FileFault(seams::FileOp::Write, f->path, size, 0)) return Fail(e);
  LARGE_INTEGER to;
  to.QuadPart = static_cast<LONGLONG>(size);
  if (!SetFilePointerEx(f->h, to, nullptr, FILE_BEGIN) || !SetEndOfFile(f->h))
    return Fail(GetLastError());
  to.QuadPart = std::min<int64_t>(at < 0 ? 0 : at, static_cast<int64_t>(size));
  SetFilePointerEx(f->h, to, nullptr, FILE_BEGIN);
  SetError(0);
  return true;
}

bool FReadLine(FHandle h, std::string& line, size_t maxLength) {
  line.clear();
  auto f = Lookup(h);
  if (!f) return false;
  constexpr size_t kChunk = 64 * 1024;
  size_t scanned = 0;  // bytes after pos known to hold no LF
  for (;;) {
    size_t avail = f->Pending();
    // A line of maxLength bytes may still be followed by its CR LF.
    size_t limit = maxLength ? std::min(avail, maxLength + 2) : avail;
    const char* start = f->buf.data() + f->pos;
    // Only bytes that no earlier pass has searched are searched, up to limit.
    const void* lf = scanned < limit ? memchr(start + scanned, '\n', limit - scanned) : nullptr;
    if (lf) {
      size_t n = static_cast<const char*>(lf) - start;
      // A CR just before the LF is dropped along with it.
      size_t len = n > 0 && start[n - 1] == '\r' ? n - 1 : n;
      // A line longer than maxLength falls through to the piece below: with maxLength 5,
      // "abcdef\n" gives "abcde" now and "f" on the next call.
      if (!maxLength || len <= maxLength) {
        line.assign(start, len);
        f->pos += n + 1;
        SetError(0);
        return true;
      }
    }
    // More than maxLength + 1 bytes with no usable LF means the line cannot fit.
    if (maxLength && avail > maxLength + 1) {
      // The line is longer than asked for: a piece of maxLength bytes.
      line.assign(start, maxLength);
      f->pos += maxLength;
      SetError(0);
      return true;
    }
    // Everything buffered has now been searched, so the next pass starts after it.
    scanned = avail;
    // Need more bytes: keep the unconsumed ones at the front and read a chunk after them.
    if (f->pos > 0) {
      f->buf.erase(0, f->pos);
      f->pos = 0;
    }
    size_t old = f->buf.size();
    f->buf.resize(old + kChunk);
    size_t got = 0;
    bool ok = OsRead(*f, f->buf.data() + old, kChunk, &got);
    f->buf.resize(old + got);
    if (!ok) return false;  // nothing consumed: the position stays at the line's start
    if (got == 0) {
      SetError(0);
      // The end of the file with nothing buffered answers false with error 0, so a caller can tell
      // it from a read failure by FError.
      if (f->buf.empty()) return false;  // the end of the file
      // The last line has no line end.
      size_t n = maxLength ? std::min(maxLength, f->buf.size()) : f->buf.size();
      // The final piece is capped at maxLength, and the rest stays for the next call.
      line.assign(f->buf, 0, n);
      f->pos = n;
      if (f->Pending() == 0) {
        f->buf.clear();
        f->pos = 0;
      }
      return true;
    }
  }
}

// An empty line and the end of the file both give an empty string here; only FReadLine tells them
// apart.
std::string FGetS(FHandle h, size_t maxLength) {
  std::string line;
  FReadLine(h, line, maxLength);
  return line;
}

// Appends CR LF, and the answer counts those two bytes too.
size_t FPutS(FHandle h, std::string_view text) {
  std::string s;
  s.reserve(text.size() + 2);
  s.append(text);
  s.append("\r\n");
  return FWrite(h, s);
}

// writeTime is a FILETIME value, split into its two halves; only the last-write time changes.
bool FSetTime(FHandle h, uint64_t writeTime) {
  auto f = Lookup(h);
  if (!f) return false;
  if (unsigned long e = seams::FileFault(seams::FileOp::SetTime, f->path)) return Fail(e);
  FILETIME ft;
  ft.dwLowDateTime = static_cast<DWORD>(writeTime);
  ft.dwHighDateTime = static_cast<DWORD>(writeTime >> 32);
  if (!SetFileTime(f->h, nullptr, nullptr, &ft)) return Fail(GetLastError());
  SetError(0);
  return true;
}

unsigned long FError() { return tError; }

std::string DosErrString(unsigned long code) {
  wchar_t* text = nullptr;
  DWORD flags =
      FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_ALLOCATE_BUFFER;
  // US English text is tried first; without it, language 0 lets the system choose.
  DWORD n = FormatMessageW(flags, nullptr, code, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US),
                           reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  if (n == 0)
    n = FormatMessageW(flags, nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring w = n ? std::wstring(text, n) : std::wstring();
  if (text) LocalFree(text);
  while (!w.empty() && (w.back() == L'\r' || w.back() == L'\n' || w.back() == L' ')) w.pop_back();
  // Trailing line breaks and spaces are trimmed; with no message in either language, the answer is
  // "Error " followed by the code.
  if (w.empty()) return "Error " + std::to_string(code);
  return FromWide(w);
}

bool FErase(std::string_view path) {
  if (unsigned long e = seams::FileFault(seams::FileOp::Delete, path)) return Fail(e);
  if (!DeleteFileW(ToWide(path).c_str())) return Fail(GetLastError());
  SetError(0);
  return true;
}

bool FRename(std::string_view from, std::string_view to) {
  if (unsigned long e = seams::FileFault(seams::FileOp::Rename, from)) return Fail(e);
  // With flags 0, an existing target makes the rename fail.
  if (!MoveFileExW(ToWide(from).c_str(), ToWide(to).c_str(), 0)) return Fail(GetLastError());
  SetError(0);
  return true;
}

bool FReplace(std::string_view from, std::string_view to) {
  // The fault check and the read-only test apply to the target, which this replaces;
  // MOVEFILE_WRITE_THROUGH returns only after the move is on disk.
  if (unsigned long e = seams::FileFault(seams::FileOp::Replace, to)) return Fail(e);
  std::wstring wto = ToWide(to);
  if (IsReadOnlyFile(wto)) return Fail(ERROR_ACCESS_DENIED);
  if (!MoveFileExW(ToWide(from).c_str(), wto.c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return Fail(GetLastError());
  SetError(0);
  return true;
}

// Answers the error code itself, 0 when the folder was made.
unsigned long DirMake(std::string_view path) {
  unsigned long e = seams::FileFault(seams::FileOp::MakeDir, path);
  if (!e && !CreateDirectoryW(ToWide(path).c_str(), nullptr)) e = GetLastError();
  SetError(e);
  return e;
}

// Changes nothing: answers whether the letter names a present drive whose root can be read.
bool DiskChange(std::string_view drive) {
  if (drive.empty()) return false;
  char letter = drive[0];
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
  if (letter < 'A' || letter > 'Z') return false;
  if (!(GetLogicalDrives() & (1u << (letter - 'A')))) return false;
  wchar_t root[4] = {static_cast<wchar_t>(letter), L':', L'\\', 0};
  // A drive whose root cannot be reached (no medium) could not be made current either.
  return GetDriveTypeW(root) > DRIVE_NO_ROOT_DIR &&
         GetFileAttributesW(root) != INVALID_FILE_ATTRIBUTES;
}

bool SetFAttr(std::string_view path, uint32_t attributes) {
  if (unsigned long e = seams::FileFault(seams::FileOp::SetAttributes, path)) return Fail(e);
  DWORD a = attributes & (FC_READONLY | FC_HIDDEN | FC_SYSTEM | FC_ARCHIVE);
  if (!SetFileAttributesW(ToWide(path).c_str(), a ? a : FILE_ATTRIBUTE_NORMAL))
    return Fail(GetLastError());
  SetError(0);
  return true;
}

bool SetFileWriteTime(std::string_view path, uint64_t writeTime) {
  if (unsigned long e = seams::FileFault(seams::FileOp::SetTime, path)) return Fail(e);
  // Opens with write-attribute access only and full sharing, so a file that another process has
  // open can still be stamped; FILE_FLAG_BACKUP_SEMANTICS lets the path be a folder.
  ScopedHandle h(CreateFileW(ToWide(path).c_str(), FILE_WRITE_ATTRIBUTES,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                             OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!h.Valid()) return Fail(GetLastError());
  FILETIME ft;
  ft.dwLowDateTime = static_cast<DWORD>(writeTime);
  ft.dwHighDateTime = static_cast<DWORD>(writeTime >> 32);
  if (!SetFileTime(h.Get(), nullptr, nullptr, &ft)) return Fail(GetLastError());
  SetError(0);
  return true;
}

namespace {
// An empty gWorkDir means that none was set, and WorkDir then answers the program's folder.
SlimLock gWorkDirLock;
std::string gWorkDir;
}  // namespace

std::wstring ProgramFolder() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    // A result that fills the buffer may be cut short, so the buffer doubles and the call repeats.
    DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n < path.size()) {
      path.resize(n);
      break;
    }
    path.resize(path.size() * 2);
  }
  // The folder keeps its trailing separator.
  return path.substr(0, path.find_last_of(L"\\/") + 1);
}

std::string WorkDir() {
  {
    SlimLock::SharedGuard g(gWorkDirLock);
    if (!gWorkDir.empty()) return gWorkDir;
  }
  return FromWide(ProgramFolder());
}

std::string SetWorkDir(std::string path) {
  // A backslash is added unless one is already there; an empty path clears the setting, so WorkDir
  // falls back to the program's folder.
  if (!path.empty() && path.back() != '\\') path += '\\';
  // Read before the exclusive lock is taken, since WorkDir takes the shared lock itself.
  std::string old = WorkDir();
  SlimLock::Guard g(gWorkDirLock);
  gWorkDir = std::move(path);
  return old;
}

FileSpec::FileSpec(std::string path) : path_(std::move(path)) {}
FileSpec::~FileSpec() = default;
// Wildcards are allowed, and a folder never counts as found.
bool FileSpec::Find() const { return File(path_); }

}  // namespace rt
