// The single-instance test across processes, the Insert toggle, drive types and the
// line-break cleaner.
#include "quarnex/system.h"

#include <windows.h>

#include <cstdlib>
#include <string>

#include "qx_handles.h"
#include "qx_test.h"
#include "rt/seams.h"

namespace {

// Answers 1 when the name (its argument) is taken already, 0 when this process took it.
QX_CHILD(ask) {
  if (argc < 3) return 9;
  return AppAlreadyRun(argv[2]) ? 1 : 0;
}

std::string UniqueName(const char* what) {
  return std::string("QX-") + what + "-" + std::to_string(GetCurrentProcessId());
}

TEST(AppAlreadyRun, OneHolderPerNameAcrossProcesses) {
  const std::string name = UniqueName("single");
  // Nobody holds the name: a process that asks gets it, and gives it up when it ends.
  EXPECT_EQ(qxtest::RunChild("ask", name), 0);
  EXPECT_EQ(qxtest::RunChild("ask", name), 0);

  // This process takes it: another process is told it runs already, as is this one again.
  EXPECT_FALSE(AppAlreadyRun(name.c_str()));
  EXPECT_EQ(qxtest::RunChild("ask", name), 1);
  EXPECT_TRUE(AppAlreadyRun(name.c_str()));
  // Names are told apart.
  EXPECT_EQ(qxtest::RunChild("ask", UniqueName("other")), 0);
}

// Only the call that made the mutex keeps a handle, for the life of the process.
TEST(AppAlreadyRun, AskingAgainKeepsNoFurtherHandle) {
  const std::string name = UniqueName("again");
  ASSERT_FALSE(AppAlreadyRun(name.c_str()));
  int before = qxtest::OpenHandleCount();
  ASSERT_GT(before, 0);
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(AppAlreadyRun(name.c_str()));
  EXPECT_EQ(qxtest::OpenHandleCount(), before);
  // The mutex still marks the name as taken for other processes.
  EXPECT_EQ(qxtest::RunChild("ask", name), 1);
}

TEST(AppAlreadyRun, NameThatCannotBeMadeCountsAsRunning) {
  // A backslash is not allowed in a plain kernel object name: the mutex cannot be made.
  EXPECT_TRUE(AppAlreadyRun("QX\\no\\such\\namespace"));
}

TEST(SSetInsert, SetsAndClearsTheToggleKeepingThePressedBit) {
  BYTE keys[256];
  ASSERT_TRUE(GetKeyboardState(keys));
  keys[VK_INSERT] = 0;
  ASSERT_TRUE(SetKeyboardState(keys));

  SSetInsert(true);
  EXPECT_EQ(GetKeyState(VK_INSERT) & 1, 1);
  SSetInsert(false);
  EXPECT_EQ(GetKeyState(VK_INSERT) & 1, 0);

  // Held down and toggled on: clearing keeps it held.
  keys[VK_INSERT] = 0x81;
  ASSERT_TRUE(SetKeyboardState(keys));
  SSetInsert(false);
  EXPECT_EQ(GetKeyState(VK_INSERT) & 0x8001, 0x8000);
  SSetInsert(true);
  EXPECT_EQ(GetKeyState(VK_INSERT) & 0x8001, 0x8001);
  keys[VK_INSERT] = 0;
  SetKeyboardState(keys);
}

// A drive letter that no drive uses, or "" when every letter is taken.
std::string FreeLetter() {
  DWORD used = GetLogicalDrives();
  for (char c = 'Y'; c >= 'D'; --c)
    if (!(used & (1u << (c - 'A')))) return std::string(1, c);
  return "";
}

TEST(WhereAmI, DriveTypeOfThePathsRoot) {
  const std::string q = qxtest::FixtureDrive();
  ASSERT_FALSE(q.empty()) << "no fixture drive";
  const std::string free = FreeLetter();
  ASSERT_FALSE(free.empty());
  const char* share = std::getenv("QX_FIXTURE_SHARE");
  ASSERT_NE(share, nullptr) << "no fixture share";

  const struct {
    std::string path;
    int type;
  } cases[] = {
      {"C:\\", DRIVE_FIXED},
      {"C:\\windows\\system32\\kernel32.dll", DRIVE_FIXED},
      {q + "\\no\\such\\folder", DRIVE_FIXED},
      {free + ":\\", DRIVE_NO_ROOT_DIR},
      {free + ":\\folder\\file.txt", DRIVE_NO_ROOT_DIR},
      // A UNC path is on a network drive, whatever the system says of the folder behind it.
      {std::string(share) + "\\folder\\file.txt", DRIVE_REMOTE},
      {std::string(share), DRIVE_REMOTE},
      {"\\\\qx-no-server\\no-share\\folder", DRIVE_REMOTE},
  };
  for (const auto& c : cases) EXPECT_EQ(WhereAmI(c.path), c.type) << c.path;

  // Every other type is the system's answer for the first three characters.
  for (unsigned type : {DRIVE_UNKNOWN, DRIVE_NO_ROOT_DIR, DRIVE_REMOVABLE, DRIVE_FIXED,
                        DRIVE_REMOTE, DRIVE_CDROM, DRIVE_RAMDISK}) {
    std::string asked;
    auto drives = rt::seams::DriveTypeSeam().Install([&](const std::string& root) {
      asked = root;
      return type;
    });
    EXPECT_EQ(WhereAmI("E:\\data\\x.txt"), int(type));
    EXPECT_EQ(asked, "E:\\");
  }
  // The second argument changes nothing.
  EXPECT_EQ(WhereAmI("C:\\", rt::Value("A:\\")), DRIVE_FIXED);
  EXPECT_EQ(WhereAmI(free + ":\\", rt::Value(3)), DRIVE_NO_ROOT_DIR);
}

TEST(KiLL1310, RemovesLineBreaksOnly) {
  const struct {
    std::string in, out;
  } cases[] = {
      {"", ""},
      {"\r\n\f\x8D\r\r\n", ""},
      {"a\r\nb", "ab"},
      {"Строка\x8D\nдва\fтри", "Строкадватри"},
      // Tabs, vertical tabs, NUL bytes and the lower-case letter next to Chr(141) stay.
      {std::string("\tx\x0B\0y\x9D", 6), std::string("\tx\x0B\0y\x9D", 6)},
  };
  for (const auto& c : cases) EXPECT_EQ(KiLL1310(c.in), c.out) << c.in;
}

}  // namespace
