// PlixTask with child modes of this test program.
#include "quarnex/plixtask.h"

#include <windows.h>

#include <string>

#include "qx_handles.h"
#include "qx_test.h"
#include "rt/codepage.h"

namespace {

QX_CHILD(exit0) { return 0; }
QX_CHILD(exit3) { return 3; }
// Returns the argument count, so the parent can tell how many arguments the command line gave the
// child.
QX_CHILD(argcount) { return argc; }
// Waits until the named event (its argument) is set, at most 30 s.
QX_CHILD(waiter) {
  if (argc < 3) return 2;
  // SYNCHRONIZE access is enough to wait on the event. The child returns 4 when the event cannot
  // be opened and 5 when the wait times out.
  HANDLE e = OpenEventW(SYNCHRONIZE, FALSE, rt::ToWide(argv[2]).c_str());
  if (!e) return 4;
  DWORD r = WaitForSingleObject(e, 30000);
  CloseHandle(e);
  return r == WAIT_OBJECT_0 ? 0 : 5;
}

// Waits for the child of the task to end (at most 30 s).
bool WaitEnd(const PlixTask& t) {
  // False when no child was started (null handle) and also when the child is still running after
  // 30 s.
  return t.Handle() && WaitForSingleObject(t.Handle(), 30000) == WAIT_OBJECT_0;
}


TEST(PlixTask, CommandLineAndTaskName) {
  PlixTask t;
  EXPECT_EQ(t.Commandline(), "");
  EXPECT_EQ(t.TaskName(), "");
  // CommandLine stores its text upper-cased, Cyrillic letters included, and sets TaskName to the
  // same text. A later TaskName call changes only the task name.
  t.CommandLine("\"c:\\программы\\prog.exe\" /x ёж");
  EXPECT_EQ(t.Commandline(), "\"C:\\ПРОГРАММЫ\\PROG.EXE\" /X ЁЖ");
  EXPECT_EQ(t.TaskName(), "\"C:\\ПРОГРАММЫ\\PROG.EXE\" /X ЁЖ");
  t.TaskName("c:\\Other.exe");
  EXPECT_EQ(t.TaskName(), "c:\\Other.exe");
  EXPECT_EQ(t.Commandline(), "\"C:\\ПРОГРАММЫ\\PROG.EXE\" /X ЁЖ");
  // The setters return the object, so they chain. Empty or blank texts are ignored and leave both
  // names as they were.
  t.CommandLine("").CommandLine("   ").TaskName("");
  EXPECT_EQ(t.Commandline(), "\"C:\\ПРОГРАММЫ\\PROG.EXE\" /X ЁЖ");
  EXPECT_EQ(t.TaskName(), "c:\\Other.exe");
}

TEST(PlixTask, NothingStartedAnswersNothing) {
  PlixTask t;
  // Without a command line, none of the three ways to start runs anything, and every query answers
  // zero, false or null.
  t.Launch().Launch1().Create();
  EXPECT_FALSE(t.IsTask());
  EXPECT_EQ(t.Returncode(), 0u);
  EXPECT_FALSE(t.StillRunning());
  EXPECT_FALSE(t.Running());
  EXPECT_EQ(t.TaskId(), 0u);
  EXPECT_EQ(t.ThreadId(), 0u);
  EXPECT_EQ(t.Handle(), nullptr);
  EXPECT_EQ(t.HandleThread(), nullptr);
}

TEST(PlixTask, WaitingChild) {
  // The process id in the name keeps runs of this test in parallel processes from sharing one
  // event. The event is manual-reset and starts unset.
  std::string event = "QX_PLIXTASK_" + std::to_string(GetCurrentProcessId());
  HANDLE e = CreateEventW(nullptr, TRUE, FALSE, rt::ToWide(event).c_str());
  ASSERT_NE(e, nullptr);
  PlixTask t;
  t.Title("Дочерняя задача");
  t.CommandLine(qxtest::ChildCommandLine("waiter", event));
  t.Launch();
  ASSERT_NE(t.Handle(), nullptr);
  EXPECT_NE(t.HandleThread(), nullptr);
  EXPECT_NE(t.TaskId(), 0u);
  EXPECT_EQ(t.ProcessId(), t.TaskId());
  EXPECT_NE(t.ThreadId(), 0u);
  EXPECT_EQ(GetProcessId(t.Handle()), t.TaskId());
  EXPECT_TRUE(t.IsTask());
  // 259 is STILL_ACTIVE, the exit code Windows reports for a process that has not ended.
  EXPECT_EQ(t.Returncode(), 259u);
  EXPECT_TRUE(t.StillRunning());
  EXPECT_TRUE(t.Running());

  SetEvent(e);
  ASSERT_TRUE(WaitEnd(t));
  EXPECT_FALSE(t.StillRunning());
  EXPECT_FALSE(t.IsTask());
  EXPECT_EQ(t.Returncode(), 0u);
  CloseHandle(e);
}

TEST(PlixTask, ExitCodesOfEndedChildren) {
  struct Case {
    const char* mode;
    bool isTask;
    uint32_t code;
  } cases[] = {{"exit0", false, 0}, {"exit3", true, 3}};
  for (const auto& c : cases) {
    PlixTask t;
    t.CommandLine(qxtest::ChildCommandLine(c.mode)).Create();
    ASSERT_TRUE(WaitEnd(t)) << c.mode;
    EXPECT_EQ(t.IsTask(), c.isTask) << c.mode;
    EXPECT_EQ(t.Returncode(), c.code) << c.mode;
    // An ended child is not running, whatever its exit code.
    EXPECT_FALSE(t.StillRunning()) << c.mode;
    EXPECT_FALSE(t.Running()) << c.mode;
    }
}

TEST(PlixTask, FailedStartKeepsTheLatestChild) {
  PlixTask t;
  t.CommandLine(qxtest::ChildCommandLine("exit3")).Launch();
  ASSERT_TRUE(WaitEnd(t));
  uint32_t id = t.TaskId();
  void* handle = t.Handle();
  // A start that fails keeps the id, the handle and the exit code of the child started before it.
  t.CommandLine("C:\\nowhere\\missing.exe").Launch();
  EXPECT_EQ(t.TaskId(), id);
  EXPECT_EQ(t.Handle(), handle);
  EXPECT_EQ(t.Returncode(), 3u);
  // Launch1 starts the program named by TaskName, and a missing program there also leaves the
  // earlier child in place.
  t.TaskName("C:\\nowhere\\missing.exe").Launch1();
  EXPECT_EQ(t.TaskId(), id);
}

// The object closes the child's handles when it goes, and a start closes those of the start
// before: no count of starts leaves a handle behind.
TEST(PlixTask, LeavesNoHandleOpen) {
  struct Case {
    const char* name;
    int objects;
    int startsPerObject;
  } cases[] = {{"one start per object", 2, 1}, {"three starts of one object", 1, 3}};
  for (const auto& c : cases) {
    int before = qxtest::OpenHandleCount();
    ASSERT_GT(before, 0) << c.name;
    for (int round = 0; round < c.objects; ++round) {
      PlixTask t;
      t.CommandLine(qxtest::ChildCommandLine("exit0"));
      for (int i = 0; i < c.startsPerObject; ++i) {
        t.Launch();
        ASSERT_TRUE(WaitEnd(t)) << c.name;
      }
    }
    EXPECT_EQ(qxtest::OpenHandleCount(), before) << c.name;
  }
}

TEST(PlixTask, ProgramByItsFullNameWithBlanks) {
  qxtest::TempDir dir;
  std::string copy = dir / "дочерняя программа.exe";
  ASSERT_TRUE(CopyFileW(rt::ToWide(qxtest::SelfPath()).c_str(), rt::ToWide(copy).c_str(), FALSE));
  std::string self = qxtest::SelfPath();
  std::string bin = self.substr(0, self.find_last_of('\\') + 1);
  // The DLLs are copied next to the copy so that it can load them from its own folder.
  for (const char* dll : {"PLATFORM.dll", "QUARNEX.dll"})
    ASSERT_TRUE(CopyFileW(rt::ToWide(bin + dll).c_str(), rt::ToWide(dir / dll).c_str(), FALSE));
  // The copy, started without arguments, learns its mode from the environment.
  SetEnvironmentVariableW(L"QX_CHILD_MODE", L"argcount");
  PlixTask t;
  // The child inherits the environment variable at start. Clearing the variable right after the
  // start keeps later children from running this mode.
  t.TaskName(copy).Launch1();
  SetEnvironmentVariableW(L"QX_CHILD_MODE", nullptr);
  ASSERT_TRUE(WaitEnd(t));
  EXPECT_EQ(t.Returncode(), 1u) << "the path with blanks is one argument";
}

TEST(PlixTask, ModuleFunctions) {
  // The exported function, not the macro of <windows.h>.
  EXPECT_EQ((MAKELANGID)(0, 1), 0x400u);
  EXPECT_EQ((MAKELANGID)(7, 1), 0x407u);
  SetLastError(ERROR_FILE_NOT_FOUND);
  // The text for the last error is expected without a trailing line break.
  std::string text = LASTPROCERRORASTEXT();
  EXPECT_FALSE(text.empty());
  EXPECT_NE(text.back(), '\n');
  DUMMY();
}

}  // namespace
