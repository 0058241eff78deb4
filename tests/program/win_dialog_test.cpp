// The synchronization dialog in this process: its controls and start state, the trees on the
// fixture drive, clicks into the path texts, the checks' messages, the timer and its end.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <memory>
#include <string>
#include <vector>

#include "basicshellwindow.h"
#include "program_state.h"
#include "start.h"
#include "wmirvalt.h"
#include "mirvalt_ids.h"
#include "qx_test.h"
#include "rt/codepage.h"
#include "rt/seams.h"
#include "rt/strings.h"
#include "sync_dialog.h"

namespace {

using mirvalt::ChildKey;
using mirvalt::DriveKey;

// Message boxes recorded instead of shown; the last one taken as "caption: text".
class Boxes : public qxtest::RecordedBoxes {
 public:
  std::string Take() {
    if (calls.empty()) return "<none>";
    std::string t = calls.back().caption + ": " + calls.back().text;
    calls.clear();
    return t;
  }
};

class Folders {
 public:
  Folders() {
    name = "dlgw" + std::to_string(GetCurrentProcessId());
    base = qxtest::FixtureDrive() + "\\" + name;
    qxtest::RemoveTree(base);
    for (const char* d : {"", "\\Src", "\\Src\\Deep", "\\Dst"})
      CreateDirectoryW(rt::ToWide(base + d).c_str(), nullptr);
    qxtest::WriteFile(base + "\\Src\\one.txt", "1");
  }
  ~Folders() { qxtest::RemoveTree(base); }
  std::string name, base;
};

struct Env {
  gui::Application app;
  Boxes boxes;
  Env() {
    oGlobalState = std::make_shared<GSTRU>();
    oWindowRegistry = std::make_shared<MIRVALT>();
  }
};

std::shared_ptr<WMIRVALT> Open() {
  auto d = std::make_shared<WMIRVALT>();
  if (!d->Init(nullptr, {}, false)) return nullptr;
  d->Show();
  return d;
}

void Pump() { gui::Application::Current().RunPending(); }

// Presses the left button on the item's text.
void Press(gui::TreeView& tree, const std::string& key) {
  auto item = tree.GetItem(rt::Symbol(key));
  ASSERT_TRUE(item) << key;
  RECT r{};
  *reinterpret_cast<HTREEITEM*>(&r) = item->Handle();
  ASSERT_TRUE(tree.Send(TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&r)));
  const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  // The tree waits for the release after a press: it is queued first.
  tree.Post(WM_LBUTTONUP, 0, at);
  tree.Send(WM_LBUTTONDOWN, MK_LBUTTON, at);
  Pump();
}

// Expands or collapses an item as the user does with the keyboard.
void Toggle(gui::TreeView& tree, const std::string& key, bool expand) {
  auto item = tree.GetItem(rt::Symbol(key));
  ASSERT_TRUE(item) << key;
  tree.Send(TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item->Handle()));
  tree.Send(WM_KEYDOWN, expand ? VK_RIGHT : VK_LEFT, 0);
  Pump();
}

std::vector<std::string> Labels(const gui::TreeView& tree, const std::string& key) {
  std::vector<std::string> out;
  for (const auto& it : tree.Children(key.empty() ? rt::Symbol() : rt::Symbol(key)))
    out.push_back(it->Key().IsNull() ? "<>" : it->Value());
  return out;
}

