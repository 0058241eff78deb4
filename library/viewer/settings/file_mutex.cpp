#include "viewer/settings/file_mutex.h"

#include <cstdint>

#include "rt/codepage.h"
#include "rt/handles.h"

namespace qx::viewer {

namespace {

// A function answering the length it needs when the buffer is short (the path calls).
template <class Call>
std::wstring Grown(Call call) {
  std::wstring s(MAX_PATH, L'\0');
  for (int attempt = 0; attempt < 3; ++attempt) {
    const DWORD n = call(s.data(), static_cast<DWORD>(s.size()));
    if (n == 0) return {};
    if (n < s.size()) {
      s.resize(n);
      return s;
    }
    s.assign(n + 1, L'\0');
  }
  return {};
}

// The folder as the file system names it: links followed, short names made long.
std::wstring FinalFolder(const std::wstring& folder) {
  const rt::ScopedHandle h(CreateFileW(folder.c_str(), FILE_READ_ATTRIBUTES,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                       nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!h.Valid()) return folder;
  std::wstring final = Grown([&](wchar_t* buf, DWORD size) {
    return GetFinalPathNameByHandleW(h.Get(), buf, size, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
  });
  if (final.empty()) return folder;
  if (final.rfind(L"\\\\?\\UNC\\", 0) == 0) return L"\\\\" + final.substr(8);
  if (final.rfind(L"\\\\?\\", 0) == 0) return final.substr(4);
  return final;
}

std::wstring CanonicalPath(const std::string& path) {
  const std::wstring wide = rt::ToWide(path);
  std::wstring full = Grown([&](wchar_t* buf, DWORD size) {
    return GetFullPathNameW(wide.c_str(), size, buf, nullptr);
  });
  if (full.empty()) full = wide;
  const size_t slash = full.find_last_of(L'\\');
  if (slash != std::wstring::npos && slash > 0) {
    std::wstring folder = FinalFolder(full.substr(0, slash + 1));
    if (folder.empty() || folder.back() != L'\\') folder += L'\\';
    full = folder + full.substr(slash + 1);
  }
  CharUpperBuffW(full.data(), static_cast<DWORD>(full.size()));
  return full;
}

}  // namespace

std::wstring FileMutexName(const std::string& path) {
  // FNV-1a over the path's UTF-16 units.
  uint64_t hash = 14695981039346656037ull;
  for (wchar_t c : CanonicalPath(path)) {
    hash = (hash ^ (static_cast<uint16_t>(c) & 0xff)) * 1099511628211ull;
    hash = (hash ^ (static_cast<uint16_t>(c) >> 8)) * 1099511628211ull;
  }
  std::wstring name = L"Global\\QuarnexFile-";
  for (int shift = 60; shift >= 0; shift -= 4) name += L"0123456789abcdef"[(hash >> shift) & 15];
  return name;
}

bool FileMutex::Lock(unsigned long timeoutMs) {
  if (owned_) return true;
  if (!h_.Valid()) h_.Reset(CreateMutexW(nullptr, FALSE, FileMutexName(path_).c_str()));
  if (!h_.Valid()) return false;
  const DWORD w = WaitForSingleObject(h_.Get(), timeoutMs);
  // A holder that ended without letting go left the file whole: a save puts its new file in
  // place in one step, so the file is the one before that save or the one after it.
  owned_ = w == WAIT_OBJECT_0 || w == WAIT_ABANDONED;
  return owned_;
}

void FileMutex::Unlock() {
  if (owned_) ReleaseMutex(h_.Get());
  owned_ = false;
  h_.Reset();
}

}  // namespace qx::viewer
