#include "sync_copy.h"

#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "rt/handles.h"
#include "rt/held_file.h"
#include "rt/temp_files.h"
#include "sync_fs.h"
#include "sync_newest.h"

namespace mirvalt {

namespace {

using rt::seams::FileOp;

constexpr int64_t kSecond = 10000000;  // in last-write ticks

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
  if ((s.error = FileFault(FileOp::List, path)) != 0) return s;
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

// The temporary file of one copy. Unless it was put in place, it is removed at the end,
// whichever way the copy ended.
class TempFile {
 public:
  ~TempFile() { Discard(); }

  // Hidden, so that a scan never lists it, not even when it is left behind by a crash.
  unsigned long Create(const std::wstring& dir) {
    return rt::CreateTempFile(rt::TempKind::Copy, dir, GENERIC_WRITE | DELETE,
                              FILE_FLAG_SEQUENTIAL_SCAN, &h_, &path_);
  }

  HANDLE handle() const { return h_.Get(); }
  const std::wstring& path() const { return path_; }
  void MarkReadOnly() { readOnly_ = true; }
  void MarkPlaced() { placed_ = true; }

  // Gives the open file its final name, where nothing may be yet: one request, where a rename
  // by name opens the file again. From then on, discarding the file removes it there.
  unsigned long RenameTo(const std::wstring& to) {
    const size_t bytes = to.size() * sizeof(wchar_t);
    std::vector<char> buf(offsetof(FILE_RENAME_INFO, FileName) + bytes + sizeof(wchar_t));
    auto* r = reinterpret_cast<FILE_RENAME_INFO*>(buf.data());
    r->ReplaceIfExists = FALSE;
    r->RootDirectory = nullptr;
    r->FileNameLength = static_cast<DWORD>(bytes);
    std::memcpy(r->FileName, to.c_str(), bytes + sizeof(wchar_t));
    if (!SetFileInformationByHandle(h_.Get(), FileRenameInfo, r, static_cast<DWORD>(buf.size())))
      return GetLastError();
    path_ = to;
    return 0;
  }

  unsigned long Close() {
    unsigned long e = FileFault(FileOp::Close, path_);
    if (e) return e;  // the handle stays open and is closed when the file is discarded
    return CloseHandle(h_.Release()) ? 0 : GetLastError();
  }

 private:
  void Discard() {
    h_.Reset();
    if (path_.empty() || placed_) return;
    if (readOnly_ && !FileFault(FileOp::SetAttributes, path_))
      SetFileAttributesW(path_.c_str(), FILE_ATTRIBUTE_NORMAL);
    if (!FileFault(FileOp::Delete, path_)) DeleteFileW(path_.c_str());
  }

  rt::ScopedHandle h_;
  std::wstring path_;
  bool readOnly_ = false;
  bool placed_ = false;
};

CopyResult Result(FileOutcome o, unsigned long e = 0) { return CopyResult{o, e}; }

// The older copy that a copy is to replace, held from the comparison that allows the replace
// until just before the replace; a read-only bit is cleared for the replace alone.
class HeldTarget {
 public:
  enum class State { Held, Missing, Folder, Failed };
  explicit HeldTarget(const std::wstring& path) : path_(path) {}

  State Open() {
    if (unsigned long e = held_.Hold(path_, FILE_WRITE_ATTRIBUTES, FILE_FLAG_OPEN_REPARSE_POINT)) {
      // Why it cannot be held: gone, a folder, or in use or refused.
      PathState now = Look(path_);
      if (!now.exists && Missing(now.error)) return State::Missing;
      if (now.exists && now.folder) return State::Folder;
      return Fail(e);
    }
    if (!Query(held_.Get(), info_)) return Fail(GetLastError());
    if (info_.attributes & FILE_ATTRIBUTE_DIRECTORY) return State::Folder;
    return State::Held;
  }

  int64_t lastWrite() const { return info_.lastWrite; }
  unsigned long error() const { return error_; }

  // Whether it is as it was when it was opened; *now gets its last-write time.
  bool Unchanged(int64_t* now) {
    OpenInfo n;
    if (!Query(held_.Get(), n)) {
      *now = INT64_MAX;
      return false;
    }
    *now = n.lastWrite;
    return n.lastWrite == info_.lastWrite && n.size == info_.size;
  }

