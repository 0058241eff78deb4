#pragma once
// Shared test helpers: temporary folders, child-process modes of a test executable,
// the fixture drive.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "rt/seams.h"

namespace qxtest {

// A fresh folder under the system's temporary folder, removed with its contents at the end.
// Path() is a Windows path in 1251 bytes, without a trailing backslash.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& Path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "\\" + name; }

 private:
  std::string path_;
};

// Writes bytes to a file (creating it), answers FALSE on failure.
bool WriteFile(const std::string& path, const std::string& bytes);
// The whole file; a missing file gives "" and *ok FALSE.
std::string ReadFile(const std::string& path, bool* ok = nullptr);
bool Exists(const std::string& path);
// Removes a folder and everything under it.
void RemoveTree(const std::string& path);
// A name of rt::TempFileName with every digit of its machine changed: as a run of another
// machine would have written it.
std::string OnOtherMachine(std::string tempFileName);

// A test executable can be started again in a child mode: the child runs the function
// registered under that name and exits with its result. The mode comes from the argument
// --qx-child=<name> (any letter case) or, without it, from the environment variable
// QX_CHILD_MODE.
//   QX_CHILD(waiter) { Sleep(5000); return 0; }
int RegisterChild(const char* name, std::function<int(int argc, char** argv)> fn);
#define QX_CHILD(name)                                                                 \
  static int qx_child_##name(int argc, char** argv);                                   \
  static int qx_child_reg_##name = ::qxtest::RegisterChild(#name, qx_child_##name);     \
  static int qx_child_##name([[maybe_unused]] int argc, [[maybe_unused]] char** argv)

// The full path of this test executable (1251).
std::string SelfPath();
// Command line that starts this executable in child mode <name> with extra arguments.
std::string ChildCommandLine(const std::string& name, const std::string& args = "");
// Starts a child and waits for it (at most timeoutMs); answers its exit code or -1.
int RunChild(const std::string& name, const std::string& args = "", unsigned timeoutMs = 60000);
// Starts a child, waits (at most a minute) until it sets `reached` or ends, lets it run
// `afterMs` more when it set it, then ends it from outside as a kill would. Answers
// WAIT_OBJECT_0 when the child got there, something else when it never did; -1 when it could
// not be started. *process gets the child's id.
unsigned long KillChildWhen(const std::string& name, const std::string& args, void* reached,
                            unsigned long afterMs = 0, unsigned long* process = nullptr);

// Records every message box instead of showing it, for the length of a scope; each answers OK.
class RecordedBoxes {
 public:
  RecordedBoxes();
  RecordedBoxes(const RecordedBoxes&) = delete;
  RecordedBoxes& operator=(const RecordedBoxes&) = delete;
  std::vector<std::string> Texts() const;
  std::vector<rt::seams::MessageBoxCall> calls;

 private:
  rt::Seam<rt::seams::MessageBoxHook>::Scope boxes_;
};

// The clipboard's text (1251) as a window of this process puts or finds it; SetClipboardText
// fails the test when the clipboard cannot be opened.
void SetClipboardText(void* owner, const std::string& text);
std::string ClipboardText(void* owner);

// The fixture drive (e.g. "Q:") mapped to a folder of the build tree; "" when none.
std::string FixtureDrive();
// The same folder under its other names: through Wine's drive Z: (the Linux side's root) and
// as a share (\\server\share); "" where there is none.
std::string FixtureThroughDriveZ();
std::string FixtureShare();

}  // namespace qxtest
