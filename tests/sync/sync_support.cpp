/*
 * Builds test trees on disk and reads them back. Put writes the bytes, stamps the last-write time
 * through a handle that may only write attributes, and sets attribute bits last. LastWrite,
 * Attributes and Snapshot read trees back, and Snapshot's recursive Walk keys every entry by its
 * path relative to the root. Sync scans both roots into a fresh GSTRU and runs once, using a
 * silent progress sink when none is given. Recorder logs each progress call as text and answers
 * both DOPROGRESS calls with the whole percentage. WindowsFileRules installs a file-fault hook for
 * its scope that asks the test's hook first and then WindowsReplaceAnswer, counting refusals.
 */
#include "sync_support.h"

#include <gtest/gtest.h>
#include <windows.h>

#include "qx_test.h"
#include "rt/codepage.h"

namespace synctest {

int64_t Stamp(int year, int month, int day, int hour, int minute, int second, int ms) {
  SYSTEMTIME st{};
  st.wYear = static_cast<WORD>(year);
  st.wMonth = static_cast<WORD>(month);
  st.wDay = static_cast<WORD>(day);
  st.wHour = static_cast<WORD>(hour);
  st.wMinute = static_cast<WORD>(minute);
  st.wSecond = static_cast<WORD>(second);
  st.wMilliseconds = static_cast<WORD>(ms);
  FILETIME ft{};
  SystemTimeToFileTime(&st, &ft);
  // The two 32-bit halves join into one 64-bit tick count, the same layout that LastWrite and Walk
  // build, so stamps compare directly with what is read back.
  return static_cast<int64_t>((static_cast<uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime);
}

std::string Bytes(size_t size, unsigned seed) {
  std::string s(size, '\0');
  // Each byte is the low 8 bits of the state after one xorshift step (shifts 13, 17, 5), so the
  // same size and seed always give the same bytes.
  uint32_t x = seed * 2654435761u + 12345u;
  for (size_t i = 0; i < size; ++i) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    s[i] = static_cast<char>(x);
  }
  return s;
}

void MakeDirs(const std::string& path) {
  std::wstring w = rt::ToWide(path);
  // Starting at index 3 skips a drive prefix such as "C:\". Each backslash and the end of the
  // string close one prefix, so "C:\a\b" creates "C:\a" and then "C:\a\b". Failures, including
  // folders that already exist, are ignored.
  for (size_t i = 3; i <= w.size(); ++i) {
    if (i == w.size() || w[i] == L'\\') CreateDirectoryW(w.substr(0, i).c_str(), nullptr);
  }
}

void Put(const std::string& path, const std::string& bytes, int64_t lastWrite,
         unsigned long attributes) {
  MakeDirs(path.substr(0, path.find_last_of('\\')));
  std::wstring w = rt::ToWide(path);
  // Clearing the attributes first lets an existing read-only file be rewritten; on a new file this
  // call simply fails.
  SetFileAttributesW(w.c_str(), FILE_ATTRIBUTE_NORMAL);
  // ASSERT_* in a void helper returns from Put only, not from the calling test.
  ASSERT_TRUE(qxtest::WriteFile(path, bytes)) << path;
  // The time is set after writing because the write itself changes the last-write time.
  HANDLE h = CreateFileW(w.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
                         nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE) << path;
  // FILETIME holds the low part first: the cast keeps the low 32 bits and the shift supplies the
  // high ones.
  FILETIME ft{static_cast<DWORD>(lastWrite), static_cast<DWORD>(lastWrite >> 32)};
  ASSERT_TRUE(SetFileTime(h, nullptr, nullptr, &ft));
  CloseHandle(h);
  // Attributes go on last so that a read-only bit cannot block the write; zero leaves whatever the
  // write produced.
  if (attributes) {
    ASSERT_TRUE(SetFileAttributesW(w.c_str(), attributes)) << path;
  }
}

int64_t LastWrite(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA d;
  // -1 marks a path whose attributes cannot be read.
  if (!GetFileAttributesExW(rt::ToWide(path).c_str(), GetFileExInfoStandard, &d)) return -1;
  return static_cast<int64_t>((static_cast<uint64_t>(d.ftLastWriteTime.dwHighDateTime) << 32) |
                              d.ftLastWriteTime.dwLowDateTime);
}

unsigned long Attributes(const std::string& path) {
  return GetFileAttributesW(rt::ToWide(path).c_str());
}

namespace {
void Walk(const std::string& root, const std::string& rel, Tree& out) {
  WIN32_FIND_DATAW fd;
  std::string dir = rel.empty() ? root : root + "\\" + rel;
  HANDLE h = FindFirstFileW(rt::ToWide(dir + "\\*").c_str(), &fd);
  // A missing root, or a folder that cannot be listed, adds nothing to the tree.
  if (h == INVALID_HANDLE_VALUE) return;
  do {
    std::wstring n = fd.cFileName;
    if (n == L"." || n == L"..") continue;
    std::string r = (rel.empty() ? "" : rel + "\\") + rt::FromWide(n);
    FileState s;
    s.attributes = fd.dwFileAttributes;
    s.lastWrite =
        static_cast<int64_t>((static_cast<uint64_t>(fd.ftLastWriteTime.dwHighDateTime) << 32) |
                             fd.ftLastWriteTime.dwLowDateTime);
    // Only real folders are descended; a directory that is a reparse point falls to the file
    // branch instead.
    if ((fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
        !(fd.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
      s.bytes = "<dir>";
      s.lastWrite = 0;  // a folder's time changes with what is written into it
      out[r] = s;
      // The folder's entry goes in before its children, whose keys extend it with a backslash, as
      // "a" and then "a\b.txt".
      Walk(root, r, out);
    } else {
      s.bytes = qxtest::ReadFile(root + "\\" + r);
      out[r] = s;
    }
  } while (FindNextFileW(h, &fd));
  FindClose(h);
}
}  // namespace

Tree Snapshot(const std::string& root) {
  Tree t;
  Walk(root, "", t);
  return t;
}

std::vector<std::string> Names(const Tree& t) {
  std::vector<std::string> v;
  // std::map iterates in key order, so the vector comes out sorted.
  for (const auto& [k, s] : t) v.push_back(k);
  return v;
}

mirvalt::RunReport Sync(const std::string& source, const std::string& target,
                        mirvalt::SyncProgress* progress, mirvalt::RunOptions options) {
  GSTRU state;
  mirvalt::RescanRoots(state, source, target);
  mirvalt::QuietProgress quiet;
  return mirvalt::RunSync(state, progress ? *progress : quiet, options);
}

int Recorder::DOPROGRESS1(int64_t advance, int64_t done, int64_t total, int last) {
  int p = mirvalt::WholePercent(done, total);
  // When p equals last the answer is last, which is the same number, so the answer is always the
  // whole percentage.
  int answer = p != last ? p : last;
  calls.push_back("DOPROGRESS1 " + std::to_string(advance) + " " + std::to_string(done) + " " +
                  std::to_string(total) + " " + std::to_string(last));
  // A DOPROGRESS1 before any Bar1Range fails the test, but an empty list is added so the step is
  // still kept.
  if (files.empty()) ADD_FAILURE() << "DOPROGRESS1 before Bar1Range";
  if (files.empty()) files.emplace_back();
  files.back().push_back(Step{advance, done, total, last, answer});
  return answer;
}

int Recorder::DOPROGRESS2(int64_t done, int64_t total, int last) {
  int p = mirvalt::WholePercent(done, total);
  int answer = p != last ? p : last;
  calls.push_back("DOPROGRESS2 " + std::to_string(done) + " " + std::to_string(total) + " " +
                  std::to_string(last));
  overall.push_back(Step{1, done, total, last, answer});
  return answer;
}

bool EndsWith(const std::string& s, const std::string& tail) {
  // The size check comes first so the offset cannot wrap; an empty tail always matches.
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

unsigned long WindowsReplaceAnswer(const rt::seams::FileOpCall& call) {
  if (call.op != rt::seams::FileOp::Replace) return 0;
  std::wstring w = rt::ToWide(call.path);
  DWORD a = GetFileAttributesW(w.c_str());
  // A target that does not exist yet is never refused.
  if (a == INVALID_FILE_ATTRIBUTES) return 0;
  if (a & FILE_ATTRIBUTE_READONLY) return ERROR_ACCESS_DENIED;
  // Opening for DELETE while sharing everything meets a sharing violation when another handle is
  // open without FILE_SHARE_DELETE. FILE_FLAG_OPEN_REPARSE_POINT opens a link itself rather than
  // its target.
  HANDLE h = CreateFileW(w.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (h == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_SHARING_VIOLATION ? ERROR_ACCESS_DENIED : 0;
  CloseHandle(h);
  return 0;
}

WindowsFileRules::WindowsFileRules(rt::seams::FileFaultHook more)
    : rules_(rt::seams::FileFaultSeam(),
             [this, more](const rt::seams::FileOpCall& c) -> unsigned long {
               // A nonzero code from the test's own hook is returned as is and is not counted in
               // refused. The lambda captures this, which is why copying is deleted.
               if (more)
                 if (unsigned long e = more(c)) return e;
               unsigned long e = WindowsReplaceAnswer(c);
               if (e) ++refused;
               return e;
             }) {}

}  // namespace synctest
