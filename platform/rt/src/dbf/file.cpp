/*
 * Wraps a Windows file handle for DBF table and index files, offering positioned reads and writes,
 * size changes, flushing and byte-range locks. Each failure is thrown as a Fail carrying the OS
 * error. Open and Create record the file's volume serial and index, so two handles, or a handle
 * and a lock, can be matched to one file however the path was spelled. Every granted lock is also
 * entered in a process-wide list guarded by a SlimLock. Lock consults that list before asking
 * Windows, Unlock removes the matching entry, and Close drops all entries of its handle.
 */
#include "file.h"

#include <windows.h>

#include <algorithm>
#include <vector>

#include "rt/codepage.h"
#include "rt/file_at.h"
#include "rt/threads.h"

namespace rt::dbf {

namespace {
// LockFileEx and UnlockFileEx take the start of the range in an OVERLAPPED, split into its low and
// high 32 bits.
OVERLAPPED At(uint64_t off) {
  OVERLAPPED ov{};
  ov.Offset = static_cast<DWORD>(off & 0xFFFFFFFFu);
  ov.OffsetHigh = static_cast<DWORD>(off >> 32);
  return ov;
}

// Locks are held per handle: a wait for a range that this process holds through another
// handle would wait for itself. Every granted lock is noted here to tell that case.
struct HeldLock {
  // owner tells which handle holds the lock; volume and index identify the file across handles.
  const File* owner;
  uint32_t volume;
  uint64_t index;
  uint64_t off, len;
  bool exclusive;
};

struct Held {
  SlimLock guard;
  std::vector<HeldLock> locks;
};

Held& Locks() {
  static Held h;
  return h;
}

// On failure both are zero, which SameFile and HeldHere treat as an unknown identity that matches
// nothing.
void Identify(HANDLE h, uint32_t& volume, uint64_t& index) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (GetFileInformationByHandle(h, &info)) {
    volume = info.dwVolumeSerialNumber;
    index = (uint64_t(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  } else {
    volume = 0;
    index = 0;
  }
}
}  // namespace

File::~File() { Close(); }

void File::Open(const std::string& path, bool shared, bool readOnly) {
  Close();
  DWORD access = GENERIC_READ | (readOnly ? 0 : GENERIC_WRITE);
  // A shared open lets other processes read and write the file too. Otherwise the open demands
  // sole access and fails while anyone else has the file open.
  DWORD share = shared ? (FILE_SHARE_READ | FILE_SHARE_WRITE) : 0;
  HANDLE h = CreateFileW(ToWide(path).c_str(), access, share, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL | FILE_FLAG_RANDOM_ACCESS, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    DWORD e = GetLastError();
    Fail f{DbErrorCode::Open, "Open error", path, e, false};
    // Both errors mean another holder blocked the open; sharing lets callers tell this case from
    // other failures.
    f.sharing = e == ERROR_SHARING_VIOLATION || e == ERROR_LOCK_VIOLATION;
    throw f;
  }
  h_.Reset(h);
  path_ = path;
  Identify(h, volume_, index_);
}

void File::Create(const std::string& path) {
  Close();
  HANDLE h = CreateFileW(ToWide(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                         CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    DWORD e = GetLastError();
    Fail f{DbErrorCode::Create, "Create error", path, e, false};
    f.sharing = e == ERROR_SHARING_VIOLATION;
    throw f;
  }
  h_.Reset(h);
  path_ = path;
  Identify(h, volume_, index_);
}

void File::Close() {
  // The entries are dropped while the handle is still valid; closing the handle releases its
  // Windows locks.
  if (h_.Valid()) ForgetLocks();
  h_.Reset();
}

bool File::SameFile(const File& other) const {
  if (!h_.Valid() || !other.h_.Valid()) return false;
  if (index_ == 0 && other.index_ == 0) return false;  // the file system tells no identity
  return volume_ == other.volume_ && index_ == other.index_;
}

void File::Read(uint64_t off, void* buf, size_t n) const {
  size_t got = 0;
  if (!ReadAt(h_.Get(), off, buf, n, got))
    Throw(DbErrorCode::Read, "Read error", path_, GetLastError());
  // A read that succeeds but returns fewer bytes means the file ends early.
  if (got < n) Throw(DbErrorCode::Corrupt, "File is shorter than its header says", path_);
}

void File::Write(uint64_t off, const void* buf, size_t n) {
  if (!WriteAt(h_.Get(), off, buf, n))
    Throw(DbErrorCode::Write, "Write error", path_, GetLastError());
}

uint64_t File::Size() const {
  LARGE_INTEGER li;
  if (!GetFileSizeEx(h_.Get(), &li)) Throw(DbErrorCode::Read, "Read error", path_, GetLastError());
  return static_cast<uint64_t>(li.QuadPart);
}

bool File::SamePath(const std::string& a, const std::string& b) {
  auto full = [](const std::string& p) {
    std::wstring w = ToWide(p);
    DWORD n = GetFullPathNameW(w.c_str(), 0, nullptr, nullptr);
    // If the path cannot be resolved, the raw path is compared instead.
    if (n == 0) return w;
    std::wstring out(n, L'\0');
    n = GetFullPathNameW(w.c_str(), n, out.data(), nullptr);
    // The first call gives the size including the terminator and the second the length without it,
    // so the resize trims the terminator.
    out.resize(n);
    return out;
  };
  std::wstring x = full(a), y = full(b);
  // The TRUE argument asks for a comparison that ignores letter case.
  return CompareStringOrdinal(x.c_str(), static_cast<int>(x.size()), y.c_str(),
                              static_cast<int>(y.size()), TRUE) == CSTR_EQUAL;
}

void File::SetSize(uint64_t size) {
  LARGE_INTEGER li;
  li.QuadPart = static_cast<LONGLONG>(size);
  // Moves the handle's position to size, then cuts or extends the file there.
  if (!SetFilePointerEx(h_.Get(), li, nullptr, FILE_BEGIN) || !SetEndOfFile(h_.Get()))
    Throw(DbErrorCode::Write, "Write error", path_, GetLastError());
}

void File::Flush() {
  if (!FlushFileBuffers(h_.Get())) Throw(DbErrorCode::Write, "Write error", path_, GetLastError());
}

bool File::HeldHere(uint64_t off, uint64_t len, bool exclusive) const {
  Held& held = Locks();
  SlimLock::Guard g(held.guard);
  for (const HeldLock& l : held.locks)
    if (l.owner != this && l.volume == volume_ && l.index == index_ && index_ != 0 &&
        l.off < off + len && off < l.off + l.len && (exclusive || l.exclusive))
      return true;
  return false;
}

bool File::Lock(uint64_t off, uint64_t len, bool exclusive, bool wait) {
  // This check comes first because Windows treats the other handle's lock as foreign, so a waiting
  // request for it could never be granted.
  if (HeldHere(off, len, exclusive)) {
    if (!wait) return false;
    Throw(DbErrorCode::Lock, "Lock held by this program through another handle of the file",
          path_);
  }
  OVERLAPPED ov = At(off);
  // Without wait, Windows refuses at once when the range is taken instead of blocking.
  DWORD flags = (exclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0) | (wait ? 0 : LOCKFILE_FAIL_IMMEDIATELY);
  if (LockFileEx(h_.Get(), flags, 0, static_cast<DWORD>(len & 0xFFFFFFFFu),
                 static_cast<DWORD>(len >> 32), &ov)) {
    Held& held = Locks();
    SlimLock::Guard g(held.guard);
    held.locks.push_back(HeldLock{this, volume_, index_, off, len, exclusive});
    return true;
  }
  DWORD e = GetLastError();
  // Both codes are read as a lock held elsewhere and answered with FALSE; any other error throws.
  if (e == ERROR_LOCK_VIOLATION || e == ERROR_IO_PENDING) return false;
  Throw(DbErrorCode::Lock, "Lock error", path_, e);
}

void File::Unlock(uint64_t off, uint64_t len) {
  OVERLAPPED ov = At(off);
  UnlockFileEx(h_.Get(), 0, static_cast<DWORD>(len & 0xFFFFFFFFu), static_cast<DWORD>(len >> 32), &ov);
  Held& held = Locks();
  SlimLock::Guard g(held.guard);
  // Only the first entry of this handle with the same start and length is removed.
  auto it = std::find_if(held.locks.begin(), held.locks.end(), [&](const HeldLock& l) {
    return l.owner == this && l.off == off && l.len == len;
  });
  if (it != held.locks.end()) held.locks.erase(it);
}

void File::ForgetLocks() {
  Held& held = Locks();
  SlimLock::Guard g(held.guard);
  held.locks.erase(std::remove_if(held.locks.begin(), held.locks.end(),
                                  [&](const HeldLock& l) { return l.owner == this; }),
                   held.locks.end());
}

}  // namespace rt::dbf
