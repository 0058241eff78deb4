// The real program under Wine, driven like a user: the dialog from the menu, folders picked in
// the trees, one synchronization, then the timer; the folders are checked on disk.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "qx_picture.h"
#include "qx_test.h"
#include "mirvalt_ids.h"
#include "remote.h"
#include "rt/codepage.h"
#include "rt/strings.h"

namespace {

using namespace qxprog;

// The id the class library gives a window's timer: a posted tick of it is what the timer
// would deliver.
constexpr WPARAM kLibraryTimerId = 0x5154;

const std::string kCaption = "Синхронизация";
const std::string kError = "Ошибка";

// Q:\<name> with a source and a target folder, removed at the end.
class Fixture {
 public:
  Fixture() {
    drive = qxtest::FixtureDrive();
    name = "e2e" + std::to_string(GetCurrentProcessId());
    base = drive + "\\" + name;
    qxtest::RemoveTree(base);
    CreateDirectoryW(rt::ToWide(base).c_str(), nullptr);
    CreateDirectoryW(rt::ToWide(base + "\\Источник").c_str(), nullptr);
    CreateDirectoryW(rt::ToWide(base + "\\Источник\\Вложенная").c_str(), nullptr);
    CreateDirectoryW(rt::ToWide(base + "\\Target").c_str(), nullptr);
    qxtest::WriteFile(base + "\\Источник\\a.txt", "alpha");
    qxtest::WriteFile(base + "\\Источник\\Вложенная\\b.txt", "beta");
    qxtest::WriteFile(base + "\\Target\\c.txt", "gamma");
  }
  ~Fixture() { qxtest::RemoveTree(base); }
  std::string Src(const std::string& rel = "") const {
    return base + "\\Источник" + (rel.empty() ? "" : "\\" + rel);
  }
  std::string Dst(const std::string& rel = "") const {
    return base + "\\Target" + (rel.empty() ? "" : "\\" + rel);
  }
  std::string drive, name, base;
};

HWND Item(HWND dlg, int id) { return GetDlgItem(dlg, id); }

// Clicks a control of the program's dialog as the user does.
bool Click(HWND dlg, int id) { return PostMessageW(Item(dlg, id), BM_CLICK, 0, 0); }

// The program's error box: answers its text and closes it.
std::string TakeErrorBox(DWORD pid) {
  HWND box = FindTopWindow(pid, 20000, L"#32770", &kError);
  if (!box) return "<no box>";
  std::string text = TextOf(GetDlgItem(box, 0xFFFF));
  PostMessageW(box, WM_COMMAND, IDOK, 0);
  WaitFor([&] { return !IsWindow(box); });
  return text;
}

struct BoxSearch {
  DWORD pid;
  HWND dlg;
  HWND found = nullptr;
};

BOOL CALLBACK MatchRunMessage(HWND h, LPARAM p) {
  auto* s = reinterpret_cast<BoxSearch*>(p);
  DWORD owner = 0;
  GetWindowThreadProcessId(h, &owner);
  wchar_t cls[64] = {};
  GetClassNameW(h, cls, 64);
  if (owner == s->pid && IsWindowVisible(h) && GetWindow(h, GW_OWNER) == s->dlg &&
      std::wstring(cls) == L"#32770" && TextOf(h) == kCaption) {
    s->found = h;
    return FALSE;
  }
  return TRUE;
}

// The box that tells what a run could not do: the dialog's own, with its caption. Answers its
// text and closes it, or "<no box>" when none came within the time.
std::string RunMessage(DWORD pid, HWND dlg, DWORD ms) {
  BoxSearch s{pid, dlg};
  WaitFor(
      [&] {
        EnumWindows(MatchRunMessage, reinterpret_cast<LPARAM>(&s));
        return s.found != nullptr;
      },
      ms);
  if (!s.found) return "<no box>";
  // The dialog waits for the box: nothing is started from it meanwhile.
  EXPECT_FALSE(IsWindowEnabled(dlg));
  std::string text = TextOf(GetDlgItem(s.found, 0xFFFF));
  PostMessageW(s.found, WM_COMMAND, IDOK, 0);
  WaitFor([&] { return !IsWindow(s.found); });
  return text;
}

using qxtest::Picture;

// The dialog's picture from the screen, saved as a bitmap under the build tree.
Picture Capture(HWND h, const std::string& file) {
  Picture p = qxtest::Capture(h, qxtest::CaptureFrom::Screen);
  qxtest::WriteFile(file, qxtest::BitmapFile(p));
  return p;
}

// Dark pixels (drawn text and lines) inside a control's area of the dialog's picture.
int DarkIn(const Picture& p, HWND dlg, HWND control) { return qxtest::CountDark(p, dlg, control, 2); }

std::string BuildFolder() {
  std::string self = qxtest::SelfPath();
  std::string bin = self.substr(0, self.find_last_of('\\'));
  return bin.substr(0, bin.find_last_of('\\'));
}

TEST(ProgramEndToEnd, PicksTwoFoldersAndKeepsThemInStepOnceAndByTimer) {
  ASSERT_FALSE(qxtest::FixtureDrive().empty());
  Fixture f;
  Program program;
  ASSERT_TRUE(program.Start());
  HWND main = FindTopWindow(program.Id(), 20000);
  ASSERT_NE(main, nullptr) << "no main window";
  EXPECT_EQ(TextOf(main), kCaption);

  // The menu command opens the dialog, owned by the main window.
  PostMessageW(main, WM_COMMAND, IDM_SYNCHRONIZE, 0);
  HWND dlg = FindTopWindow(program.Id(), 20000, L"#32770", &kCaption);
  ASSERT_NE(dlg, nullptr) << "no synchronization dialog";
  EXPECT_EQ(GetWindow(dlg, GW_OWNER), main);
  // Modal: the dialog shows itself, then disables its owner, while this process looks on.
  EXPECT_TRUE(WaitFor([&] { return !IsWindowEnabled(main); }));

  // Start state: one-time mode, the timer controls hidden.
  EXPECT_EQ(SendMessageW(Item(dlg, IDC_ONCE), BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(SendMessageW(Item(dlg, IDC_BY_TIMER), BM_GETCHECK, 0, 0), BST_UNCHECKED);
  for (int id : {108, 109, 110, 111, 112}) EXPECT_FALSE(IsWindowVisible(Item(dlg, id))) << id;
  EXPECT_TRUE(IsWindowEnabled(Item(dlg, IDC_SYNCHRONIZE)));
  EXPECT_EQ(TextOf(Item(dlg, IDC_SYNCHRONIZE)), "Синхронизация");

  // Nothing picked: the first check's message.
  ASSERT_TRUE(Click(dlg, IDC_SYNCHRONIZE));
  EXPECT_EQ(TakeErrorBox(program.Id()), "Не выбрали источник синранизации!");

  // Both trees list the drives, the fixture drive among them.
  RemoteTree left(program.Handle(), Item(dlg, IDC_SOURCE_TREE)),
      right(program.Handle(), Item(dlg, IDC_TARGET_TREE));
  ASSERT_TRUE(left.Ok() && right.Ok());
  const std::vector<std::string> drives = left.Labels(TVI_ROOT);
  EXPECT_EQ(right.Labels(TVI_ROOT), drives);
  const std::string q(1, f.drive[0]);
  ASSERT_NE(std::find(drives.begin(), drives.end(), q), drives.end());
  EXPECT_NE(std::find(drives.begin(), drives.end(), "C"), drives.end());

  // Down to the two folders: the drive, the fixture's folder, then the source and target.
  auto pick = [&](RemoteTree& tree, const std::string& folder) -> HTREEITEM {
    HTREEITEM drive = tree.Find(TVI_ROOT, q);
    if (!drive || !tree.Expand(drive)) return nullptr;
    HTREEITEM base = tree.Find(drive, f.name);
    if (!base || !tree.Expand(base)) return nullptr;
    return tree.Find(base, folder);
  };
  HTREEITEM src = pick(left, "Источник");
  HTREEITEM dst = pick(right, "Target");
  ASSERT_NE(src, nullptr);
  ASSERT_NE(dst, nullptr);
  // The base folder shows its children after the unlabelled placeholder.
  {
    HTREEITEM base = left.Find(left.Find(TVI_ROOT, q), f.name);
    std::vector<std::string> labels = left.Labels(base);
    ASSERT_FALSE(labels.empty());
    EXPECT_EQ(labels.front(), "");
    EXPECT_EQ(std::set<std::string>(labels.begin() + 1, labels.end()),
              (std::set<std::string>{"Источник", "Target"}));
  }
  ASSERT_TRUE(left.Click(src));
  ASSERT_TRUE(right.Click(dst));
  const std::string srcPath = q + ":\\" + rt::Upper(f.name) + "\\ИСТОЧНИК";
  const std::string dstPath = q + ":\\" + rt::Upper(f.name) + "\\TARGET";
  EXPECT_TRUE(WaitFor([&] { return TextOf(Item(dlg, IDC_SOURCE_PATH)) == srcPath; }))
      << TextOf(Item(dlg, IDC_SOURCE_PATH));
  EXPECT_TRUE(WaitFor([&] { return TextOf(Item(dlg, IDC_TARGET_PATH)) == dstPath; }))
      << TextOf(Item(dlg, IDC_TARGET_PATH));

  // The dialog as the user sees it: both trees and the Russian texts drawn.
  {
    RedrawWindow(dlg, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    Sleep(500);
    CreateDirectoryW(rt::ToWide(BuildFolder() + "\\screens").c_str(), nullptr);
    Picture p = Capture(dlg, BuildFolder() + "\\screens\\WMIRVALT.bmp");
    std::set<uint32_t> colours;
    for (int y = 0; y < p.height; y += 2)
      for (int x = 0; x < p.width; x += 2) colours.insert(p.At(x, y));
    EXPECT_GE(colours.size(), 3u) << "a blank picture";
    for (int id : {100, 101, 102, 103, 104, 105, 106, 107})
      EXPECT_GT(DarkIn(p, dlg, Item(dlg, id)), 20) << "nothing drawn in control " << id;
  }

  // One synchronization: each side gets what only the other had.
  ASSERT_TRUE(Click(dlg, IDC_SYNCHRONIZE));
  EXPECT_TRUE(WaitFor([&] {
    return qxtest::Exists(f.Dst("a.txt")) && qxtest::Exists(f.Dst("Вложенная\\b.txt")) &&
           qxtest::Exists(f.Src("c.txt"));
  }));
  EXPECT_EQ(qxtest::ReadFile(f.Dst("a.txt")), "alpha");
  EXPECT_EQ(qxtest::ReadFile(f.Dst("Вложенная\\b.txt")), "beta");
  EXPECT_EQ(qxtest::ReadFile(f.Src("c.txt")), "gamma");
  // A run without problems tells nothing.
  EXPECT_EQ(RunMessage(program.Id(), dlg, 1000), "<no box>");

  // A file that another program keeps open for writing, as an editor does: the run says so
  // after it, in one box of the dialog's own, naming the file and why.
  qxtest::WriteFile(f.Src("held.txt"), "being edited");
  {
    HANDLE held = CreateFileW(rt::ToWide(f.Src("held.txt")).c_str(), GENERIC_READ | GENERIC_WRITE,
                              FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(Click(dlg, IDC_SYNCHRONIZE));
    EXPECT_EQ(RunMessage(program.Id(), dlg, 20000),
              "Не синхронизировано файлов и папок: 1\n\n" + srcPath +
                  "\\held.txt — занят другой программой");
    CloseHandle(held);
  }
  EXPECT_FALSE(qxtest::Exists(f.Dst("held.txt")));
  // Let go, it is copied by the next run, which has nothing to tell.
  ASSERT_TRUE(Click(dlg, IDC_SYNCHRONIZE));
  EXPECT_TRUE(WaitFor([&] { return qxtest::Exists(f.Dst("held.txt")); }));
  EXPECT_EQ(RunMessage(program.Id(), dlg, 1000), "<no box>");
  EXPECT_EQ(qxtest::ReadFile(f.Dst("held.txt")), "being edited");

  // Timer mode: the timer controls appear and the synchronize button is disabled.
  ASSERT_TRUE(Click(dlg, IDC_BY_TIMER));
  EXPECT_TRUE(WaitFor([&] { return !IsWindowEnabled(Item(dlg, IDC_SYNCHRONIZE)); }));
  SendWithin(dlg, WM_NULL, 0, 0);  // the click has been handled
  for (int id : {108, 109, 110, 111, 112}) EXPECT_TRUE(IsWindowVisible(Item(dlg, id))) << id;
  EXPECT_TRUE(IsWindowEnabled(Item(dlg, IDC_START)));
  EXPECT_FALSE(IsWindowEnabled(Item(dlg, IDC_STOP)));

  // No interval yet.
  ASSERT_TRUE(Click(dlg, IDC_START));
  EXPECT_EQ(TakeErrorBox(program.Id()), "Не ввели интервал синхронизации!");
  EXPECT_TRUE(IsWindowEnabled(Item(dlg, IDC_START)));

  // Every minute; the start runs once at once.
  // Typed as the user does: the field takes the focus, then the digit.
  {
    const DWORD thread = GetWindowThreadProcessId(dlg, nullptr);
    ASSERT_TRUE(AttachThreadInput(GetCurrentThreadId(), thread, TRUE));
    SetFocus(Item(dlg, IDC_MINUTES));
    AttachThreadInput(GetCurrentThreadId(), thread, FALSE);
    SendWithin(dlg, WM_NULL, 0, 0);
    PostMessageW(Item(dlg, IDC_MINUTES), WM_CHAR, '1', 0x20001);
    SendWithin(dlg, WM_NULL, 0, 0);
  }
  qxtest::WriteFile(f.Dst("early.txt"), "early");
  ASSERT_TRUE(Click(dlg, IDC_START));
  EXPECT_TRUE(WaitFor([&] { return qxtest::Exists(f.Src("early.txt")); }));
  EXPECT_TRUE(WaitFor([&] {
    return IsWindowEnabled(Item(dlg, IDC_STOP)) && !IsWindowEnabled(Item(dlg, IDC_START));
  }));

  // A file made after the start comes over with the next tick.
  qxtest::WriteFile(f.Src("late.txt"), "late");
  Sleep(300);
  EXPECT_FALSE(qxtest::Exists(f.Dst("late.txt")));
  PostMessageW(dlg, WM_TIMER, kLibraryTimerId, 0);
  EXPECT_TRUE(WaitFor([&] { return qxtest::Exists(f.Dst("late.txt")); }));
  EXPECT_EQ(qxtest::ReadFile(f.Dst("late.txt")), "late");

  // Stop: start is enabled again, and a tick no longer synchronizes.
  ASSERT_TRUE(Click(dlg, IDC_STOP));
  EXPECT_TRUE(WaitFor([&] {
    return IsWindowEnabled(Item(dlg, IDC_START)) && !IsWindowEnabled(Item(dlg, IDC_STOP));
  }));
  qxtest::WriteFile(f.Src("after-stop.txt"), "x");
  PostMessageW(dlg, WM_TIMER, kLibraryTimerId, 0);
  SendWithin(dlg, WM_NULL, 0, 0);  // the tick has been handled
  Sleep(300);
  EXPECT_FALSE(qxtest::Exists(f.Dst("after-stop.txt")));

  // Closing the dialog gives the main window back; "Выход" ends the program.
  PostMessageW(dlg, WM_CLOSE, 0, 0);
  EXPECT_TRUE(WaitFor([&] { return !IsWindow(dlg); }));
  EXPECT_TRUE(WaitFor([&] { return IsWindowEnabled(main) != FALSE; }));
  PostMessageW(main, WM_COMMAND, IDM_EXIT, 0);
  DWORD code = 1;
  EXPECT_TRUE(program.WaitEnd(20000, &code));
  EXPECT_EQ(code, 0u);
}

}  // namespace