TEST(SyncDialog, ControlsAndStartState) {
  Env env;
  auto d = Open();
  ASSERT_TRUE(d);
  EXPECT_EQ(d->Caption(), "Синхронизация");
  EXPECT_EQ(d->GetHyperLabel().name, rt::Symbol("WMIRVALT"));
  EXPECT_NE(d->Send(WM_GETICON, ICON_SMALL), 0);
  EXPECT_EQ(d->oDCRADIOBUTTON1->Caption(), "Однакратное синхронизация");
  EXPECT_EQ(d->oDCRADIOBUTTON2->Caption(), "Синхронизация по таймеру");
  EXPECT_EQ(d->oDCRADIOBUTTONGROUP1->Caption(), "Вид синхронизации");
  EXPECT_EQ(d->oDCFIXEDTEXT3->Caption(), "Синхронизировать каждые");
  EXPECT_EQ(d->oDCFIXEDTEXT4->Caption(), "мин.");
  EXPECT_EQ(d->oDCPUSHSTART->Caption(), "Старт");
  EXPECT_EQ(d->oDCPUSHSTOP->Caption(), "Стоп");
  EXPECT_EQ(d->oDCFIXEDTEXT1->Caption(), "");
  EXPECT_EQ(d->oDCFIXEDTEXT2->Caption(), "");

  EXPECT_TRUE(d->oDCRADIOBUTTON1->Pressed());
  EXPECT_FALSE(d->oDCRADIOBUTTON2->Pressed());
  ASSERT_TRUE(d->oDCRADIOBUTTONGROUP1->Value().IsString());
  EXPECT_EQ(d->oDCRADIOBUTTONGROUP1->Value().AsString(), "RadioButton1");
  for (int id : {108, 109, 110, 111, 112})
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(d->Handle(), id))) << id;
  EXPECT_TRUE(d->oDCPUSHDALV->IsEnabled());
  EXPECT_FALSE(d->oDCPUSHSTOP->IsEnabled());
  EXPECT_EQ(d->Minutes(), 0);

  // Both trees: one item per drive, in order, each labelled with its letter.
  std::vector<std::string> letters;
  for (char c : mirvalt::ExistingDrives()) letters.push_back(std::string(1, c));
  EXPECT_EQ(Labels(*d->oDCTREEVIEW_1, ""), letters);
  EXPECT_EQ(Labels(*d->oDCTREEVIEW_2, ""), letters);
  const std::string q = DriveKey(qxtest::FixtureDrive()[0]);
  ASSERT_TRUE(d->oDCTREEVIEW_1->GetItem(rt::Symbol(q)));
  EXPECT_EQ(d->oDCTREEVIEW_1->GetItem(rt::Symbol(q))->Value(), q.substr(0, 1));
  d->Destroy();
}

TEST(SyncDialog, TreesClicksAndChecks) {
  Env env;
  Folders f;
  auto d = Open();
  ASSERT_TRUE(d);
  gui::TreeView& left = *d->oDCTREEVIEW_1;
  gui::TreeView& right = *d->oDCTREEVIEW_2;
  const std::string q = DriveKey(qxtest::FixtureDrive()[0]);
  const std::string base = ChildKey(q, f.name);

  // Nothing picked.
  d->oDCPUSHDALV->Click();
  EXPECT_EQ(env.boxes.Take(), "Ошибка: Не выбрали источник синранизации!");
  EXPECT_EQ(env.boxes.calls.size(), 0u);

  // A drive item writes its root.
  Press(left, q);
  EXPECT_EQ(d->oDCFIXEDTEXT1->Caption(), q);
  d->oDCPUSHDALV->Click();
  EXPECT_EQ(env.boxes.Take(), "Ошибка: Не выбрали синхронизируемую папку!");

  // Expanding shows the children after the placeholder; collapsing and expanding again shows
  // each once.
  Toggle(left, q, true);
  ASSERT_TRUE(left.GetItem(rt::Symbol(base)));
  Toggle(left, base, true);
  EXPECT_EQ(Labels(left, base), (std::vector<std::string>{"<>", "Dst", "Src"}));
  Toggle(left, base, false);
  EXPECT_EQ(Labels(left, base), std::vector<std::string>{"<>"});
  Toggle(left, base, true);
  EXPECT_EQ(Labels(left, base), (std::vector<std::string>{"<>", "Dst", "Src"}));
  EXPECT_EQ(Labels(left, ChildKey(base, "Src")), std::vector<std::string>{"<>"});
  EXPECT_TRUE(Labels(left, ChildKey(base, "Dst")).empty());

  // A child item writes the drive root and the upper-cased names with single backslashes.
  Press(left, ChildKey(base, "Src"));
  const std::string src = q + rt::Upper(f.name) + "\\SRC";
  EXPECT_EQ(d->oDCFIXEDTEXT1->Caption(), src);

  // The same folder on both sides.
  Toggle(right, q, true);
  Toggle(right, base, true);
  Press(right, ChildKey(base, "Src"));
  EXPECT_EQ(d->oDCFIXEDTEXT2->Caption(), src);
  d->oDCPUSHDALV->Click();
  EXPECT_EQ(env.boxes.Take(), "Ошибка: Вы выбрали одинаковые папки!");

  // A target inside the source passes, and the run leaves the inner folder alone.
  Toggle(right, ChildKey(base, "Src"), true);
  Press(right, ChildKey(ChildKey(base, "Src"), "Deep"));
  EXPECT_EQ(d->oDCFIXEDTEXT2->Caption(), src + "\\DEEP");
  d->oDCPUSHDALV->Click();
  EXPECT_EQ(env.boxes.calls.size(), 0u);
  EXPECT_TRUE(qxtest::Exists(f.base + "\\Src\\Deep\\one.txt"));
  EXPECT_FALSE(qxtest::Exists(f.base + "\\Src\\Deep\\Deep"));
  d->Destroy();
}

