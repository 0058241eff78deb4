// The file, folder, search and timer edits in a real dialog: the standard dialogs answered by
// the test seam (and the real ones opened and cancelled once each), the owner's search method,
// and the stopwatch on a monotonic clock and a real window timer.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gui/gui.h"
#include "qx_edits.h"
#include "qx_window.h"
#include "quarnex/filesle.h"
#include "quarnex/foldersle.h"
#include "quarnex/pickerseams.h"
#include "quarnex/searchsle.h"
#include "quarnex/timersle.h"
#include "rt/dates.h"
#include "rt/settings.h"

namespace {

using std::make_shared;
using qxtest::Pump;

// The host offers a search method by the name its edits call.
class Host : public qxtest::EditDialog, public SleSearchOwner {
 public:
  bool searchable = true;
  struct Search {
    SearchSLE* edit;
    std::string text;
  };
  std::vector<Search> searches;
  bool HasSearchMethod(rt::Symbol name) const override {
    return searchable && name == rt::Symbol("sleSearch");
  }
  void CallSearchMethod(rt::Symbol, SearchSLE& edit, const std::string& text) override {
    searches.push_back({&edit, text});
  }
};

class Edits : public qxtest::EditDialogTest<Host> {
 protected:
  template <class T>
  std::shared_ptr<T> Edit(int y = 60) {
    return EditDialogTest::Edit<T>(y, 120);
  }
};

// A file edit whose dialog mode a client chose.
class SaveFileSle : public FileSLE {
 public:
  SaveFileSle() { nDialogMode = 2; }
};

TEST_F(Edits, AFileEditOpensTheDialogOnItsText) {
  qxtest::StandardDialogs dialogs;
  auto e = Edit<FileSLE>();
  e->SINITDIR = "C:\\START";
  e->SetTextValue("C:\\DATA\\A.TXT");
  dialogs.files.push_back(std::string("C:\\DATA\\Б.TXT"));
  d->SetFocus();
  e->Send(WM_LBUTTONDBLCLK, 0, 0);
  ASSERT_EQ(dialogs.fileCalls.size(), 1u);
  const gui::FileDialogCall& c = dialogs.fileCalls[0];
  EXPECT_FALSE(c.save);
  EXPECT_EQ(c.owner, d->Handle());
  EXPECT_EQ(c.fileName, "C:\\DATA\\A.TXT");
  EXPECT_EQ(c.initialDirectory, "") << "the text is not empty";
  EXPECT_EQ(c.caption, "");
  EXPECT_EQ(c.filters, (decltype(c.filters){{"*.*", "All Files"}}));
  EXPECT_EQ(e->CurrentText(), "C:\\DATA\\Б.TXT");
  EXPECT_EQ(GetFocus(), e->Handle());

  // Empty: the start folder, the filter and the caption; cancelled: the text stays.
  e->SetTextValue("");
  e->XFILTER = rt::Value("*.dbf");
  e->XFILTERDESC = rt::Value("Таблицы");
  e->STITLE = "Таблица";
  e->Send(WM_LBUTTONDBLCLK, 0, 0);
  ASSERT_EQ(dialogs.fileCalls.size(), 2u);
  EXPECT_EQ(dialogs.fileCalls[1].initialDirectory, "C:\\START");
  EXPECT_EQ(dialogs.fileCalls[1].caption, "Таблица");
  EXPECT_EQ(dialogs.fileCalls[1].filters, (decltype(c.filters){{"*.dbf", "Таблицы"}}));
  EXPECT_EQ(e->CurrentText(), "");

  // Another dialog mode saves.
  auto s = Edit<SaveFileSle>(30);
  s->showFileDialog();
  ASSERT_EQ(dialogs.fileCalls.size(), 3u);
  EXPECT_TRUE(dialogs.fileCalls[2].save);

  // A read-only edit opens its dialog, and the choice is not written into it.
  e->SetTextValue("C:\\DATA\\A.TXT");
  e->SetReadOnly(true);
  dialogs.files.push_back(std::string("C:\\DATA\\B.TXT"));
  e->Send(WM_LBUTTONDBLCLK, 0, 0);
  ASSERT_EQ(dialogs.fileCalls.size(), 4u);
  EXPECT_EQ(dialogs.fileCalls[3].fileName, "C:\\DATA\\A.TXT");
  EXPECT_EQ(e->CurrentText(), "C:\\DATA\\A.TXT");
  EXPECT_EQ(GetFocus(), e->Handle());
}

TEST_F(Edits, AFolderEditBrowsesFromItsTextOrTheDriveRoot) {
  qxtest::StandardDialogs dialogs;
  auto e = Edit<FolderSLE>();
  EXPECT_EQ(e->XTITLE, "Enter Folder");
  dialogs.folders.push_back(std::string("C:\\WORK"));
  e->Send(WM_LBUTTONDBLCLK, 0, 0);
  ASSERT_EQ(dialogs.folderCalls.size(), 1u);
  wchar_t cwd[MAX_PATH] = {};
  GetCurrentDirectoryW(MAX_PATH, cwd);
  EXPECT_EQ(dialogs.folderCalls[0].startFolder, std::string(1, static_cast<char>(cwd[0])) + ":\\");
  EXPECT_EQ(dialogs.folderCalls[0].title, "Enter Folder");
  EXPECT_EQ(dialogs.folderCalls[0].flags, 1u);
  EXPECT_EQ(e->CurrentText(), "C:\\WORK");
  EXPECT_EQ(e->XSTARTFOLDER, "C:\\WORK");
  EXPECT_EQ(GetFocus(), e->Handle());

  // From the text, trailing blanks left out; cancelled: text and start folder stay.
  e->SetTextValue("C:\\DATA   ");
  e->Send(WM_LBUTTONDBLCLK, 0, 0);
  ASSERT_EQ(dialogs.folderCalls.size(), 2u);
  EXPECT_EQ(dialogs.folderCalls[1].startFolder, "C:\\DATA");
  EXPECT_EQ(e->CurrentText(), "C:\\DATA   ");
  EXPECT_EQ(e->XSTARTFOLDER, "C:\\DATA   ");

  // A read-only edit browses too; the chosen folder is not written into it.
  e->SetReadOnly(true);
  dialogs.folders.push_back(std::string("C:\\OTHER"));
  e->Send(WM_LBUTTONDBLCLK, 0, 0);
  ASSERT_EQ(dialogs.folderCalls.size(), 3u);
  EXPECT_EQ(dialogs.folderCalls[2].startFolder, "C:\\DATA");
  EXPECT_EQ(e->CurrentText(), "C:\\DATA   ");
  EXPECT_EQ(e->XSTARTFOLDER, "C:\\OTHER") << "the browse's own record keeps the choice";
}

TEST_F(Edits, TheFolderButtonsOpenTheirDialogs) {
  qxtest::StandardDialogs dialogs;
  auto f = Edit<pbFileSLE>();
  auto g = Edit<pbFolderSLE>(30);
  ASSERT_TRUE(f->pb());
  ASSERT_TRUE(g->pb());
  for (auto& b : {f->pb(), g->pb()}) {
    b->Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    b->Send(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  }
  Pump();
  EXPECT_EQ(dialogs.fileCalls.size(), 1u);
  EXPECT_EQ(dialogs.folderCalls.size(), 1u);
  RECT er, br;
  GetWindowRect(f->Handle(), &er);
  GetWindowRect(f->pb()->Handle(), &br);
  EXPECT_EQ(er.right - er.left, 120 - 21);
  EXPECT_EQ(br.right - br.left, 22);
}

TEST_F(Edits, ASearchEditCallsItsOwnersSearch) {
  auto e = Edit<SearchSLE>();
  ASSERT_TRUE(e->pb());
  EXPECT_EQ(e->SYMMETHOD, rt::Symbol("sleSearch"));
  e->SetTextValue("Иванов");
  e->Send(WM_LBUTTONDBLCLK, 0, 0);
  ASSERT_EQ(d->searches.size(), 1u);
  EXPECT_EQ(d->searches[0].edit, e.get());
  EXPECT_EQ(d->searches[0].text, "Иванов");
  // The magnifier does the same.
  e->pb()->Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  e->pb()->Send(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  Pump();
  EXPECT_EQ(d->searches.size(), 2u);
  // Read-only, or an owner without the method: rightSle's double-click, no search.
  e->SetReadOnly(true);
  e->Send(WM_LBUTTONDBLCLK, 0, 0);
  e->SetReadOnly(false);
  d->searchable = false;
  e->Send(WM_LBUTTONDBLCLK, 0, 0);
  e->Send(WM_LBUTTONUP, 0, 0);
  EXPECT_EQ(d->searches.size(), 2u);
}

// The monotonic clock stands where the test puts it.
struct Ticks {
  double now = 1000;
  rt::Seam<qx::seams::TicksHook>::Scope installed{qx::seams::TicksSeam(), [this] { return now; }};
};

class CountedTimer : public TimerSLE {
 public:
  int ticks = 0;
  void sleTimer() override {
    ++ticks;
    TimerSLE::sleTimer();
  }
};

TEST_F(Edits, TheStopwatchCountsOnTheMonotonicClock) {
  Ticks clock;
  qxtest::ClockScope wall({rt::JulianDay(2025, 1, 15), 23 * 3600 + 59 * 60 + 50.0});
  auto t = Edit<CountedTimer>();
  t->Interval(60000);  // no real tick during the test
  t->Start();
  EXPECT_TRUE(t->Running());
  // Across midnight, and with the clock of the day set back meanwhile.
  clock.now += 20;
  wall.Set({rt::JulianDay(2025, 1, 16), 10.0});
  t->Send(WM_TIMER, 1, 0);
  EXPECT_EQ(t->Value().AsNumber(), 20);
  wall.Set({rt::JulianDay(2025, 1, 15), 3600.0});
  clock.now += 70.4;
  t->Send(WM_TIMER, 1, 0);
  EXPECT_EQ(t->Value().AsNumber(), 90);
  // A second Start keeps the first start.
  t->Start();
  t->Send(WM_TIMER, 1, 0);
  EXPECT_EQ(t->Value().AsNumber(), 90);
  // Stopped: 90 banked, the display keeps its value; started again: 90 plus the new run.
  t->Stop();
  EXPECT_FALSE(t->Running());
  clock.now += 500;
  t->Start();
  clock.now += 60;
  t->Send(WM_TIMER, 1, 0);
  EXPECT_EQ(t->Value().AsNumber(), 150);
  struct Case {
    long style;
    double shown;
  } cases[] = {{2, 2}, {3, 2.5}, {1, 150}};
  for (const Case& c : cases) {
    t->Style(c.style);
    t->Send(WM_TIMER, 1, 0);
    EXPECT_EQ(t->Value().AsNumber(), c.shown) << "style " << c.style;
  }
  t->Style(0);
  t->Send(WM_TIMER, 1, 0);
  EXPECT_EQ(t->Value().AsString(), "01:00:00");
  // Reset while running: stopped, 0.
  t->Style(1);
  t->Reset();
  EXPECT_FALSE(t->Running());
  EXPECT_EQ(t->Value().AsNumber(), 0);
  clock.now += 100;
  t->Start();
  clock.now += 3;
  t->Send(WM_TIMER, 1, 0);
  EXPECT_EQ(t->Value().AsNumber(), 3);
  t->Destroy();
}

TEST_F(Edits, ARealTimerTicksAtItsIntervalAndStopsWithItsWindow) {
  auto t = Edit<CountedTimer>();
  // The interval in force is the one at Start.
  t->Interval(60000);
  t->Start();
  t->Interval(50);
  qxtest::PumpUntil([] { return false; }, 300);
  EXPECT_EQ(t->ticks, 0);
  t->Stop();
  t->Start();
  ASSERT_TRUE(qxtest::PumpUntil([&] { return t->ticks >= 3; }, 5000));
  EXPECT_FALSE(t->CurrentText().empty());
  // Its window goes with the dialog: no more ticks, nothing left running.
  HWND h = t->Handle();
  DestroyWindow(d->Handle());
  Pump();
  EXPECT_FALSE(IsWindow(h));
  EXPECT_FALSE(t->Running());
  const int ticks = t->ticks;
  qxtest::PumpUntil([] { return false; }, 200);
  EXPECT_EQ(t->ticks, ticks);
}

// The real dialogs, cancelled from their own modal loops: a visible window owned by the host.
struct Found {
  HWND host;
  HWND window = nullptr;
};

BOOL CALLBACK OwnedWindow(HWND h, LPARAM p) {
  auto* f = reinterpret_cast<Found*>(p);
  if (h != f->host && IsWindowVisible(h) && GetWindow(h, GW_OWNER) == f->host) {
    f->window = h;
    return FALSE;
  }
  return TRUE;
}

HWND Foreign(HWND host) {
  Found f{host};
  EnumThreadWindows(GetCurrentThreadId(), &OwnedWindow, reinterpret_cast<LPARAM>(&f));
  return f.window;
}

void Cancel(HWND dialog) { PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0); }

TEST_F(Edits, TheRealFileAndFolderDialogsOpenAndCancel) {
  const HWND host = d->Handle();
  auto f = Edit<FileSLE>();
  f->SetTextValue("C:\\A.TXT");
  {
    qxtest::DialogDriver dialogs;
    dialogs.Add([host] { return Foreign(host); }, &Cancel);
    f->showFileDialog();
    EXPECT_TRUE(dialogs.Done());
  }
  EXPECT_EQ(f->CurrentText(), "C:\\A.TXT");

  auto g = Edit<FolderSLE>(30);
  g->SetTextValue("C:\\windows");
  qxtest::DialogDriver dialogs;
  dialogs.Add([host] { return Foreign(host); }, &Cancel);
  g->ShowFolderDialog();
  EXPECT_TRUE(dialogs.Done());
  EXPECT_EQ(g->CurrentText(), "C:\\windows");
}

}  // namespace
