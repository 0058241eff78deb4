#include "sync_copy.h"

#include <windows.h>

#include <algorithm>
#include <atomic>

#include "sync_fs.h"

namespace mirvalt {

namespace {

using rt::seams::FileOp;

bool Missing(unsigned long e) { return e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND; }

int64_t Ticks(const FILETIME& t) {
  return static_cast<int64_t>((static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime);
}

struct PathState {
  bool exists = false;
  bool folder = false;
  int64_t lastWrite = 0;
  unsigned long error = 0;
};

// Entry information of a path, as it is now. The fault seam counts it as a listing.
PathState Look(const std::wstring& path) {
  PathState s;
  if ((s.error = Fault(FileOp::List, path)) != 0) return s;
  WIN32_FILE_ATTRIBUTE_DATA d;
  if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &d)) {
    s.error = GetLastError();
    return s;
  }
  s.exists = true;
  s.folder = (d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  s.lastWrite = Ticks(d.ftLastWriteTime);
  return s;
}

struct OpenInfo {
  uint32_t attributes = 0;
  int64_t lastWrite = 0;
  int64_t size = 0;
};

// Two narrow queries: the all-in-one one also asks for the name, a round trip to the Wine
// server on every file.
bool Query(HANDLE h, OpenInfo& out) {
  FILE_BASIC_INFO b;
  FILE_STANDARD_INFO s;
  if (!GetFileInformationByHandleEx(h, FileBasicInfo, &b, sizeof b)) return false;
  if (!GetFileInformationByHandleEx(h, FileStandardInfo, &s, sizeof s)) return false;
  out.attributes = b.FileAttributes;
  out.lastWrite = b.LastWriteTime.QuadPart;
  out.size = s.EndOfFile.QuadPart;
  return true;
}

// The attribute bits a copy carries over from its source.
DWORD CopiedAttributes(uint32_t a) {
  DWORD keep = a & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                    FILE_ATTRIBUTE_ARCHIVE);
  return keep ? keep : FILE_ATTRIBUTE_NORMAL;
}

class Handle {
 public:
  explicit Handle(HANDLE h) : h_(h) {}
  ~Handle() { Close(); }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  HANDLE get() const { return h_; }
  bool valid() const { return h_ != INVALID_HANDLE_VALUE; }
  void Close() {
    if (valid()) CloseHandle(h_);
    h_ = INVALID_HANDLE_VALUE;
  }

 private:
  HANDLE h_;
};

std::wstring Hex(unsigned long v) {
  static const wchar_t digits[] = L"0123456789abcdef";
  std::wstring s;
  do {
    s.insert(s.begin(), digits[v & 15]);
    v >>= 4;
  } while (v);
  return s;
}

// The temporary file of one copy. Unless it was put in place, it is removed at the end,
// whichever way the copy ended.
class TempFile {
 public:
  ~TempFile() { Discard(); }

