// Folder listings with the run time's own wildcard matching, and entry information.
#include <windows.h>

#include <cstdio>

#include "file_error.h"
#include "rt/codepage.h"
#include "rt/dates.h"
#include "rt/files.h"
#include "rt/handles.h"
#include "rt/seams.h"

namespace rt {
using detail::SetFileError;
namespace {

// Upper-cases in place with the system's case mapping, so matching ignores case for letters beyond
// ASCII too.
std::wstring Upper(std::wstring s) {
  if (!s.empty()) CharUpperBuffW(s.data(), static_cast<DWORD>(s.size()));
  return s;
}

// Glob match of upper-cased texts: '*' any run, '?' one character.
bool Glob(const wchar_t* p, const wchar_t* pe, const wchar_t* n, const wchar_t* ne) {
  // starP and starN remember the last '*' and where in the name its match began. On a mismatch the
  // star takes one more name character and matching resumes after it. Pattern "A*C" against
  // "ABBC": the star takes nothing, then "B", then "BB", and "C" then matches.
  const wchar_t* starP = nullptr;
  const wchar_t* starN = nullptr;
  while (n < ne) {
    if (p < pe && (*p == L'?' || *p == *n)) {
      ++p;
      ++n;
    } else if (p < pe && *p == L'*') {
      starP = ++p;
      starN = n;
    } else if (starP) {
      p = starP;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pe && *p == L'*') ++p;
  return p == pe;
}

// Any dot counts, so ".profile" has an extension; "." and ".." do not.
bool HasExtension(std::wstring_view name) {
  if (name == L"." || name == L"..") return false;
  return name.find(L'.') != std::wstring_view::npos;
}

// A wildcard pattern, prepared once for the names of a whole listing.
class Pattern {
 public:
  explicit Pattern(std::string_view pattern) : p_(Upper(ToWide(pattern))) {
    // These two patterns match every name, with or without an extension, without running a glob.
    all_ = p_ == L"*" || p_ == L"*.*";
  }
  bool Match(std::wstring_view name) const {
    if (all_) return true;
    std::wstring n = Upper(std::wstring(name));
    const wchar_t* p = p_.data();
    const wchar_t* pe = p + p_.size();
    if (!p_.empty() && p_.back() == L'.') {
      // Names without an extension only.
      return !HasExtension(n) && Glob(p, pe - 1, n.data(), n.data() + n.size());
    }
    if (Glob(p, pe, n.data(), n.data() + n.size())) return true;
    // As on Windows, a final ".*" also takes names without an extension.
    return p_.size() >= 2 && p_.compare(p_.size() - 2, 2, L".*") == 0 && !HasExtension(n) &&
           Glob(p, pe - 2, n.data(), n.data() + n.size());
  }

 private:
  std::wstring p_;
  bool all_ = false;
};

std::string AttributeText(DWORD a) {
  std::string s;
  if (a & FILE_ATTRIBUTE_DIRECTORY) s += 'D';
  if (a & FILE_ATTRIBUTE_HIDDEN) s += 'H';
  if (a & FILE_ATTRIBUTE_SYSTEM) s += 'S';
  if (a & FILE_ATTRIBUTE_READONLY) s += 'R';
  if (a & FILE_ATTRIBUTE_ARCHIVE) s += 'A';
  return s;
}

// writeTime keeps the raw UTC FILETIME, while date and time are local. When the conversion fails
// the date is empty and the time is midnight.
void FillTimes(const FILETIME& write, FileEntry& e) {
  e.writeTime = (uint64_t(write.dwHighDateTime) << 32) | write.dwLowDateTime;
  FILETIME local;
  SYSTEMTIME st;
  if (!FileTimeToLocalFileTime(&write, &local) || !FileTimeToSystemTime(&local, &st)) {
    e.date = Date{};
    e.time = "00:00:00";
    return;
  }
  e.date = Date{JulianDay(st.wYear, st.wMonth, st.wDay)};
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02u:%02u:%02u", st.wHour, st.wMinute, st.wSecond);
  e.time = buf;
}

FileEntry MakeEntry(const std::wstring& name, DWORD attributes, uint64_t size,
                    const FILETIME& write) {
  FileEntry e;
  // A listed name is used as a path again: a look-alike would name another file.
  e.name = FromWideExact(name);
  e.size = size;
  e.attributeBits = attributes;
  e.attributes = AttributeText(attributes);
  FillTimes(write, e);
  return e;
}

// Folder part (with its separator) and name part of a path or mask.
void Split(std::string_view path, std::string_view* folder, std::string_view* name) {
  // The folder keeps its separator, and a drive colon counts as one: "C:*.dbf" splits into "C:"
  // and "*.dbf", and a bare name has an empty folder.
  size_t cut = path.find_last_of("\\/:");
  if (cut == std::string_view::npos) {
    *folder = {};
    *name = path;
  } else {
    *folder = path.substr(0, cut + 1);
    *name = path.substr(cut + 1);
  }
}

// Lists the folder; calls take(name, data) for each entry. Answers the error (0 when the
// folder was listed, also when it is empty).
template <class F>
unsigned long List(std::string_view folder, F take) {
  WIN32_FIND_DATAW fd;
  // Asks the system for every entry and leaves all matching to Pattern.
  std::wstring search = ToWide(folder) + L"*";
  ScopedFind h(FindFirstFileExW(search.c_str(), FindExInfoBasic, &fd, FindExSearchNameMatch,
                                nullptr, FIND_FIRST_EX_LARGE_FETCH));
  if (!h.Valid()) {
    DWORD e = GetLastError();
    // A folder with nothing in it is not an error; any other failure answers its code without
    // calling take.
    return e == ERROR_FILE_NOT_FOUND || e == ERROR_NO_MORE_FILES ? 0 : e;
  }
  do {
    // When take answers false the listing stops early, and List still answers 0.
    if (!take(fd)) break;
  } while (FindNextFileW(h.Get(), &fd));
  return 0;
}

}  // namespace

bool WildMatch(std::string_view pattern, std::string_view name) {
  return Pattern(pattern).Match(ToWide(name));
}

std::vector<FileEntry> Directory(std::string_view mask, uint32_t attributes) {
  std::vector<FileEntry> out;
  // A nonzero code from seams::FileFault ends the call with that error and an empty list, before
  // the system is asked.
  if (unsigned long e = seams::FileFault(seams::FileOp::List, mask)) {
    SetFileError(e);
    return out;
  }
  std::string_view folder, name;
  Split(mask, &folder, &name);
  const Pattern pattern(name);
  const DWORD special = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_DIRECTORY;
  unsigned long e = List(folder, [&](const WIN32_FIND_DATAW& fd) {
    // Hidden, system and directory entries are kept only when their bits are in attributes. A
    // hidden file is skipped with attributes 0 and listed with FILE_ATTRIBUTE_HIDDEN; other
    // attribute bits never cause an entry to be skipped.
    if ((fd.dwFileAttributes & special) & ~attributes) return true;
    if (!pattern.Match(fd.cFileName)) return true;
    uint64_t size = (uint64_t(fd.nFileSizeHigh) << 32) | fd.nFileSizeLow;
    out.push_back(MakeEntry(fd.cFileName, fd.dwFileAttributes, size, fd.ftLastWriteTime));
    return true;
  });
  SetFileError(e);
  return out;
}

bool FileInfo(std::string_view path, FileEntry& entry) {
  if (unsigned long e = seams::FileFault(seams::FileOp::List, path)) {
    SetFileError(e);
    return false;
  }
  WIN32_FILE_ATTRIBUTE_DATA d;
  if (!GetFileAttributesExW(ToWide(path).c_str(), GetFileExInfoStandard, &d)) {
    SetFileError(GetLastError());
    return false;
  }
  std::string_view folder, name;
  Split(path, &folder, &name);
  // The entry's name is the last part of the path as given, not as the system spells it.
  entry = MakeEntry(ToWide(name), d.dwFileAttributes,
                    (uint64_t(d.nFileSizeHigh) << 32) | d.nFileSizeLow, d.ftLastWriteTime);
  SetFileError(0);
  return true;
}

bool File(std::string_view pattern) {
  if (unsigned long e = seams::FileFault(seams::FileOp::List, pattern)) {
    SetFileError(e);
    return false;
  }
  std::string_view folder, name;
  Split(pattern, &folder, &name);
  // Without wildcards a single attribute query gives the answer; a directory answers FALSE with no
  // file error.
  if (name.find_first_of("*?") == std::string_view::npos) {
    DWORD a = GetFileAttributesW(ToWide(pattern).c_str());
    if (a == INVALID_FILE_ATTRIBUTES) {
      SetFileError(GetLastError());
      return false;
    }
    SetFileError(0);
    return !(a & FILE_ATTRIBUTE_DIRECTORY);
  }
  bool found = false;
  const Pattern wanted(name);
  unsigned long e = List(folder, [&](const WIN32_FIND_DATAW& fd) {
    // Unlike Directory, hidden and system files count here, while directories never do; the first
    // match ends the listing.
    if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && wanted.Match(fd.cFileName))
      found = true;
    return !found;
  });
  SetFileError(e);
  return found;
}

}  // namespace rt