TEST(SyncDialog, TimerRunsOnceAtStartEachTickAndEndsWithTheDialog) {
  Env env;
  Folders f;
  auto d = Open();
  ASSERT_TRUE(d);
  const std::string q = DriveKey(qxtest::FixtureDrive()[0]);
  const std::string base = ChildKey(q, f.name);
  Toggle(*d->oDCTREEVIEW_1, q, true);
  Toggle(*d->oDCTREEVIEW_1, base, true);
  Toggle(*d->oDCTREEVIEW_2, q, true);
  Toggle(*d->oDCTREEVIEW_2, base, true);
  Press(*d->oDCTREEVIEW_1, ChildKey(base, "Src"));
  Press(*d->oDCTREEVIEW_2, ChildKey(base, "Dst"));

  d->oDCRADIOBUTTON2->Click();
  for (int id : {108, 109, 110, 111, 112})
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(d->Handle(), id))) << id;
  EXPECT_FALSE(d->oDCPUSHDALV->IsEnabled());
  d->oDCPUSHSTART->Click();
  EXPECT_EQ(env.boxes.Take(), "Ошибка: Не ввели интервал синхронизации!");
  EXPECT_EQ(d->TimerInterval(), 0u);

  // Typed as the user does: the field takes the focus, then the digit.
  const HWND minutes = GetDlgItem(d->Handle(), IDC_MINUTES);
  SetFocus(minutes);
  Pump();
  PostMessageW(minutes, WM_CHAR, '5', 0x60001);
  Pump();
  EXPECT_EQ(d->Minutes(), 5);
  d->oDCPUSHSTART->Click();
  EXPECT_EQ(d->TimerInterval(), 300u);
  EXPECT_EQ(qxtest::ReadFile(f.base + "\\Dst\\one.txt"), "1");  // the run at once
  EXPECT_FALSE(d->oDCPUSHSTART->IsEnabled());
  EXPECT_TRUE(d->oDCPUSHSTOP->IsEnabled());

  // Back in one-time mode the timer goes on; a tick picks up a new file.
  d->oDCRADIOBUTTON1->Click();
  EXPECT_EQ(d->TimerInterval(), 300u);
  EXPECT_TRUE(d->oDCPUSHDALV->IsEnabled());
  qxtest::WriteFile(f.base + "\\Src\\two.txt", "2");
  d->Timer();
  EXPECT_EQ(qxtest::ReadFile(f.base + "\\Dst\\two.txt"), "2");

  // Closing ends the timer.
  d->Send(WM_CLOSE);
  Pump();
  EXPECT_EQ(d->TimerInterval(), 0u);
  EXPECT_FALSE(d->Logic().TimerRunning());
  if (d->IsValid()) d->Destroy();
}

// The id the class library gives a window's timer.
constexpr UINT_PTR kLibraryTimerId = 0x5154;

// Picks Src on the left and Dst on the right, as the user does.
void PickFolders(WMIRVALT& d, const Folders& f) {
  const std::string q = DriveKey(qxtest::FixtureDrive()[0]);
  const std::string base = ChildKey(q, f.name);
  for (gui::TreeView* tree : {d.oDCTREEVIEW_1.get(), d.oDCTREEVIEW_2.get()}) {
    Toggle(*tree, q, true);
    Toggle(*tree, base, true);
  }
  Press(*d.oDCTREEVIEW_1, ChildKey(base, "Src"));
  Press(*d.oDCTREEVIEW_2, ChildKey(base, "Dst"));
}

