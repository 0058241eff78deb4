#pragma once
// Starts another program as a child process, from a command line or from a program name,
// and answers its ids, handles, exit code and whether it still runs. It never waits.
#include <cstdint>
#include <string>
#include <string_view>

#include "quarnex/api.h"
#include "rt/handles.h"

class QX_API PlixTask {
 public:
  PlixTask();
  // Closes the child's process and thread handles (the child itself runs on): a caller that
  // keeps Handle() or HandleThread() beyond the object duplicates it first.
  ~PlixTask();
  PlixTask(const PlixTask&) = delete;
  PlixTask& operator=(const PlixTask&) = delete;

  // Unless blank: the command line in upper case, also as the task name.
  PlixTask& CommandLine(std::string_view commandLine);
  const std::string& Commandline() const { return cCommandLine; }
  // Unless blank: the program that Launch1 starts, as given.
  PlixTask& TaskName(std::string_view name);
  const std::string& TaskName() const { return pszTaskName; }
  // The window title of the child's console.
  PlixTask& Title(std::string_view title);

  PlixTask& Create() { return Launch(); }
  // Starts the command line, when there is one. A successful start closes the handles of the
  // start before; the latest start's ids and handles are the ones answered.
  PlixTask& Launch();
  // Starts the program named by the task name, by its full path and without arguments.
  PlixTask& Launch1();

  // Reads the child's exit code: TRUE when it could be read and is not 0, so also while the
  // child runs (the code then reads 259).
  bool IsTask();
  // TRUE while the child has not ended.
  bool StillRunning() const;
  bool Running() const { return StillRunning(); }
  uint32_t Returncode();
  uint32_t TaskId() const { return processId_; }
  uint32_t ProcessId() const { return TaskId(); }
  uint32_t ThreadId() const { return threadId_; }
  void* Handle() const { return process_.Get(); }
  void* HandleThread() const { return thread_.Get(); }

 private:
  bool Start(const wchar_t* application, std::wstring commandLine);

  uint32_t dwReturnCode = 0;
  std::string pszAltTask;  // nothing sets it; Launch1 also starts when only it is given
  std::string pszTaskName;
  std::string pszLastError;
  // The process block of the latest start.
  rt::ScopedHandle process_;
  rt::ScopedHandle thread_;
  uint32_t processId_ = 0;
  uint32_t threadId_ = 0;
  std::wstring title_;
  std::string pszCommandLine;
  std::string cCommandLine;
};

extern "C" {
// The system's text for the calling thread's last error, without its final character.
QX_API std::string LASTPROCERRORASTEXT();
#pragma push_macro("MAKELANGID")
#undef MAKELANGID
// A Windows language id: (sub shifted left by 10) OR primary.
QX_API uint32_t MAKELANGID(uint32_t primary, uint32_t sub);
#pragma pop_macro("MAKELANGID")
QX_API void DUMMY();
}