  unsigned long Create(const std::wstring& dir) {
    static std::atomic<unsigned long> counter{0};
    for (int attempt = 0; attempt < 16; ++attempt) {
      std::wstring p =
          JoinPath(dir, L"~mv" + Hex(GetCurrentProcessId()) + L"-" + Hex(++counter) + L".tmp");
      // Hidden, so that a scan never lists it, not even when it is left behind by a crash.
      unsigned long e = Fault(FileOp::Create, p);
      HANDLE h = e ? INVALID_HANDLE_VALUE
                   : CreateFileW(p.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                 FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
      if (h != INVALID_HANDLE_VALUE) {
        h_ = h;
        path_ = std::move(p);
        return 0;
      }
      if (!e) e = GetLastError();
      if (e != ERROR_FILE_EXISTS && e != ERROR_ALREADY_EXISTS) return e;
    }
    return ERROR_FILE_EXISTS;
  }

  HANDLE handle() const { return h_; }
  const std::wstring& path() const { return path_; }
  void MarkReadOnly() { readOnly_ = true; }
  void MarkPlaced() { placed_ = true; }

  unsigned long Close() {
    unsigned long e = Fault(FileOp::Close, path_);
    if (e) return e;  // the handle stays open and is closed when the file is discarded
    HANDLE h = h_;
    h_ = INVALID_HANDLE_VALUE;
    return CloseHandle(h) ? 0 : GetLastError();
  }

 private:
  void Discard() {
    if (h_ != INVALID_HANDLE_VALUE) CloseHandle(h_);
    h_ = INVALID_HANDLE_VALUE;
    if (path_.empty() || placed_) return;
    if (readOnly_ && !Fault(FileOp::SetAttributes, path_))
      SetFileAttributesW(path_.c_str(), FILE_ATTRIBUTE_NORMAL);
    if (!Fault(FileOp::Delete, path_)) DeleteFileW(path_.c_str());
  }

  HANDLE h_ = INVALID_HANDLE_VALUE;
  std::wstring path_;
  bool readOnly_ = false;
  bool placed_ = false;
};

CopyResult Result(FileOutcome o, unsigned long e = 0) { return CopyResult{o, e}; }

}  // namespace

CopyResult CopyOne(const CopyJob& job, std::vector<char>& buffer, CopyListener& listener) {
  bool replace = job.replace;
  PathState before;
  if (replace) {
    // Nothing is replaced without comparing it as it is now.
    before = Look(job.target);
    if (!before.exists) {
      if (!Missing(before.error)) return Result(FileOutcome::Failed, before.error);
      replace = false;  // gone since the scan: a new copy
    } else if (before.folder) {
      return Result(FileOutcome::Skipped);
    } else if (!Older(before.lastWrite, job.sourceWrite)) {
      return Result(FileOutcome::UpToDate);
    }
  }

  unsigned long opened = Fault(FileOp::Open, job.source);
  Handle source(opened ? INVALID_HANDLE_VALUE
                       : CreateFileW(job.source.c_str(), GENERIC_READ,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                     FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!source.valid()) return Result(FileOutcome::NotOpened, opened ? opened : GetLastError());
  OpenInfo at;
  if (!Query(source.get(), at)) return Result(FileOutcome::NotOpened, GetLastError());
  if (at.attributes & FILE_ATTRIBUTE_DIRECTORY) return Result(FileOutcome::Skipped);
  if (replace && !Older(before.lastWrite, at.lastWrite)) return Result(FileOutcome::UpToDate);

  TempFile temp;
  if (unsigned long e = temp.Create(job.targetDir)) return Result(FileOutcome::Failed, e);
  listener.Started(at.size);

  // Every read and write is checked; a read error is not taken for the end of the file.
  int64_t done = 0;
  while (done < at.size) {
    DWORD want =
        static_cast<DWORD>(std::min<int64_t>(static_cast<int64_t>(buffer.size()), at.size - done));
    DWORD got = 0;
    unsigned long e = Fault(FileOp::Read, job.source, done, want);
    if (e || !ReadFile(source.get(), buffer.data(), want, &got, nullptr))
      return Result(FileOutcome::Failed, e ? e : GetLastError());
    if (got == 0) return Result(FileOutcome::Failed, ERROR_HANDLE_EOF);  // it became shorter
    DWORD put = 0;
    e = Fault(FileOp::Write, temp.path(), done, got);
    if (e || !WriteFile(temp.handle(), buffer.data(), got, &put, nullptr))
      return Result(FileOutcome::Failed, e ? e : GetLastError());
    if (put != got) return Result(FileOutcome::Failed, ERROR_DISK_FULL);
    done += got;
    listener.Copied(done);
  }
  if (done != at.size) return Result(FileOutcome::Failed, ERROR_HANDLE_EOF);

  // A source that changed while it was read gives no copy; the next run takes it again.
  OpenInfo after;
  if (!Query(source.get(), after)) return Result(FileOutcome::Failed, GetLastError());
  if (after.lastWrite != at.lastWrite || after.size != at.size)
    return Result(FileOutcome::Failed, ERROR_SHARING_VIOLATION);

  // The copy carries its source's last-write time and attribute bits.
  FILE_BASIC_INFO basic{};
  basic.LastWriteTime.QuadPart = at.lastWrite;
  basic.FileAttributes = CopiedAttributes(at.attributes);
  unsigned long e = Fault(FileOp::SetTime, temp.path());
  if (!e) e = Fault(FileOp::SetAttributes, temp.path());
  if (e || !SetFileInformationByHandle(temp.handle(), FileBasicInfo, &basic, sizeof basic))
    return Result(FileOutcome::Failed, e ? e : GetLastError());
  if (basic.FileAttributes & FILE_ATTRIBUTE_READONLY) temp.MarkReadOnly();
  if ((e = temp.Close()) != 0) return Result(FileOutcome::Failed, e);
  source.Close();

  // Into place in one step: the destination is either the old copy or the complete new one.
  DWORD flags = MOVEFILE_WRITE_THROUGH | (replace ? MOVEFILE_REPLACE_EXISTING : 0);
  e = Fault(replace ? FileOp::Replace : FileOp::Rename, job.target);
  if (!e && MoveFileExW(temp.path().c_str(), job.target.c_str(), flags)) {
    temp.MarkPlaced();
    return Result(replace ? FileOutcome::Replaced : FileOutcome::Copied);
  }
  if (!e) e = GetLastError();
  if (!replace && (e == ERROR_ALREADY_EXISTS || e == ERROR_FILE_EXISTS)) {
    // A copy appeared there since the scan: it is compared like any other.
    PathState now = Look(job.target);
    if (!now.exists) return Result(FileOutcome::Failed, now.error ? now.error : e);
    if (now.folder) return Result(FileOutcome::Skipped);
    if (!Older(now.lastWrite, at.lastWrite)) return Result(FileOutcome::UpToDate);
    e = Fault(FileOp::Replace, job.target);
    if (!e && MoveFileExW(temp.path().c_str(), job.target.c_str(),
                          MOVEFILE_WRITE_THROUGH | MOVEFILE_REPLACE_EXISTING)) {
      temp.MarkPlaced();
      return Result(FileOutcome::Replaced);
    }
    if (!e) e = GetLastError();
  }
  return Result(FileOutcome::Failed, e);
}

}  // namespace mirvalt
