// The real program under Wine: starts, shows its main window, runs as a single instance.
#include <windows.h>

#include "qx_test.h"
#include "rt/codepage.h"

namespace {

// Builds the path of MIRVALT.exe by keeping the test executable's own path up to and including its
// last backslash, so the program must sit in the same folder as the test.
std::wstring ProgramPath() {
  std::string self = qxtest::SelfPath();
  return rt::ToWide(self.substr(0, self.find_last_of('\\') + 1) + "MIRVALT.exe");
}

struct Proc {
  PROCESS_INFORMATION pi{};
  bool Start(const std::wstring& args = L"") {
    // The quotes keep a path with spaces as one argument. Nothing is inserted before args, so any
    // arguments must begin with their own space. The command is a non-const std::wstring passed
    // through data() because CreateProcessW may write into its command buffer.
    std::wstring cmd = L"\"" + ProgramPath() + L"\"" + args;
    STARTUPINFOW si{};
    si.cb = sizeof si;
    return CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                          &pi);
  }
  // The process is killed only if it is still running, so a test that stops at a failed assertion
  // leaves no instance behind. Both handles that CreateProcessW filled in are closed.
  ~Proc() {
    if (pi.hProcess) {
      if (WaitForSingleObject(pi.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(pi.hProcess, 1);
      CloseHandle(pi.hProcess);
      CloseHandle(pi.hThread);
    }
  }
};

struct Search {
  DWORD pid;
  HWND found;
};

BOOL CALLBACK MatchProcess(HWND h, LPARAM lp) {
  auto* s = reinterpret_cast<Search*>(lp);
  DWORD p = 0;
  GetWindowThreadProcessId(h, &p);
  // Only a visible top-level window of the given process with no owner counts as its main window.
  // Returning FALSE stops EnumWindows at the first match.
  if (p == s->pid && IsWindowVisible(h) && !GetWindow(h, GW_OWNER)) {
    s->found = h;
    return FALSE;
  }
  return TRUE;
}

HWND FindMainWindow(DWORD pid, DWORD timeoutMs) {
  Search s{pid, nullptr};
  // Polls every 100 ms. A timeout of 0 makes exactly one pass, and 20000 allows up to 201 passes.
  for (DWORD waited = 0;; waited += 100) {
    EnumWindows(MatchProcess, reinterpret_cast<LPARAM>(&s));
    if (s.found || waited >= timeoutMs) break;
    Sleep(100);
  }
  return s.found;
}

}  // namespace

TEST(Program, StartsOnceAndClosesFromItsMainWindow) {
  Proc first;
  ASSERT_TRUE(first.Start());
  HWND main = FindMainWindow(first.pi.dwProcessId, 20000);
  ASSERT_NE(main, nullptr) << "no main window";
  wchar_t caption[64] = {};
  SendMessageW(main, WM_GETTEXT, 64, reinterpret_cast<LPARAM>(caption));
  EXPECT_EQ(rt::FromWide(caption), "Синхронизация");

  Proc second;
  ASSERT_TRUE(second.Start());
  ASSERT_EQ(WaitForSingleObject(second.pi.hProcess, 20000), WAIT_OBJECT_0)
      << "a second instance kept running";
  EXPECT_EQ(FindMainWindow(second.pi.dwProcessId, 0), nullptr);

  // The message is posted rather than sent, so the test does not block while the first instance
  // handles it.
  PostMessageW(main, WM_CLOSE, 0, 0);
  EXPECT_EQ(WaitForSingleObject(first.pi.hProcess, 20000), WAIT_OBJECT_0);
}
