// Names of the programs' temporary files and the test that tells a left-over one from a user's.
#include "rt/temp_files.h"

#include <windows.h>

#include <atomic>

#include "rt/seams.h"

namespace rt {
namespace {

std::wstring_view Mark(TempKind kind) {
  switch (kind) {
    case TempKind::Copy:
      return L"~mv";
    case TempKind::Relayout:
      return L"~rz";
    case TempKind::Settings:
      return L"~pi";
    case TempKind::Index:
      return L"~ix";
    case TempKind::Spill:
      return L"~sp";
  }
  return L"~mv";
}

void AppendHex(std::wstring& s, uint32_t v, int width) {
  static const wchar_t digits[] = L"0123456789abcdef";
  wchar_t buf[8];
  int n = 0;
  do {
    buf[n++] = digits[v & 15];
    v >>= 4;
  } while (v || n < width);
  while (n) s += buf[--n];
}

bool ParseHex(std::wstring_view s, uint32_t& v) {
  if (s.empty() || s.size() > 8) return false;
  v = 0;
  for (wchar_t c : s) {
    uint32_t d;
    if (c >= L'0' && c <= L'9')
      d = c - L'0';
    else if (c >= L'a' && c <= L'f')
      d = c - L'a' + 10;
    else
      return false;
    v = v << 4 | d;
  }
  return true;
}

// Process ids mean something only inside one running Windows: its installation's own id (which
// a Wine prefix has too) and the computer's name (which a cloned installation changes) together
// tell it from every other that may reach the same shared folder.
uint32_t ThisMachine() {
  static const uint32_t id = [] {
    std::wstring who;
    wchar_t name[MAX_COMPUTERNAME_LENGTH + 1];
    DWORD size = MAX_COMPUTERNAME_LENGTH + 1;
    if (GetComputerNameW(name, &size)) who.assign(name, size);
    HKEY key;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Cryptography", 0,
                      KEY_QUERY_VALUE | KEY_WOW64_64KEY, &key) == ERROR_SUCCESS) {
      wchar_t guid[64];
      DWORD bytes = sizeof guid - sizeof(wchar_t), type = 0;
      if (RegQueryValueExW(key, L"MachineGuid", nullptr, &type, reinterpret_cast<BYTE*>(guid),
                           &bytes) == ERROR_SUCCESS &&
          type == REG_SZ) {
        guid[bytes / sizeof(wchar_t)] = 0;
        who.append(L"\n").append(guid);
      }
      RegCloseKey(key);
    }
    uint32_t h = 2166136261u;  // FNV-1a
    for (wchar_t c : who) {
      h ^= static_cast<uint16_t>(c);
      h *= 16777619u;
    }
    return h;
  }();
  return id;
}

}  // namespace

std::wstring TempFileName(TempKind kind, uint32_t process, uint32_t n) {
  std::wstring s(Mark(kind));
  AppendHex(s, ThisMachine(), 8);
  s += L'-';
  AppendHex(s, process, 1);
  s += L'-';
  AppendHex(s, n, 1);
  s += L".tmp";
  return s;
}

std::wstring TempFilePattern(TempKind kind) { return std::wstring(Mark(kind)) + L"*.tmp"; }

unsigned long CreateTempFile(TempKind kind, std::wstring_view folder, uint32_t access,
                             uint32_t flags, ScopedHandle* file, std::wstring* path) {
  static std::atomic<uint32_t> counter{0};
  std::wstring dir(folder);
  if (!dir.empty() && dir.back() != L'\\' && dir.back() != L'/' && dir.back() != L':')
    dir += L'\\';
  // The count tells this process's files apart; the time, those of an earlier process of the
  // same id whose files are still there.
  unsigned long e = ERROR_FILE_EXISTS;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const uint32_t n = ++counter + static_cast<uint32_t>(GetTickCount64() * 7919u);
    std::wstring p = dir + TempFileName(kind, GetCurrentProcessId(), n);
    e = seams::FileFault(seams::FileOp::Create, p);
    HANDLE h = e ? INVALID_HANDLE_VALUE
                 : CreateFileW(p.c_str(), access, 0, nullptr, CREATE_NEW,
                               flags | FILE_ATTRIBUTE_HIDDEN, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
      file->Reset(h);
      *path = std::move(p);
      return 0;
    }
    if (!e) e = GetLastError();
    if (e != ERROR_FILE_EXISTS && e != ERROR_ALREADY_EXISTS) return e;
  }
  return e;
}

std::wstring UserTempFolder() {
  wchar_t dir[MAX_PATH + 1];
  const DWORD n = GetTempPathW(MAX_PATH + 1, dir);
  if (n == 0) return {};
  if (n > MAX_PATH) {
    SetLastError(ERROR_BUFFER_OVERFLOW);
    return {};
  }
  return std::wstring(dir, n);
}

bool IsOwnTempFile(TempKind kind, std::wstring_view name, uint32_t attributes,
                   uint32_t* process) {
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) || !(attributes & FILE_ATTRIBUTE_HIDDEN))
    return false;
  // The numbers are read loosely and the name made again from them: only the very name that
  // this machine's program would have written matches.
  constexpr size_t kNumbersAt = 3 + 8 + 1;
  constexpr std::wstring_view kTail = L".tmp";
  if (name.size() < kNumbersAt + 3 + kTail.size() ||
      name.substr(name.size() - kTail.size()) != kTail)
    return false;
  std::wstring_view numbers = name.substr(kNumbersAt, name.size() - kNumbersAt - kTail.size());
  const size_t dash = numbers.find(L'-');
  if (dash == std::wstring_view::npos) return false;
  uint32_t pid, n;
  if (!ParseHex(numbers.substr(0, dash), pid) || !ParseHex(numbers.substr(dash + 1), n) ||
      pid == 0 || name != TempFileName(kind, pid, n))
    return false;
  if (process) *process = pid;
  return true;
}

bool ProcessRunning(uint32_t process) {
  const ScopedHandle h(
      OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE, FALSE, process));
  if (!h.Valid()) return GetLastError() == ERROR_ACCESS_DENIED;
  return WaitForSingleObject(h.Get(), 0) == WAIT_TIMEOUT;
}

}  // namespace rt
