// Win32 paths of the synchronization engine.
#include "sync_fs.h"

#include <windows.h>

#include <algorithm>
#include <vector>

#include "rt/codepage.h"

namespace mirvalt {

namespace {

constexpr std::wstring_view kLongPrefix = L"\\\\?\\";
constexpr std::wstring_view kLongUnc = L"\\\\?\\UNC\\";

// What Windows makes of a text, when the text itself cannot say the folder: a relative path
// or one of the current drive. "" when it cannot be had.
std::wstring Resolved(const std::wstring& w) {
  DWORD n = GetFullPathNameW(w.c_str(), 0, nullptr, nullptr);
  if (n == 0) return {};
  std::wstring full(n, L'\0');
  n = GetFullPathNameW(w.c_str(), n, full.data(), nullptr);
  if (n == 0 || n >= full.size()) return {};
  full.resize(n);
  return full;
}

// A full path without the long-path prefix, with a backslash at the end only for a drive root.
// Names are taken exactly as written: Windows' own resolution trims a trailing space or dot
// from a name and would give another folder's name ("SP " would become "SP"). Only "." and
// ".." are resolved; only the start of a relative path is asked of Windows.
std::wstring FullPath(const std::string& root) {
  std::wstring w = rt::ToWide(root);
  if (w.empty()) return {};
  if (w.compare(0, kLongPrefix.size(), kLongPrefix) == 0) {
    // Already in the long-path form, which Windows takes as it is.
    while (w.size() > kLongPrefix.size() + 3 && w.back() == L'\\') w.pop_back();
    return w;
  }
  for (wchar_t& c : w)
    if (c == L'/') c = L'\\';
  std::wstring head, rest;
  if (w.size() >= 2 && w[1] == L':') {
    head = w.substr(0, 2) + L"\\";  // "C:" alone is the drive's root
    if (w.size() > 2 && w[2] != L'\\') {
      // Relative to the drive's current folder.
      head = Resolved(w.substr(0, 2));
      rest = w.substr(2);
    } else {
      rest = w.substr(std::min<size_t>(w.size(), 3));
    }
  } else if (w.size() > 2 && w[0] == L'\\' && w[1] == L'\\') {
    // A share: "\\server\share" stays as it is; the names below it are resolved here.
    size_t server = w.find(L'\\', 2);
    if (server == std::wstring::npos || server == 2) return {};
    size_t share = w.find(L'\\', server + 1);
    if (share == server + 1) return {};
    head = w.substr(0, share) + L"\\";
    rest = share == std::wstring::npos ? std::wstring() : w.substr(share + 1);
  } else if (w[0] == L'\\') {
    head = Resolved(L"\\");  // the current drive's root
    rest = w.substr(1);
  } else {
    head = Resolved(L".");
    rest = w;
  }
  if (head.empty()) return {};
  if (head.back() != L'\\') head += L'\\';
  // Names below the head, "." and ".." resolved; ".." never climbs above the head.
  std::vector<std::wstring> names;
  size_t at = 0;
  while (at <= rest.size()) {
    size_t end = rest.find(L'\\', at);
    if (end == std::wstring::npos) end = rest.size();
    std::wstring name = rest.substr(at, end - at);
    if (name == L"..") {
      if (!names.empty()) names.pop_back();
    } else if (!name.empty() && name != L".") {
      names.push_back(std::move(name));
    }
    at = end + 1;
  }
  std::wstring full = head;
  for (const std::wstring& n : names) {
    if (full.back() != L'\\') full += L'\\';
    full += n;
  }
  // The share itself ends in no backslash, like any folder but a drive's root.
  if (full.size() > 3 && full.back() == L'\\') full.pop_back();
  if (full.size() == 3 && full[1] == L':' && full[2] != L'\\') return {};
  return full;
}

std::wstring WithLongPrefix(const std::wstring& full) {
  if (full.empty()) return {};
  if (full.compare(0, kLongPrefix.size(), kLongPrefix) == 0) return full;
  if (full.size() > 2 && full[0] == L'\\' && full[1] == L'\\')
    return std::wstring(kLongUnc) + full.substr(2);
  if (full.size() >= 2 && full[1] == L':') return std::wstring(kLongPrefix) + full;
  return full;
}

}  // namespace

std::wstring Win32Base(const std::string& root) { return WithLongPrefix(FullPath(root)); }

std::wstring JoinPath(std::wstring_view base, std::wstring_view rel) {
  std::wstring out;
  out.reserve(base.size() + 1 + rel.size());
  out.append(base);
  if (!base.empty() && !rel.empty() && base.back() != L'\\') out += L'\\';
  out.append(rel);
  return out;
}

std::wstring_view ParentOf(std::wstring_view rel) {
  size_t p = rel.rfind(L'\\');
  return p == std::wstring_view::npos ? std::wstring_view() : rel.substr(0, p);
}

std::wstring_view NameOf(std::wstring_view rel) {
  size_t p = rel.rfind(L'\\');
  return p == std::wstring_view::npos ? rel : rel.substr(p + 1);
}

}  // namespace mirvalt
