/*
 * Implements the shared test helpers: temporary folders, whole-file reads and writes, tree
 * removal, child-process modes, recorded message boxes, clipboard text and the fixture locations
 * read from the environment. main first looks for a child mode, in the arguments and then in the
 * environment, and runs the registered function instead of the tests. Children registered by
 * QX_CHILD through static initializers are reached only through Children().
 */
#include "qx_test.h"

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>

#include "rt/codepage.h"

namespace qxtest {

namespace {
// A function-local static, so that registrations made from other files' static initializers find
// the map constructed whatever the order of initialization.
std::map<std::string, std::function<int(int, char**)>>& Children() {
  static std::map<std::string, std::function<int(int, char**)>> m;
  return m;
}
}  // namespace

TempDir::TempDir() {
  wchar_t base[MAX_PATH];
  GetTempPathW(MAX_PATH, base);
  // The counter is shared by all instances, so several folders in one process get different names
  // such as qxt<pid>_1 and qxt<pid>_2.
  static int counter = 0;
  for (;;) {
    std::wstring p = std::wstring(base) + L"qxt" + std::to_wstring(GetCurrentProcessId()) + L"_" +
                     std::to_wstring(++counter);
    if (CreateDirectoryW(p.c_str(), nullptr)) {
      path_ = rt::FromWide(p);
      return;
    }
    // A name already in use is skipped for the next number. Any other error leaves the path empty
    // and fails the test.
    if (GetLastError() != ERROR_ALREADY_EXISTS) {
      ADD_FAILURE() << "cannot create a temporary folder";
      return;
    }
  }
}

TempDir::~TempDir() {
  // An empty path, left by a failed constructor, removes nothing.
  if (!path_.empty()) RemoveTree(path_);
}

bool WriteFile(const std::string& path, const std::string& bytes) {
  HANDLE h = CreateFileW(rt::ToWide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  DWORD done = 0;
  // An empty write skips WriteFile, so done stays 0, which equals the size.
  BOOL ok = bytes.empty() ||
            ::WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &done, nullptr);
  CloseHandle(h);
  return ok && done == bytes.size();
}

std::string ReadFile(const std::string& path, bool* ok) {
  if (ok) *ok = false;
  // Sharing all three ways lets the file be read while another handle holds it open.
  HANDLE h = CreateFileW(rt::ToWide(path).c_str(), GENERIC_READ,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return {};
  std::string out;
  char buf[65536];
  DWORD got = 0;
  while (::ReadFile(h, buf, sizeof buf, &got, nullptr) && got > 0) out.append(buf, got);
  CloseHandle(h);
  if (ok) *ok = true;
  return out;
}

bool Exists(const std::string& path) {
  return GetFileAttributesW(rt::ToWide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

namespace {
// Wide all the way down: a name that 1251 cannot write is removed too.
void RemoveTreeW(const std::wstring& w) {
  DWORD attr = GetFileAttributesW(w.c_str());
  if (attr == INVALID_FILE_ATTRIBUTES) return;
  // A reparse point is removed itself and is not descended into.
  if ((attr & FILE_ATTRIBUTE_DIRECTORY) && !(attr & FILE_ATTRIBUTE_REPARSE_POINT)) {
    WIN32_FIND_DATAW fd;
    HANDLE f = FindFirstFileW((w + L"\\*").c_str(), &fd);
    if (f != INVALID_HANDLE_VALUE) {
      do {
        if (!wcscmp(fd.cFileName, L".") || !wcscmp(fd.cFileName, L"..")) continue;
        RemoveTreeW(w + L"\\" + fd.cFileName);
      } while (FindNextFileW(f, &fd));
      FindClose(f);
    }
    // Clearing the attributes lifts read-only, which would otherwise stop the removal.
    SetFileAttributesW(w.c_str(), FILE_ATTRIBUTE_NORMAL);
    RemoveDirectoryW(w.c_str());
  } else {
    SetFileAttributesW(w.c_str(), FILE_ATTRIBUTE_NORMAL);
    if (attr & FILE_ATTRIBUTE_DIRECTORY) RemoveDirectoryW(w.c_str());
    else DeleteFileW(w.c_str());
  }
}
}  // namespace

void RemoveTree(const std::string& path) { RemoveTreeW(rt::ToWide(path)); }

std::string OnOtherMachine(std::string tempFileName) {
  // Every machine character changes: '0' becomes '1' and anything else becomes '0', so "00ab"
  // turns into "1100". A shorter name is changed only as far as it reaches.
  for (size_t i = 3; i < 11 && i < tempFileName.size(); ++i)
    tempFileName[i] = tempFileName[i] == '0' ? '1' : '0';
  return tempFileName;
}

// Answers an int so that QX_CHILD can use the call to initialize a static. A later registration
// under the same name replaces the earlier one.
int RegisterChild(const char* name, std::function<int(int, char**)> fn) {
  Children()[name] = std::move(fn);
  return 0;
}

std::string SelfPath() {
  wchar_t buf[MAX_PATH * 2];
  DWORD n = GetModuleFileNameW(nullptr, buf, MAX_PATH * 2);
  return rt::FromWide(std::wstring(buf, n));
}

std::string ChildCommandLine(const std::string& name, const std::string& args) {
  // The path is quoted so that spaces in it do not split the command line.
  std::string cmd = '"' + SelfPath() + "\" --qx-child=" + name;
  if (!args.empty()) cmd += " " + args;
  return cmd;
}

// Starts this executable in a child mode: its process handle (the caller closes it), or null.
static HANDLE StartChild(const std::string& name, const std::string& args,
                         unsigned long* process = nullptr) {
  std::wstring cmd = rt::ToWide(ChildCommandLine(name, args));
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  if (!CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                      &pi))
    return nullptr;
  // Only the process handle is used; the thread handle is closed at once.
  CloseHandle(pi.hThread);
  if (process) *process = pi.dwProcessId;
  return pi.hProcess;
}

int RunChild(const std::string& name, const std::string& args, unsigned timeoutMs) {
  HANDLE child = StartChild(name, args);
  if (!child) return -1;
  DWORD code = static_cast<DWORD>(-1);
  // On timeout the child is terminated and code keeps its initial value, so the answer is -1, as
  // it is when the child cannot be started.
  if (WaitForSingleObject(child, timeoutMs) == WAIT_OBJECT_0)
    GetExitCodeProcess(child, &code);
  else
    TerminateProcess(child, 99);
  CloseHandle(child);
  return static_cast<int>(code);
}

unsigned long KillChildWhen(const std::string& name, const std::string& args, void* reached,
                            unsigned long afterMs, unsigned long* process) {
  HANDLE child = StartChild(name, args, process);
  if (!child) return static_cast<unsigned long>(-1);
  HANDLE both[2] = {reached, child};
  const DWORD woke = WaitForMultipleObjects(2, both, FALSE, 60000);
  // The extra wait happens only when the event fired. When the child ended first or a minute
  // passed, it is ended at once and woke reports which.
  if (woke == WAIT_OBJECT_0 && afterMs) Sleep(afterMs);
  TerminateProcess(child, 9);
  WaitForSingleObject(child, 60000);
  CloseHandle(child);
  return woke;
}

std::string FixtureDrive() {
  const char* d = std::getenv("QX_FIXTURE_DRIVE");
  return d ? d : "";
}

std::string FixtureThroughDriveZ() {
  const char* dir = std::getenv("QX_FIXTURE_DIR");
  // Only an absolute path qualifies. "/home/x" becomes "Z:\home\x".
  if (!dir || dir[0] != '/') return "";
  std::string z = std::string("Z:") + dir;
  std::replace(z.begin(), z.end(), '/', '\\');
  return z;
}

std::string FixtureShare() {
  const char* share = std::getenv("QX_FIXTURE_SHARE");
  return share ? share : "";
}

RecordedBoxes::RecordedBoxes()
    : boxes_(rt::seams::MessageBoxSeam(), [this](const rt::seams::MessageBoxCall& c) {
        // Every box is recorded and answered with IDOK, while the scope in boxes_ keeps the hook
        // installed.
        calls.push_back(c);
        return IDOK;
      }) {}

std::vector<std::string> RecordedBoxes::Texts() const {
  std::vector<std::string> t;
  for (const auto& c : calls) t.push_back(c.text);
  return t;
}

void SetClipboardText(void* owner, const std::string& text) {
  ASSERT_TRUE(OpenClipboard(static_cast<HWND>(owner)));
  EmptyClipboard();
  std::wstring w = rt::ToWide(text);
  HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE, (w.size() + 1) * sizeof(wchar_t));
  auto* p = static_cast<wchar_t*>(GlobalLock(g));
  std::copy(w.begin(), w.end(), p);
  p[w.size()] = 0;
  GlobalUnlock(g);
  // On success the clipboard owns the memory, so the memory is not freed here. The text carries
  // its terminating zero as CF_UNICODETEXT requires.
  SetClipboardData(CF_UNICODETEXT, g);
  CloseClipboard();
}

std::string ClipboardText(void* owner) {
  std::string out;
  // The answer is "" when the clipboard cannot be opened or holds no Unicode text.
  if (!OpenClipboard(static_cast<HWND>(owner))) return out;
  if (HANDLE h = GetClipboardData(CF_UNICODETEXT)) {
    out = rt::FromWide(static_cast<const wchar_t*>(GlobalLock(h)));
    GlobalUnlock(h);
  }
  CloseClipboard();
  return out;
}

}  // namespace qxtest

namespace {
// Child modes are found without regard to letter case, since some ways of starting a program
// upper-case its whole command line.
int RunChildMode(const char* name, int argc, char** argv) {
  // The map's keys compare with case, so the lookup scans for a case-insensitive match instead. An
  // unknown mode exits with 98.
  for (auto& [key, fn] : qxtest::Children())
    if (_stricmp(key.c_str(), name) == 0) return fn(argc, argv);
  return 98;
}
}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    // 11 is the length of "--qx-child=". The mode is checked before gtest starts, so a child never
    // runs the tests.
    if (_strnicmp(argv[i], "--qx-child=", 11) == 0) return RunChildMode(argv[i] + 11, argc, argv);
  }
  // A program started without arguments can be given its child mode in the environment.
  if (const char* mode = std::getenv("QX_CHILD_MODE"); mode && *mode)
    return RunChildMode(mode, argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
