// Folder scans: the four lists of both roots.
#include <windows.h>

#include "rt/codepage.h"
#include "rt/handles.h"
#include "rt/temp_files.h"
#include "sync_engine.h"
#include "sync_folders.h"
#include "sync_fs.h"
#include "sync_index.h"

namespace mirvalt {

namespace {

// One entry of a folder's listing; its name lies in the listing's name buffer.
struct Listed {
  uint32_t nameAt, nameLen;
  uint32_t attributes;
  uint32_t tempOf;  // the process whose temporary file this is, 0 for any other entry
  uint64_t size;
  int64_t lastWrite;
};

// One folder's entries in the order of the listing. The buffers are kept from one folder to
// the next at the same depth, so a scan allocates per depth rather than per entry.
struct Listing {
  std::wstring names;
  std::vector<Listed> items;
  std::wstring_view Name(const Listed& l) const { return {names.data() + l.nameAt, l.nameLen}; }
};

// Lists one folder into out, without ".", ".." and hidden or system entries; the engine's own
// temporary files are marked as such. A folder that cannot be listed gives nothing.
void ListFolder(const std::wstring& dir, Listing& out) {
  out.names.clear();
  out.items.clear();
  Alive();
  if (unsigned long e = FileFault(rt::seams::FileOp::List, dir)) {
    SetLastError(e);
    return;
  }
  WIN32_FIND_DATAW fd;
  const rt::ScopedFind h(FindFirstFileExW(JoinPath(dir, L"*").c_str(), FindExInfoBasic, &fd,
                                          FindExSearchNameMatch, nullptr,
                                          FIND_FIRST_EX_LARGE_FETCH));
  if (!h.Valid()) return;
  do {
    const wchar_t* n = fd.cFileName;
    if (n[0] == L'.' && (n[1] == 0 || (n[1] == L'.' && n[2] == 0))) continue;
    uint32_t process = 0;
    bool temp = rt::IsOwnTempFile(rt::TempKind::Copy, n, fd.dwFileAttributes, &process);
    if (!temp && (fd.dwFileAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM))) continue;
    Listed l;
    l.nameAt = static_cast<uint32_t>(out.names.size());
    l.nameLen = static_cast<uint32_t>(wcslen(n));
    out.names.append(n, l.nameLen);
    l.tempOf = temp ? process : 0;
    l.attributes = fd.dwFileAttributes;
    l.size = (static_cast<uint64_t>(fd.nFileSizeHigh) << 32) | fd.nFileSizeLow;
    l.lastWrite =
        static_cast<int64_t>((static_cast<uint64_t>(fd.ftLastWriteTime.dwHighDateTime) << 32) |
                             fd.ftLastWriteTime.dwLowDateTime);
    out.items.push_back(l);
  } while (FindNextFileW(h.Get(), &fd));
}

// A folder is every entry with the directory bit, whatever else it carries, except a reparse
// point (junction, symbolic link): that is listed with the files and never entered.
bool IsFolder(uint32_t attributes) {
  return (attributes & FILE_ATTRIBUTE_DIRECTORY) && !(attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

// Appends what lies below scanPath to folders and files.
void Scan(SyncSide& side, PathList& folders, PathList& files, const std::string& scanPath,
          const std::string& leaveOut) {
  // The root is the scan path without the backslash that was added to it.
  std::string root = scanPath;
  if (!root.empty() && root.back() == '\\') root.pop_back();
  if (root.size() == 2 && root[1] == ':') root += '\\';
  side.root = root;
  side.base = Win32Base(root);
  side.leftOut = leaveOut.empty() ? std::wstring() : FolderInside(side.base, Win32Base(leaveOut));
  if (!side.base.empty()) {
    // Folders being listed, outermost first; levels past depth keep their buffers for reuse.
    struct Level {
      std::wstring dir;    // relative folder with a backslash at the end, "" for the root
      std::string narrow;  // scan path + dir, in 1251
      Listing listing;
      size_t next = 0;
    };
    std::vector<Level> levels(1);
    levels[0].narrow = scanPath;
    ListFolder(side.base, levels[0].listing);
    size_t depth = 1;
    while (depth > 0) {
      Level& top = levels[depth - 1];
      if (top.next == top.listing.items.size()) {
        --depth;
        continue;
      }
      const Listed& item = top.listing.items[top.next++];
      std::wstring_view name = top.listing.Name(item);
      if (item.tempOf) {
        side.leftovers.push_back({JoinPath(top.dir, name), item.tempOf, item.attributes});
        continue;
      }
      SyncEntry e;
      e.rel = side.paths.Add(top.dir, name);
      e.attributes = item.attributes;
      e.size = item.size;
      e.lastWrite = item.lastWrite;
      if (!IsFolder(item.attributes)) {
        files.Append(top.narrow, name);
        side.files.push_back(e);
        continue;
      }
      if (!side.leftOut.empty() && SameName(e.rel, side.leftOut)) continue;
      folders.Append(top.narrow, name);
      side.folders.push_back(e);
      if (levels.size() == depth) levels.emplace_back();  // invalidates top
      Level& below = levels[depth++];
      below.dir.assign(e.rel).push_back(L'\\');
      below.narrow.assign(folders.back()).push_back('\\');
      below.next = 0;
      ListFolder(JoinPath(side.base, e.rel), below.listing);
    }
  }
  side.fileTable.Build(side.files);
}

}  // namespace

// The lists of both roots are made anew, but in the memory of the last scan's lists: a timer
// rescans the same trees again and again.
void RescanRoots(GSTRU& state, const std::string& sourceRoot, const std::string& targetRoot) {
  state.source.Clear();
  state.AFOLDER.clear();
  state.AFILE.clear();
  Scan(state.source, state.AFOLDER, state.AFILE, sourceRoot + "\\", targetRoot);
  state.target.Clear();
  state.AFOLDER2.clear();
  state.AFILE2.clear();
  // Two trees that a run keeps in step hold about as many entries.
  state.target.folders.reserve(state.source.folders.size());
  state.target.files.reserve(state.source.files.size());
  state.AFOLDER2.Reserve(state.AFOLDER);
  state.AFILE2.Reserve(state.AFILE);
  Scan(state.target, state.AFOLDER2, state.AFILE2, targetRoot + "\\", sourceRoot);
}

}  // namespace mirvalt
