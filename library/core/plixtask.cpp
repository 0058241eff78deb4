// PlixTask: another program started as a child process, never waited for.
#include "quarnex/plixtask.h"

#include <windows.h>

#include <vector>

#include "rt/codepage.h"
#include "rt/strings.h"
#include "rt/value.h"

namespace {

bool IsBlank(std::string_view s) {
  return s.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

}  // namespace

PlixTask::PlixTask() = default;
PlixTask::~PlixTask() = default;

PlixTask& PlixTask::CommandLine(std::string_view commandLine) {
  if (!IsBlank(commandLine)) {
    cCommandLine = rt::Upper(commandLine);
    pszCommandLine = cCommandLine;
    pszTaskName = cCommandLine;
  }
  return *this;
}

PlixTask& PlixTask::TaskName(std::string_view name) {
  if (!IsBlank(name)) pszTaskName = std::string(name);
  return *this;
}

PlixTask& PlixTask::Title(std::string_view title) {
  title_ = rt::ToWide(title);
  return *this;
}

bool PlixTask::Start(const wchar_t* application, std::wstring commandLine) {
  STARTUPINFOW si{};
  si.cb = sizeof si;
  if (!title_.empty()) si.lpTitle = title_.data();
  PROCESS_INFORMATION pi{};
  std::vector<wchar_t> writable(commandLine.begin(), commandLine.end());
  writable.push_back(L'\0');
  if (!CreateProcessW(application, writable.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &si, &pi)) {
    pszLastError = LASTPROCERRORASTEXT();
    return false;
  }
  process_.Reset(pi.hProcess);
  thread_.Reset(pi.hThread);
  processId_ = pi.dwProcessId;
  threadId_ = pi.dwThreadId;
  return true;
}

PlixTask& PlixTask::Launch() {
  if (!pszCommandLine.empty()) Start(nullptr, rt::ToWide(pszCommandLine));
  return *this;
}

PlixTask& PlixTask::Launch1() {
  if (pszAltTask.empty() && pszTaskName.empty()) return *this;
  // The program goes by its full path, never by a search; the child gets that path, quoted,
  // as its command line, so that a path with blanks stays one argument.
  std::wstring name = rt::ToWide(pszTaskName.empty() ? pszAltTask : pszTaskName);
  DWORD n = GetFullPathNameW(name.c_str(), 0, nullptr, nullptr);
  std::wstring full(n, L'\0');
  if (n) full.resize(GetFullPathNameW(name.c_str(), n, full.data(), nullptr));
  if (full.empty()) full = name;
  Start(full.c_str(), L"\"" + full + L"\"");
  return *this;
}

bool PlixTask::IsTask() {
  DWORD code = 0;
  if (!process_.Valid() || !GetExitCodeProcess(process_.Get(), &code)) return false;
  dwReturnCode = code;
  return code != 0;
}

bool PlixTask::StillRunning() const {
  return process_.Valid() && WaitForSingleObject(process_.Get(), 0) == WAIT_TIMEOUT;
}

uint32_t PlixTask::Returncode() {
  IsTask();
  return dwReturnCode;
}

extern "C" QX_API std::string LASTPROCERRORASTEXT() {
  DWORD code = GetLastError();
  wchar_t buf[255];
  DWORD n = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                           code, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), buf, 255, nullptr);
  if (n == 0) return {};
  return rt::FromWide(std::wstring_view(buf, n - 1));
}

#undef MAKELANGID
extern "C" QX_API uint32_t MAKELANGID(uint32_t primary, uint32_t sub) {
  return (sub << 10) | primary;
}

extern "C" QX_API void DUMMY() {}
