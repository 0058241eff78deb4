// Times the synchronization engine on two folders: the scan of both roots and one run, with
// progress that shows nothing ("sync") or with the progress dialog on the screen ("dialog").
// "timer" scans and runs twice on one state, as the program's timer does, and times both.
// As a floor, "floor" does the least that a Win32 program does to copy the same tree: walk
// it, make the folders, and copy each file with its time, in 1 MiB blocks; "list" lists both
// trees as the least that any run must do, the floor of a run with nothing to copy, and lists
// them again in the same process ("again"), the floor of a timer's repeated run.
//   bench_sync sync|dialog|timer|floor|list <source> <target> [copying threads]
#include <windows.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "wprogress.h"
#include "rt/codepage.h"
#include "sync_engine.h"

namespace {

double Now() {
  LARGE_INTEGER f, c;
  QueryPerformanceFrequency(&f);
  QueryPerformanceCounter(&c);
  return static_cast<double>(c.QuadPart) / static_cast<double>(f.QuadPart);
}

long long files = 0;

bool CopyTree(const std::wstring& from, const std::wstring& to, std::vector<char>& buf) {
  CreateDirectoryW(to.c_str(), nullptr);
  WIN32_FIND_DATAW fd;
  HANDLE h = FindFirstFileExW((from + L"\\*").c_str(), FindExInfoBasic, &fd, FindExSearchNameMatch,
                              nullptr, FIND_FIRST_EX_LARGE_FETCH);
  if (h == INVALID_HANDLE_VALUE) return false;
  do {
    std::wstring n = fd.cFileName;
    if (n == L"." || n == L"..") continue;
    if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      CopyTree(from + L"\\" + n, to + L"\\" + n, buf);
      continue;
    }
    HANDLE s = CreateFileW((from + L"\\" + n).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                           OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    HANDLE d = CreateFileW((to + L"\\" + n).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    DWORD got = 0, put = 0;
    while (ReadFile(s, buf.data(), static_cast<DWORD>(buf.size()), &got, nullptr) && got > 0)
      WriteFile(d, buf.data(), got, &put, nullptr);
    SetFileTime(d, nullptr, nullptr, &fd.ftLastWriteTime);
    CloseHandle(s);
    CloseHandle(d);
    ++files;
  } while (FindNextFileW(h, &fd));
  FindClose(h);
  return true;
}

long long entries = 0;

void ListTree(const std::wstring& dir) {
  WIN32_FIND_DATAW fd;
  HANDLE h = FindFirstFileExW((dir + L"\\*").c_str(), FindExInfoBasic, &fd, FindExSearchNameMatch,
                              nullptr, FIND_FIRST_EX_LARGE_FETCH);
  if (h == INVALID_HANDLE_VALUE) return;
  do {
    const wchar_t* n = fd.cFileName;
    if (n[0] == L'.' && (n[1] == 0 || (n[1] == L'.' && n[2] == 0))) continue;
    ++entries;
    if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ListTree(dir + L"\\" + n);
  } while (FindNextFileW(h, &fd));
  FindClose(h);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: bench_sync sync|dialog|floor|list <source> <target>\n");
    return 2;
  }
  std::wstring mode = argv[1];
  if (mode == L"floor") {
    std::vector<char> buf(1 << 20);
    double t0 = Now();
    CopyTree(argv[2], argv[3], buf);
    std::printf("total=%.3f files=%lld\n", Now() - t0, files);
    return 0;
  }
  if (mode == L"list") {
    double t0 = Now();
    ListTree(argv[2]);
    ListTree(argv[3]);
    double t1 = Now();
    ListTree(argv[2]);
    ListTree(argv[3]);
    std::printf("total=%.3f again=%.3f entries=%lld\n", t1 - t0, Now() - t1, entries / 2);
    return 0;
  }
  mirvalt::RunOptions options;
  if (argc > 4) options.workers = _wtoi(argv[4]);  // copying threads; 0 lets the engine choose
  GSTRU state;
  if (mode == L"timer") {
    double t[3];
    mirvalt::QuietProgress quiet;
    mirvalt::RunReport r;
    for (int i = 0; i < 2; ++i) {
      t[i] = Now();
      mirvalt::RescanRoots(state, rt::FromWide(argv[2]), rt::FromWide(argv[3]));
      r = mirvalt::RunSync(state, quiet, options);
    }
    t[2] = Now();
    std::printf("first=%.3f total=%.3f copied=%d replaced=%d failed=%d\n", t[1] - t[0],
                t[2] - t[1], r.copied, r.replaced, r.failed + r.notOpened + r.skipped);
    return r.failed + r.notOpened + r.skipped ? 1 : 0;
  }
  double t0 = Now();
  mirvalt::RescanRoots(state, rt::FromWide(argv[2]), rt::FromWide(argv[3]));
  double t1 = Now();
  mirvalt::QuietProgress quiet;
  auto owner = std::make_shared<gui::ShellWindow>();
  std::unique_ptr<DualProgress> dialog;
  if (mode == L"dialog" && owner->Init()) dialog = std::make_unique<DualProgress>(owner.get());
  mirvalt::RunReport r = mirvalt::RunSync(
      state, dialog ? static_cast<mirvalt::SyncProgress&>(*dialog) : quiet, options);
  double t2 = Now();
  std::printf("scan=%.3f run=%.3f total=%.3f copied=%d replaced=%d failed=%d\n", t1 - t0, t2 - t1,
              t2 - t0, r.copied, r.replaced, r.failed + r.notOpened + r.skipped);
  return r.failed + r.notOpened + r.skipped ? 1 : 0;
}
