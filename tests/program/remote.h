#pragma once
// Driving the real program from a test: its process, its windows, and its tree views through
// memory of its own (a tree view's item texts and rectangles do not cross processes).
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

namespace qxprog {

// The program file next to the test executable.
std::wstring ProgramPath();

class Program {
 public:
  Program() = default;
  ~Program();  // ends a program that still runs
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;
  bool Start(const std::wstring& args = L"");
  // TRUE when the program ended within the time (its exit code in *code).
  bool WaitEnd(DWORD ms, DWORD* code = nullptr);
  DWORD Id() const { return pi_.dwProcessId; }
  HANDLE Handle() const { return pi_.hProcess; }

 private:
  PROCESS_INFORMATION pi_{};
};

// A visible top-level window of the process, optionally of a window class and caption (1251),
// waited for at most timeoutMs.
HWND FindTopWindow(DWORD pid, DWORD timeoutMs, const wchar_t* windowClass = nullptr,
                   const std::string* caption = nullptr);
// A window's text (1251).
std::string TextOf(HWND h);
// Sends a message with a time limit; FALSE when the window did not answer in time.
bool SendWithin(HWND h, UINT message, WPARAM wParam, LPARAM lParam, DWORD ms = 30000,
                LRESULT* result = nullptr);
// Waits until the condition holds (polling every 50 ms).
template <class F>
bool WaitFor(F condition, DWORD ms = 20000) {
  for (DWORD waited = 0;; waited += 50) {
    if (condition()) return true;
    if (waited >= ms) return false;
    Sleep(50);
  }
}

// A tree view of another process.
class RemoteTree {
 public:
  RemoteTree(HANDLE process, HWND tree);
  ~RemoteTree();
  RemoteTree(const RemoteTree&) = delete;
  RemoteTree& operator=(const RemoteTree&) = delete;
  bool Ok() const { return memory_ != nullptr; }
  // The items directly below parent (TVI_ROOT for the root items).
  std::vector<HTREEITEM> Children(HTREEITEM parent) const;
  std::string Label(HTREEITEM item) const;  // 1251
  std::vector<std::string> Labels(HTREEITEM parent) const;
  // The first child of parent with that label, or null.
  HTREEITEM Find(HTREEITEM parent, const std::string& label) const;
  bool Expand(HTREEITEM item) const;
  // Presses and releases the left mouse button on the item's text.
  bool Click(HTREEITEM item) const;

 private:
  HANDLE process_;
  HWND tree_;
  void* memory_ = nullptr;
};

}  // namespace qxprog