void TypeMinutes(WMIRVALT& d, WPARAM digit) {
  const HWND minutes = GetDlgItem(d.Handle(), IDC_MINUTES);
  SetFocus(minutes);
  Pump();
  PostMessageW(minutes, WM_CHAR, digit, 0x60001);
  Pump();
}

TEST(SyncDialog, StopEndsTheTimerInTimerMode) {
  Env env;
  Folders f;
  auto d = Open();
  ASSERT_TRUE(d);
  PickFolders(*d, f);
  d->oDCRADIOBUTTON2->Click();
  TypeMinutes(*d, '5');
  d->oDCPUSHSTART->Click();
  ASSERT_EQ(d->TimerInterval(), 300u);
  EXPECT_EQ(qxtest::ReadFile(f.base + "\\Dst\\one.txt"), "1");

  d->oDCPUSHSTOP->Click();
  EXPECT_TRUE(d->oDCPUSHSTART->IsEnabled());
  EXPECT_FALSE(d->oDCPUSHSTOP->IsEnabled());
  EXPECT_EQ(d->TimerInterval(), 0u);
  EXPECT_FALSE(d->Logic().TimerRunning());
  EXPECT_FALSE(KillTimer(d->Handle(), kLibraryTimerId)) << "the system's timer still runs";
  // A tick already queued synchronizes nothing any more.
  qxtest::WriteFile(f.base + "\\Src\\two.txt", "2");
  PostMessageW(d->Handle(), WM_TIMER, kLibraryTimerId, 0);
  Pump();
  EXPECT_FALSE(qxtest::Exists(f.base + "\\Dst\\two.txt"));
  EXPECT_EQ(env.boxes.calls.size(), 0u);
  d->Destroy();
}

// A long run takes no input, but the system sees the program alive: a message that another
// thread sends to the main window is answered during the run, and a click waits for its end.
TEST(SyncDialog, ALongRunAnswersTheSystemAndTakesNoInput) {
  Env env;
  Folders f;
  qxtest::WriteFile(f.base + "\\Src\\big.bin", std::string(6 << 20, 'b'));
  auto main = std::make_shared<BASICSHELLWINDOW>();
  ASSERT_TRUE(main->Init());
  main->Show();
  auto d = std::make_shared<WMIRVALT>();
  ASSERT_TRUE(d->Init(main.get(), {}, false));
  d->Show();
  PickFolders(*d, f);
  Pump();

  // Every block read of the large file takes a while; the first one lets the other thread go.
  constexpr int kBlocks = 6;
  std::atomic<int> reads{0};
  HANDLE started = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  auto slow = rt::seams::FileFaultSeam().Install([&](const rt::seams::FileOpCall& c) -> unsigned long {
    if (c.op == rt::seams::FileOp::Read && c.path.find("big.bin") != std::string::npos) {
      if (++reads == 1) SetEvent(started);
      Sleep(250);
    }
    return 0;
  });
  const HWND mainWindow = main->Handle(), button = d->oDCPUSHDALV->Handle();
  std::atomic<int> readsWhenAnswered{-1};
  std::thread other([&] {
    if (WaitForSingleObject(started, 30000) != WAIT_OBJECT_0) return;
    PostMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    PostMessageW(button, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    DWORD_PTR result = 0;
    if (SendMessageTimeoutW(mainWindow, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 10000, &result))
      readsWhenAnswered = reads.load();
  });
  d->oDCPUSHDALV->Click();
  const int readsInRun = reads;
  other.join();
  CloseHandle(started);
  EXPECT_EQ(readsInRun, kBlocks);
  EXPECT_GE(readsWhenAnswered, 1);
  EXPECT_LT(readsWhenAnswered, kBlocks) << "answered only when the run had ended";
  EXPECT_EQ(qxtest::ReadFile(f.base + "\\Dst\\big.bin").size(), size_t(6 << 20));

  // The click is still waiting in the queue: the run did not take it.
  MSG m;
  EXPECT_TRUE(PeekMessageW(&m, button, WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_REMOVE));
  EXPECT_TRUE(PeekMessageW(&m, button, WM_LBUTTONUP, WM_LBUTTONUP, PM_REMOVE));
  d->Destroy();
  main->Destroy();
}

}  // namespace
