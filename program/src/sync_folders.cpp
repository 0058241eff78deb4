// Roots compared as folders rather than as texts: one folder has many names (other drive
// letters for the same place, links, shares), and a root reached through any of them must be
// recognised, or a run copies a tree into itself.
#include <windows.h>

#include <cstring>

#include "rt/handles.h"
#include "sync_engine.h"
#include "sync_folders.h"
#include "sync_fs.h"
#include "sync_index.h"

namespace mirvalt {

namespace {

// The newer of the two ways of asking a file's identity, by its number: the headers for the
// oldest Windows that the program runs on lack it, and that Windows refuses it (the older way
// is asked then).
constexpr auto kFileIdInfo = static_cast<FILE_INFO_BY_HANDLE_CLASS>(18);
struct FileIdInformation {
  ULONGLONG volume;
  unsigned char file[16];
};

// What tells one folder from every other on this machine, by whichever name it was opened:
// the volume's serial number and the file's number on it. The two ways of asking give them in
// different widths, so ids of different kinds never compare equal.
struct FolderId {
  bool wide = false;
  uint64_t volume = 0;
  unsigned char file[16] = {};
  bool operator==(const FolderId& o) const {
    return wide == o.wide && volume == o.volume && std::memcmp(file, o.file, sizeof file) == 0;
  }
};

// A folder opened for its identity only: no access to its contents, every sharing mode, so it
// disturbs nobody. Links are followed: a root named by a link is the folder the link points at.
class OpenFolder {
 public:
  explicit OpenFolder(const std::wstring& path)
      : h_(path.empty() ? INVALID_HANDLE_VALUE
                        : CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS,
                                      nullptr)) {
    known_ = h_.Valid() && ReadId();
  }
  bool Known() const { return known_; }
  const FolderId& Id() const { return id_; }

  // Its full path with every link resolved ("\\?\C:\A\B", "\\?\UNC\server\share\A"); "" when
  // it cannot be had.
  std::wstring FinalPath() const {
    const DWORD flags = FILE_NAME_NORMALIZED | VOLUME_NAME_DOS;
    DWORD n = GetFinalPathNameByHandleW(h_.Get(), nullptr, 0, flags);
    if (n == 0) return {};
    std::wstring path(n, L'\0');
    n = GetFinalPathNameByHandleW(h_.Get(), path.data(), n, flags);
    if (n == 0 || n >= path.size()) return {};
    path.resize(n);
    return path;
  }

 private:
  bool ReadId() {
    FileIdInformation info;
    if (GetFileInformationByHandleEx(h_.Get(), kFileIdInfo, &info, sizeof info)) {
      id_.wide = true;
      id_.volume = info.volume;
      std::memcpy(id_.file, info.file, sizeof id_.file);
      return true;
    }
    BY_HANDLE_FILE_INFORMATION b;
    if (!GetFileInformationByHandle(h_.Get(), &b)) return false;
    id_.volume = b.dwVolumeSerialNumber;
    const uint64_t index = (static_cast<uint64_t>(b.nFileIndexHigh) << 32) | b.nFileIndexLow;
    std::memcpy(id_.file, &index, sizeof index);
    return true;
  }

  rt::ScopedHandle h_;
  bool known_ = false;
  FolderId id_;
};

// Characters of the volume's own root at the start of a final path, its last backslash
// included ("\\?\C:\", "\\?\UNC\server\share\"); 0 for a form not known here.
size_t VolumeRootLength(std::wstring_view path) {
  constexpr std::wstring_view unc = L"\\\\?\\UNC\\", local = L"\\\\?\\";
  if (path.substr(0, unc.size()) == unc) {
    size_t server = path.find(L'\\', unc.size());
    if (server == std::wstring_view::npos) return 0;
    size_t share = path.find(L'\\', server + 1);
    return share == std::wstring_view::npos ? 0 : share + 1;
  }
  if (path.substr(0, local.size()) == local && path.size() >= local.size() + 3 &&
      path[local.size() + 1] == L':' && path[local.size() + 2] == L'\\')
    return local.size() + 3;
  return 0;
}

// The folder below root that other names, by their texts, when other lies strictly inside.
std::wstring InnerByText(const std::wstring& root, const std::wstring& other) {
  if (root.empty() || other.size() <= root.size()) return {};
  if (!SameName(std::wstring_view(other).substr(0, root.size()), root)) return {};
  size_t from = root.size();
  if (root.back() != L'\\') {
    if (other[from] != L'\\') return {};
    ++from;
  }
  return other.substr(from);
}

}  // namespace

bool SameFolder(const std::string& a, const std::string& b) {
  if (a == b) return true;
  OpenFolder first(Win32Base(a));
  if (!first.Known()) return false;
  OpenFolder second(Win32Base(b));
  return second.Known() && first.Id() == second.Id();
}

std::wstring FolderInside(const std::wstring& outer, const std::wstring& inner) {
  OpenFolder out(outer), in(inner);
  if (!out.Known() || !in.Known()) return InnerByText(outer, inner);
  // The real place of the inner root has no link on its way: a scan of the outer root, which
  // enters no link, meets the inner root exactly there, if anywhere. Each folder above it is
  // compared with the outer root by identity, so a share or another drive letter of the
  // outer root is recognised too.
  const std::wstring path = in.FinalPath();
  const size_t root = VolumeRootLength(path);
  if (root == 0) return InnerByText(outer, inner);
  for (size_t cut = path.size(); cut > root;) {
    cut = path.rfind(L'\\', cut - 1);
    if (cut == std::wstring::npos || cut + 1 < root) break;
    const std::wstring above = path.substr(0, cut + 1 == root ? root : cut);
    OpenFolder candidate(above);
    if (candidate.Known() && candidate.Id() == out.Id()) return path.substr(cut + 1);
    if (cut + 1 == root) break;
  }
  return {};
}

}  // namespace mirvalt