  // Replaces it by the complete copy in temp.
  unsigned long ReplaceBy(TempFile& temp) {
    const unsigned long e =
        rt::ReplaceHeld(held_, temp.path(), path_, rt::ReadOnlyTarget::Clear);
    if (!e) temp.MarkPlaced();
    return e;
  }

 private:
  State Fail(unsigned long e) {
    error_ = e;
    return State::Failed;
  }
  const std::wstring& path_;
  rt::HeldFile held_;
  OpenInfo info_;
  unsigned long error_ = 0;
};

// A copy just put in place by name takes its final time and bits. Should that fail, the
// copy is complete but still hidden and dated before its source: the next run replaces it.
unsigned long GiveFinal(const std::wstring& path, const FILE_BASIC_INFO& basic) {
  if (unsigned long e = FileFault(FileOp::SetAttributes, path)) return e;
  rt::ScopedHandle h(CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  if (!h.Valid()) return GetLastError();
  FILE_BASIC_INFO b = basic;
  if (!SetFileInformationByHandle(h.Get(), FileBasicInfo, &b, sizeof b)) return GetLastError();
  return 0;
}

}  // namespace

CopyResult CopyOne(const CopyJob& job, std::vector<char>& buffer, CopyListener& listener) {
  bool replace = job.replace;
  // Nothing is replaced without comparing it as it is now, and keeping it so until then.
  HeldTarget held(job.target);
  if (replace) {
    switch (held.Open()) {
      case HeldTarget::State::Held:
        if (!Older(held.lastWrite(), job.sourceWrite)) return Result(FileOutcome::UpToDate);
        break;
      case HeldTarget::State::Missing:
        replace = false;  // gone since the scan: a new copy
        break;
      case HeldTarget::State::Folder:
        return Result(FileOutcome::Skipped, ERROR_ALREADY_EXISTS);
      case HeldTarget::State::Failed:
        return Result(FileOutcome::Failed, held.error());
    }
  }

  // Other writers are kept out for the length of the copy, so the copy is one version of the
  // file: a source that another program has open for writing is not opened (this run says
  // why, a later one copies it), and nobody opens it for writing until the copy is done.
  unsigned long opened = FileFault(FileOp::Open, job.source);
  rt::ScopedHandle source(opened ? INVALID_HANDLE_VALUE
                                 : CreateFileW(job.source.c_str(), GENERIC_READ,
                                               FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                               OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!source.Valid()) return Result(FileOutcome::NotOpened, opened ? opened : GetLastError());
  OpenInfo at;
  if (!Query(source.Get(), at)) return Result(FileOutcome::NotOpened, GetLastError());
  if (at.attributes & FILE_ATTRIBUTE_DIRECTORY)
    return Result(FileOutcome::Skipped, ERROR_DIRECTORY);  // a folder in its place since the scan
  if (replace && !Older(held.lastWrite(), at.lastWrite)) return Result(FileOutcome::UpToDate);

  TempFile temp;
  if (unsigned long e = temp.Create(job.targetDir)) return Result(FileOutcome::Failed, e);
  listener.Started(at.size);

  // Every read and write is checked; a read error is not taken for the end of the file.
  int64_t done = 0;
  while (done < at.size) {
    DWORD want =
        static_cast<DWORD>(std::min<int64_t>(static_cast<int64_t>(buffer.size()), at.size - done));
    DWORD got = 0;
    unsigned long e = FileFault(FileOp::Read, job.source, done, want);
    if (e || !ReadFile(source.Get(), buffer.data(), want, &got, nullptr))
      return Result(FileOutcome::Failed, e ? e : GetLastError());
    if (got == 0) return Result(FileOutcome::Failed, ERROR_HANDLE_EOF);  // it became shorter
    DWORD put = 0;
    e = FileFault(FileOp::Write, temp.path(), done, got);
    if (e || !WriteFile(temp.handle(), buffer.data(), got, &put, nullptr))
      return Result(FileOutcome::Failed, e ? e : GetLastError());
    if (put != got) return Result(FileOutcome::Failed, ERROR_DISK_FULL);
    done += got;
    listener.Copied(done);
  }
  if (done != at.size) return Result(FileOutcome::Failed, ERROR_HANDLE_EOF);

  // A source that changed while it was read gives no copy; the next run takes it again.
  // (Sharing does not keep out every change: a new time alone, or a writer that does not go
  // through Windows.)
  OpenInfo after;
  if (!Query(source.Get(), after)) return Result(FileOutcome::Failed, GetLastError());
  if (after.lastWrite != at.lastWrite || after.size != at.size)
    return Result(FileOutcome::Failed, ERROR_SHARING_VIOLATION);
  // The older copy is compared once more: a change that sharing could not keep out wins.
  int64_t nowWrite = 0;
  if (replace && !held.Unchanged(&nowWrite)) {
    if (!Older(nowWrite, at.lastWrite)) return Result(FileOutcome::UpToDate);
    return Result(FileOutcome::Failed, ERROR_SHARING_VIOLATION);
  }

  // The copy carries its source's last-write time and attribute bits, given once it is in
  // place: until then it stays hidden, one of the marks by which a later run knows a copy
  // stopped half way for the engine's own. It is dated a second before its source meanwhile,
  // so a copy stopped between its placing and its final bits is older than its source, and
  // the next run replaces it by one that carries them.
  const DWORD bits = CopiedAttributes(at.attributes);
  FILE_BASIC_INFO basic{};
  basic.LastWriteTime.QuadPart = std::max<int64_t>(at.lastWrite - kSecond, 1);
  basic.FileAttributes = (bits & ~FILE_ATTRIBUTE_NORMAL) | FILE_ATTRIBUTE_HIDDEN;
  unsigned long e = FileFault(FileOp::SetTime, temp.path());
  if (!e) e = FileFault(FileOp::SetAttributes, temp.path());
  if (e || !SetFileInformationByHandle(temp.handle(), FileBasicInfo, &basic, sizeof basic))
    return Result(FileOutcome::Failed, e ? e : GetLastError());
  if (bits & FILE_ATTRIBUTE_READONLY) temp.MarkReadOnly();
  basic.LastWriteTime.QuadPart = at.lastWrite;
  basic.FileAttributes = bits;

  source.Reset();

  // Into place in one step: the destination is either the old copy or the complete new one.
  if (replace) {
    if ((e = temp.Close()) != 0) return Result(FileOutcome::Failed, e);
    e = held.ReplaceBy(temp);
    if (!e) e = GiveFinal(job.target, basic);
    return e ? Result(FileOutcome::Failed, e) : Result(FileOutcome::Replaced);
  }
  // A new copy is named while still open; it counts only when it also takes its bits and
  // closes cleanly, and is removed again when it does not.
  e = FileFault(FileOp::Rename, job.target);
  if (!e) e = temp.RenameTo(job.target);
  if (!e) {
    e = FileFault(FileOp::SetAttributes, job.target);
    if (!e && !SetFileInformationByHandle(temp.handle(), FileBasicInfo, &basic, sizeof basic))
      e = GetLastError();
    if (!e) e = temp.Close();
    if (e) return Result(FileOutcome::Failed, e);
    temp.MarkPlaced();
    return Result(FileOutcome::Copied);
  }
  if (e != ERROR_ALREADY_EXISTS && e != ERROR_FILE_EXISTS) return Result(FileOutcome::Failed, e);
  if ((e = temp.Close()) != 0) return Result(FileOutcome::Failed, e);
  // A copy appeared there since the scan: it is compared, and held, like any other.
  HeldTarget appeared(job.target);
  switch (appeared.Open()) {
    case HeldTarget::State::Held:
      break;
    case HeldTarget::State::Folder:
      return Result(FileOutcome::Skipped, ERROR_ALREADY_EXISTS);
    case HeldTarget::State::Missing:
      return Result(FileOutcome::Failed, e);
    case HeldTarget::State::Failed:
      return Result(FileOutcome::Failed, appeared.error());
  }
  if (!Older(appeared.lastWrite(), at.lastWrite)) return Result(FileOutcome::UpToDate);
  e = appeared.ReplaceBy(temp);
  if (!e) e = GiveFinal(job.target, basic);
  return e ? Result(FileOutcome::Failed, e) : Result(FileOutcome::Replaced);
}

}  // namespace mirvalt
