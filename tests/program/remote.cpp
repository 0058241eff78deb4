/*
 * Lets a test start the program as a child process, wait for its visible top-level windows, send
 * them messages with time limits, and read, expand or click items of a tree view in the program's
 * own process. Program owns the handles from CreateProcessW. FindTopWindow re-runs EnumWindows
 * with Match on each WaitFor poll. RemoteTree keeps one page inside the program: each request is
 * written there, the message gets that remote address, and the answer is read back.
 */
#include "remote.h"

#include <cstring>

#include "qx_test.h"
#include "rt/codepage.h"

namespace qxprog {

std::wstring ProgramPath() {
  std::string self = qxtest::SelfPath();
  // With no backslash in the path, find_last_of gives npos, npos + 1 wraps to 0, and only the bare
  // file name remains.
  return rt::ToWide(self.substr(0, self.find_last_of('\\') + 1) + "MIRVALT.exe");
}

Program::~Program() {
  if (pi_.hProcess) {
    // A zero wait returns WAIT_TIMEOUT only while the process still runs, so only then is it
    // ended, with exit code 1.
    if (WaitForSingleObject(pi_.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(pi_.hProcess, 1);
    CloseHandle(pi_.hProcess);
    CloseHandle(pi_.hThread);
  }
}

bool Program::Start(const std::wstring& args) {
  // args follows the closing quote directly, so it must bring its own leading space.
  std::wstring cmd = L"\"" + ProgramPath() + L"\"" + args;
  STARTUPINFOW si{};
  si.cb = sizeof si;
  return CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                        &pi_);
}

bool Program::WaitEnd(DWORD ms, DWORD* code) {
  if (WaitForSingleObject(pi_.hProcess, ms) != WAIT_OBJECT_0) return false;
  if (code) GetExitCodeProcess(pi_.hProcess, code);
  return true;
}

namespace {

struct Search {
  DWORD pid;
  const wchar_t* windowClass;
  const std::string* caption;
  HWND found;
};

// Returning TRUE lets EnumWindows go on; FALSE stops it at the first window that passes every
// check.
BOOL CALLBACK Match(HWND h, LPARAM lp) {
  auto* s = reinterpret_cast<Search*>(lp);
  DWORD p = 0;
  GetWindowThreadProcessId(h, &p);
  if (p != s->pid || !IsWindowVisible(h)) return TRUE;
  if (s->windowClass) {
    wchar_t cls[64] = {};
    // Class names longer than 63 characters are cut short, and the comparison is case-insensitive.
    GetClassNameW(h, cls, 64);
    if (_wcsicmp(cls, s->windowClass) != 0) return TRUE;
  }
  if (s->caption && TextOf(h) != *s->caption) return TRUE;
  s->found = h;
  return FALSE;
}

}  // namespace

HWND FindTopWindow(DWORD pid, DWORD timeoutMs, const wchar_t* windowClass,
                   const std::string* caption) {
  Search s{pid, windowClass, caption, nullptr};
  WaitFor(
      [&] {
        EnumWindows(Match, reinterpret_cast<LPARAM>(&s));
        return s.found != nullptr;
      },
      timeoutMs);
  return s.found;
}

std::string TextOf(HWND h) {
  wchar_t buf[1024] = {};
  DWORD_PTR n = 0;
  // SMTO_BLOCK with a 10 s limit: a hung window yields an empty string rather than blocking the
  // test; n is the number of characters copied.
  if (!SendMessageTimeoutW(h, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(buf), SMTO_BLOCK,
                           10000, &n))
    return "";
  return rt::FromWide(std::wstring(buf, n));
}

bool SendWithin(HWND h, UINT message, WPARAM wParam, LPARAM lParam, DWORD ms, LRESULT* result) {
  DWORD_PTR r = 0;
  if (!SendMessageTimeoutW(h, message, wParam, lParam, SMTO_BLOCK, ms, &r)) return false;
  // *result is written only when the window answered in time.
  if (result) *result = static_cast<LRESULT>(r);
  return true;
}

RemoteTree::RemoteTree(HANDLE process, HWND tree) : process_(process), tree_(tree) {
  // One read-write page: the item record at offset 0 and the text at byte 512 (1024 characters, so
  // up to byte 2560) both fit.
  memory_ = VirtualAllocEx(process, nullptr, 4096, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
}

RemoteTree::~RemoteTree() {
  if (memory_) VirtualFreeEx(process_, memory_, 0, MEM_RELEASE);
}

std::vector<HTREEITEM> RemoteTree::Children(HTREEITEM parent) const {
  std::vector<HTREEITEM> out;
  LRESULT r = 0;
  if (parent == TVI_ROOT)
    SendWithin(tree_, TVM_GETNEXTITEM, TVGN_ROOT, 0, 10000, &r);
  else
    SendWithin(tree_, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(parent), 10000, &r);
  for (auto h = reinterpret_cast<HTREEITEM>(r); h;) {
    out.push_back(h);
    // SendWithin leaves r untouched on failure, so clearing it ends the walk instead of repeating
    // the same sibling forever.
    r = 0;
    SendWithin(tree_, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(h), 10000, &r);
    h = reinterpret_cast<HTREEITEM>(r);
  }
  return out;
}

std::string RemoteTree::Label(HTREEITEM item) const {
  if (!memory_) return "";
  // The item record, then the text buffer, in the program's memory.
  auto* base = static_cast<char*>(memory_);
  wchar_t* remoteText = reinterpret_cast<wchar_t*>(base + 512);
  TVITEMW it{};
  it.mask = TVIF_TEXT | TVIF_HANDLE;
  it.hItem = item;
  it.pszText = remoteText;
  it.cchTextMax = 1024;
  const wchar_t empty = 0;
  // An empty string is written first so that a call that fills nothing reads back as "".
  WriteProcessMemory(process_, remoteText, &empty, sizeof empty, nullptr);
  WriteProcessMemory(process_, base, &it, sizeof it, nullptr);
  if (!SendWithin(tree_, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(base))) return "";
  TVITEMW back{};
  // The control may point pszText at its own storage instead of copying into the buffer, so the
  // returned record says where to read.
  ReadProcessMemory(process_, base, &back, sizeof back, nullptr);
  wchar_t text[1024] = {};
  ReadProcessMemory(process_, back.pszText ? back.pszText : remoteText, text,
                    sizeof text - sizeof(wchar_t), nullptr);
  return rt::FromWide(text);
}

std::vector<std::string> RemoteTree::Labels(HTREEITEM parent) const {
  std::vector<std::string> out;
  for (HTREEITEM h : Children(parent)) out.push_back(Label(h));
  return out;
}

HTREEITEM RemoteTree::Find(HTREEITEM parent, const std::string& label) const {
  for (HTREEITEM h : Children(parent))
    if (Label(h) == label) return h;
  return nullptr;
}

bool RemoteTree::Expand(HTREEITEM item) const {
  return SendWithin(tree_, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(item));
}

bool RemoteTree::Click(HTREEITEM item) const {
  if (!memory_) return false;
  RECT r{};
  static_assert(sizeof item <= sizeof r);
  // With wParam TRUE the rectangle is that of the text only; a zero reply means the item is not
  // visible.
  std::memcpy(&r, &item, sizeof item);  // the message takes the item in the rectangle's place
  WriteProcessMemory(process_, memory_, &r, sizeof r, nullptr);
  LRESULT ok = 0;
  if (!SendWithin(tree_, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(memory_), 10000, &ok) ||
      !ok)
    return false;
  ReadProcessMemory(process_, memory_, &r, sizeof r, nullptr);
  // The click lands at the text's centre, e.g. left 20, right 80, top 0, bottom 16 gives (50, 8).
  const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  // Posted, not sent, so the test does not wait for the tree to handle the click.
  return PostMessageW(tree_, WM_LBUTTONDOWN, MK_LBUTTON, at) &&
         PostMessageW(tree_, WM_LBUTTONUP, 0, at);
}

}  // namespace qxprog
