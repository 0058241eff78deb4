// The synchronization dialog's logic without windows: tree keys and path texts, filling the
// trees from real folders, the checks, the modes and the timer.
#include "sync_dialog.h"
#include "sync_report.h"

#include <windows.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "qx_test.h"
#include "rt/codepage.h"
#include "rt/strings.h"

namespace {

using namespace mirvalt;

TEST(SyncDialogKeys, DriveAndChildKeysAndTheirPaths) {
  EXPECT_EQ(DriveKey('c'), "C:\\");
  EXPECT_EQ(DriveKey('Q'), "Q:\\");
  const struct {
    std::string key, path;
  } cases[] = {
      {DriveKey('c'), "C:\\"},
      {ChildKey("C:\\", "Папка"), "C:\\ПАПКА"},
      {ChildKey(ChildKey("C:\\", "Папка"), "sub.dir"), "C:\\ПАПКА\\SUB.DIR"},
      {"", ""},  // a placeholder
  };
  EXPECT_EQ(ChildKey("C:\\", "Папка"), "C:\\\\ПАПКА");
  for (const auto& c : cases) EXPECT_EQ(PathOfKey(c.key), c.path) << c.key;
}

TEST(SyncDialogChecks, FirstFailureInOrder) {
  const struct {
    std::string source, target;
    bool timer;
    long long minutes;
    std::optional<std::string> message;
  } cases[] = {
      {"", "", true, 0, kNoSource},
      {"", "C:\\B", false, 5, kNoSource},
      {"C:\\A", "", true, 0, kNoTarget},
      {"C:\\A", "C:\\A", true, 0, kSameFolders},
      {"C:\\", "C:\\", false, 0, kSameFolders},
      {"C:\\A", "C:\\B", true, 0, kNoInterval},
      {"C:\\A", "C:\\B", true, -3, kNoInterval},
      {"C:\\A", "C:\\B", false, 0, std::nullopt},  // one-time mode needs no interval
      {"C:\\A", "C:\\B", true, 1, std::nullopt},
      {"C:\\A", "C:\\A\\INNER", false, 0, std::nullopt},  // a target inside the source passes
      {"C:\\A", "C:\\AB", true, 999, std::nullopt},       // whole texts are compared
      // A name that 1251 cannot write is listed with '?': no such root is ever synchronized.
      {"C:\\A", "C:\\CAF?", false, 0, kBadName},
      {"C:\\CAF?\\SUB", "C:\\B", true, 5, kBadName},
      {"C:\\CAF?", "C:\\CAF?", false, 0, kSameFolders},
      {"C:\\A?", "C:\\B", true, 0, kNoInterval},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CheckChoice(c.source, c.target, c.timer, c.minutes), c.message)
        << c.source << " | " << c.target << " | " << c.timer << " " << c.minutes;
}

// Records what the logic asks of the dialog.
class Recorder : public SyncDialogActions {
 public:
  std::vector<std::string> log;
  void Message(const std::string& text) override { log.push_back("message " + text); }
  void Rescan(const std::string& s, const std::string& t) override {
    log.push_back("rescan " + s + " " + t);
  }
  RunReport Run() override {
    log.push_back("run");
    if (reports.empty()) return {};
    RunReport r = std::move(reports.front());
    reports.pop_front();
    return r;
  }
  void Tell(const std::string& text) override {
    log.push_back("tell " + text);
    if (whileTelling) whileTelling();
  }
  std::deque<RunReport> reports;       // what the next runs answer (a clean run when none)
  std::function<void()> whileTelling;  // what happens while a message is open
  void StartTimer(unsigned seconds) override {
    log.push_back("timer " + std::to_string(seconds));
  }
  void StopTimer() override { log.push_back("stop timer"); }
  std::vector<std::string> Take() { return std::exchange(log, {}); }
};

using Log = std::vector<std::string>;

SyncDialogView OneTime() {
  return {.timerMode = false, .timerControlsShown = false,
          .synchronizeEnabled = true, .startEnabled = true, .stopEnabled = false};
}
SyncDialogView TimerIdle() {
  return {.timerMode = true, .timerControlsShown = true,
          .synchronizeEnabled = false, .startEnabled = true, .stopEnabled = false};
}
SyncDialogView TimerRunning() {
  return {.timerMode = true, .timerControlsShown = true,
          .synchronizeEnabled = false, .startEnabled = false, .stopEnabled = true};
}

TEST(SyncDialogLogic, ClicksSetThePathsOfTheirSide) {
  Recorder r;
  SyncDialogLogic d(r);
  d.ItemClicked(true, DriveKey('q'));
  d.ItemClicked(false, ChildKey(DriveKey('q'), "Цель"));
  EXPECT_EQ(d.Source(), "Q:\\");
  EXPECT_EQ(d.Target(), "Q:\\ЦЕЛЬ");
  d.ItemClicked(false, "");  // a placeholder writes an empty path
  EXPECT_EQ(d.Target(), "");
  EXPECT_EQ(d.Source(), "Q:\\");
}

TEST(SyncDialogLogic, OneTimeModeChecksScansAndRuns) {
  Recorder r;
  SyncDialogLogic d(r);
  EXPECT_EQ(d.View(), OneTime());
  d.Synchronize(0);
  EXPECT_EQ(r.Take(), Log{"message " + std::string(kNoSource)});
  d.ItemClicked(true, "C:\\\\A");
  d.Synchronize(0);
  EXPECT_EQ(r.Take(), Log{"message " + std::string(kNoTarget)});
  d.ItemClicked(false, "C:\\\\A");
  d.Synchronize(0);
  EXPECT_EQ(r.Take(), Log{"message " + std::string(kSameFolders)});
  d.ItemClicked(false, "C:\\\\B");
  d.Synchronize(0);
  EXPECT_EQ(r.Take(), (Log{"rescan C:\\A C:\\B", "run"}));
  EXPECT_EQ(d.View(), OneTime());
  EXPECT_FALSE(d.TimerRunning());
}

TEST(SyncDialogLogic, TimerModeStartsStopsAndSurvivesModeSwitches) {
  Recorder r;
  SyncDialogLogic d(r);
  d.ItemClicked(true, "C:\\\\A");
  d.ItemClicked(false, "C:\\\\B");

  d.TimerMode();
  EXPECT_EQ(d.View(), TimerIdle());
  d.Start(0);  // no interval: nothing changes
  EXPECT_EQ(r.Take(), Log{"message " + std::string(kNoInterval)});
  EXPECT_EQ(d.View(), TimerIdle());
  EXPECT_FALSE(d.TimerRunning());

  d.Start(5);  // 5 minutes: a periodic timer of 300 seconds and one run at once
  EXPECT_EQ(r.Take(), (Log{"rescan C:\\A C:\\B", "timer 300", "run"}));
  EXPECT_EQ(d.View(), TimerRunning());
  EXPECT_TRUE(d.TimerRunning());

  // Back to one-time mode: the timer keeps running, its buttons are hidden.
  d.OneTimeMode();
  EXPECT_EQ(d.View(), (SyncDialogView{.timerMode = false,
                                      .timerControlsShown = false,
                                      .synchronizeEnabled = true,
                                      .startEnabled = false,
                                      .stopEnabled = true}));
  EXPECT_TRUE(d.TimerRunning());
  EXPECT_EQ(r.Take(), Log{});
  d.TimerMode();
  EXPECT_EQ(d.View(), TimerRunning());

  d.Stop();
  EXPECT_EQ(r.Take(), Log{"stop timer"});
  EXPECT_EQ(d.View(), TimerIdle());
  EXPECT_FALSE(d.TimerRunning());
  d.Tick();  // a tick already queued when the timer ended does nothing
  EXPECT_EQ(r.Take(), Log{});

  // The synchronize button in timer mode checks and scans but does not run.
  d.Synchronize(1);
  EXPECT_EQ(r.Take(), Log{"rescan C:\\A C:\\B"});
}

TEST(SyncDialogLogic, TicksScanTheRootsTheTimerWasStartedWith) {
  Recorder r;
  SyncDialogLogic d(r);
  d.ItemClicked(true, "C:\\\\A");
  d.ItemClicked(false, "C:\\\\B");
  d.TimerMode();
  d.Start(1);
  EXPECT_EQ(r.Take(), (Log{"rescan C:\\A C:\\B", "timer 60", "run"}));
  d.Tick();
  EXPECT_EQ(r.Take(), (Log{"rescan C:\\A C:\\B", "run"}));

  // Another pair synchronized once in between: the next tick still works on the timer's pair.
  d.OneTimeMode();
  d.ItemClicked(true, "D:\\\\X");
  d.ItemClicked(false, "D:\\\\Y");
  d.Synchronize(0);
  EXPECT_EQ(r.Take(), (Log{"rescan D:\\X D:\\Y", "run"}));
  d.Tick();
  EXPECT_EQ(r.Take(), (Log{"rescan C:\\A C:\\B", "run"}));
}

TEST(SyncDialogLogic, ClosingEndsARunningTimerOnly) {
  Recorder r;
  SyncDialogLogic d(r);
  d.Close();
  EXPECT_EQ(r.Take(), Log{});

  d.ItemClicked(true, "C:\\\\A");
  d.ItemClicked(false, "C:\\\\B");
  d.TimerMode();
  d.Start(999);
  EXPECT_EQ(r.Take(), (Log{"rescan C:\\A C:\\B", "timer 59940", "run"}));
  d.OneTimeMode();  // closing from one-time mode ends it too
  d.Close();
  EXPECT_EQ(r.Take(), Log{"stop timer"});
  EXPECT_FALSE(d.TimerRunning());
  d.Tick();
  EXPECT_EQ(r.Take(), Log{});
}

RunReport WithProblems(std::vector<RunProblem> problems) {
  RunReport r;
  r.sourceRoot = "C:\\A";
  r.targetRoot = "C:\\B";
  r.problems = std::move(problems);
  return r;
}

// The user is told what a run could not do: after each run the user started, and after a
// timer's run only when its problems are not the last run's, so a file held open for days is
// told once. A run without problems, or with only what a run leaves alone on purpose, tells
// nothing.
TEST(SyncDialogLogic, ARunsProblemsAreToldOnceAndNeverStack) {
  const RunProblem held{true, "log.txt", FileOutcome::NotOpened, ERROR_SHARING_VIOLATION};
  const RunProblem full{false, "big.bin", FileOutcome::Failed, ERROR_DISK_FULL};
  const RunProblem link{true, "link", FileOutcome::Skipped, 0};
  enum class Step { Start, Tick, Synchronize };
  const struct {
    const char* name;
    Step step;
    std::vector<RunProblem> problems;
    bool told;
  } steps[] = {
      {"the start's run with a held file", Step::Start, {held}, true},
      {"a tick, the file still held", Step::Tick, {held}, false},
      {"a tick, a second problem", Step::Tick, {held, full}, true},
      {"a tick, the same two", Step::Tick, {held, full}, false},
      {"a tick, one of them left", Step::Tick, {full}, true},
      {"a clean tick", Step::Tick, {}, false},
      {"a tick, held again", Step::Tick, {held}, true},
      {"the user's own run, the same problem", Step::Synchronize, {held}, true},
      {"a tick with only a link left alone", Step::Tick, {link}, false},
      {"the user's run with only a link", Step::Synchronize, {link}, false},
  };
  Recorder r;
  SyncDialogLogic d(r);
  d.ItemClicked(true, "C:\\\\A");
  d.ItemClicked(false, "C:\\\\B");
  d.TimerMode();
  for (const auto& s : steps) {
    r.reports.push_back(WithProblems(s.problems));
    Log want;
    switch (s.step) {
      case Step::Start:
        d.Start(1);
        want = {"rescan C:\\A C:\\B", "timer 60", "run"};
        break;
      case Step::Tick:
        d.Tick();
        want = {"rescan C:\\A C:\\B", "run"};
        break;
      case Step::Synchronize:
        d.OneTimeMode();
        d.Synchronize(0);
        d.TimerMode();
        want = {"rescan C:\\A C:\\B", "run"};
        break;
    }
    if (s.told) want.push_back("tell " + ProblemsText(WithProblems(s.problems)));
    EXPECT_EQ(r.Take(), want) << s.name;
  }

  // While a message is open, a tick is skipped and no button starts a run: nothing stacks.
  r.reports.push_back(WithProblems({full}));
  r.whileTelling = [&] {
    d.Tick();
    d.RunNow();
    d.OneTimeMode();
    d.Synchronize(0);
    d.TimerMode();
  };
  d.Tick();
  EXPECT_EQ(r.Take(), (Log{"rescan C:\\A C:\\B", "run", "tell " + ProblemsText(WithProblems({full}))}));
  r.whileTelling = nullptr;
  d.Tick();  // the next tick runs
  EXPECT_EQ(r.Take(), (Log{"rescan C:\\A C:\\B", "run"}));
}

TEST(SyncDialogLogic, TimerIntervalIsMinutesTimesSixtySeconds) {
  const struct {
    long long minutes;
    unsigned seconds;
  } cases[] = {{1, 60}, {5, 300}, {999, 59940}};
  for (const auto& c : cases) EXPECT_EQ(SyncDialogLogic::TimerSeconds(c.minutes), c.seconds);
}

// A tree as the dialog's tree view keeps it: items under parents, deletion with the subtree.
class FakeTree : public FolderTree {
 public:
  struct Item {
    std::string parent, key, label;
  };
  std::vector<Item> items;

  void AddItem(const std::string& parent, const std::string& key,
               const std::string& label) override {
    items.push_back({parent, key, label});
  }
  void AddPlaceholder(const std::string& parent) override { items.push_back({parent, "", ""}); }
  void DeleteItem(const std::string& key) override {
    std::vector<std::string> gone{key};
    for (size_t i = 0; i < gone.size(); ++i)
      for (const Item& it : items)
        if (it.parent == gone[i] && !it.key.empty()) gone.push_back(it.key);
    std::erase_if(items, [&](const Item& it) {
      return (!it.key.empty() && std::find(gone.begin(), gone.end(), it.key) != gone.end()) ||
             std::find(gone.begin(), gone.end(), it.parent) != gone.end();
    });
  }
  // The labels under a parent in their order; a placeholder shows as "<>".
  std::vector<std::string> Children(const std::string& parent) const {
    std::vector<std::string> out;
    for (const Item& it : items)
      if (it.parent == parent) out.push_back(it.key.empty() ? "<>" : it.label);
    return out;
  }
  const Item* Find(const std::string& key) const {
    for (const Item& it : items)
      if (it.key == key) return &it;
    return nullptr;
  }
};

std::vector<std::string> Sorted(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

// A folder on the fixture drive: Q:\<name>, removed at the end.
class FixtureFolder {
 public:
  FixtureFolder() {
    drive_ = qxtest::FixtureDrive();
    name_ = "dlg" + std::to_string(GetCurrentProcessId());
    path_ = drive_ + "\\" + name_;
    qxtest::RemoveTree(path_);
    CreateDirectoryW(rt::ToWide(path_).c_str(), nullptr);
  }
  ~FixtureFolder() { qxtest::RemoveTree(path_); }
  void Dir(const std::string& rel) {
    CreateDirectoryW(rt::ToWide(path_ + "\\" + rel).c_str(), nullptr);
  }
  void File(const std::string& rel) { qxtest::WriteFile(path_ + "\\" + rel, "x"); }
  const std::string& Name() const { return name_; }
  const std::string& Drive() const { return drive_; }

 private:
  std::string drive_, name_, path_;
};

TEST(SyncDialogTree, ExpandListsNamesWithoutExtensionWithPlaceholders) {
  ASSERT_FALSE(qxtest::FixtureDrive().empty());
  FixtureFolder f;
  f.Dir("Alpha");
  f.Dir("Alpha\\Inner");   // Alpha lists something: expandable
  f.Dir("Beta");           // empty: no placeholder
  f.Dir("Gamma");
  f.File("Gamma\\x.txt");  // lists nothing without an extension: no placeholder
  f.Dir("Дельта");
  f.File("Дельта\\NOEXT");  // a file without an extension counts
  f.Dir("v1.2");            // a name with an extension is not listed
  f.File("README");         // a file without an extension is listed
  f.File("a.txt");

  FakeTree tree;
  const std::string drive = DriveKey(f.Drive()[0]);
  FillDrives(tree, {f.Drive()[0]});
  ASSERT_NE(tree.Find(drive), nullptr);
  EXPECT_EQ(tree.Find(drive)->label, std::string(1, f.Drive()[0]));
  EXPECT_EQ(tree.Children(drive), std::vector<std::string>{"<>"});

  const std::string base = ChildKey(drive, f.Name());
  EXPECT_EQ(PathOfKey(base), f.Drive() + "\\" + rt::Upper(f.Name()));
  tree.AddItem(drive, base, f.Name());
  tree.AddPlaceholder(base);
  ExpandItem(tree, base);
  const std::vector<std::string> expected{"<>", "Alpha", "Beta", "Gamma", "README", "Дельта"};
  EXPECT_EQ(Sorted(tree.Children(base)), expected);
  EXPECT_EQ(tree.Children(base).front(), "<>");
  EXPECT_EQ(tree.Children(ChildKey(base, "Alpha")), std::vector<std::string>{"<>"});
  EXPECT_EQ(tree.Children(ChildKey(base, "Дельта")), std::vector<std::string>{"<>"});
  EXPECT_TRUE(tree.Children(ChildKey(base, "Beta")).empty());
  EXPECT_TRUE(tree.Children(ChildKey(base, "Gamma")).empty());
  EXPECT_TRUE(tree.Children(ChildKey(base, "README")).empty());
  ASSERT_NE(tree.Find(ChildKey(base, "Дельта")), nullptr);
  EXPECT_EQ(tree.Find(ChildKey(base, "Дельта"))->key, base + "\\ДЕЛЬТА");
  EXPECT_EQ(PathOfKey(ChildKey(base, "Дельта")),
            f.Drive() + "\\" + rt::Upper(f.Name()) + "\\ДЕЛЬТА");

  // Deeper: the child's own folder is listed through its key.
  ExpandItem(tree, ChildKey(base, "Alpha"));
  EXPECT_EQ(tree.Children(ChildKey(base, "Alpha")), (std::vector<std::string>{"<>", "Inner"}));

  // Collapsing deletes the children with what is below them; the placeholder stays; expanding
  // again shows each child once.
  CollapseItem(tree, base);
  EXPECT_EQ(tree.Children(base), std::vector<std::string>{"<>"});
  EXPECT_EQ(tree.Find(ChildKey(ChildKey(base, "Alpha"), "Inner")), nullptr);
  ExpandItem(tree, base);
  EXPECT_EQ(Sorted(tree.Children(base)), expected);
}

// Another drive letter, a share and another letter case name one folder: the same folder on
// both sides is refused whichever names it was chosen by.
TEST(SyncDialogChecks, OneFolderUnderTwoNamesIsTheSameFolder) {
  ASSERT_FALSE(qxtest::FixtureDrive().empty());
  FixtureFolder f;
  f.Dir("H3G");
  f.Dir("H3G\\IN");
  f.Dir("Other");
  const std::string q = f.Drive() + "\\" + rt::Upper(f.Name());
  ASSERT_FALSE(qxtest::FixtureThroughDriveZ().empty());
  ASSERT_FALSE(qxtest::FixtureShare().empty());
  const std::string z = rt::Upper(qxtest::FixtureThroughDriveZ() + "\\" + f.Name());
  const std::string share = qxtest::FixtureShare() + "\\" + f.Name();
  ASSERT_NE(GetFileAttributesW(rt::ToWide(z + "\\H3G\\IN").c_str()), INVALID_FILE_ATTRIBUTES);
  const struct {
    const char* name;
    std::string source, target;
    std::optional<std::string> message;
  } cases[] = {
      {"drive Q: and drive Z:", q + "\\H3G", z + "\\H3G", kSameFolders},
      {"drive Z: and drive Q:, one level down", z + "\\H3G\\IN", q + "\\H3G\\IN", kSameFolders},
      {"the share and the drive", share + "\\H3G", q + "\\H3G", kSameFolders},
      {"a letter case of its own", q + "\\h3g", q + "\\H3G", kSameFolders},
      {"a folder inside the other", q + "\\H3G", z + "\\H3G\\IN", std::nullopt},
      {"two folders", z + "\\H3G", q + "\\OTHER", std::nullopt},
      {"a folder that is not there", q + "\\H3G", z + "\\MISSING", std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CheckChoice(c.source, c.target, false, 0), c.message) << c.name;
}

// A folder whose name ends in a space or a dot is its own folder, not the one whose name
// lacks it: the two are different roots, and the picked one is the one synchronized.
TEST(SyncDialogChecks, ANameEndingInASpaceOrADotIsItsOwnFolder) {
  ASSERT_FALSE(qxtest::FixtureDrive().empty());
  FixtureFolder f;
  const std::string base = f.Drive() + "\\" + rt::Upper(f.Name());
  for (const char* name : {"SP ", "SP.", "SP"})
    ASSERT_TRUE(CreateDirectoryW((L"\\\\?\\" + rt::ToWide(base + "\\" + name)).c_str(), nullptr))
        << name;
  const struct {
    const char* name;
    std::string source, target;
    std::optional<std::string> message;
  } cases[] = {
      {"a trailing space and none", base + "\\SP ", base + "\\SP", std::nullopt},
      {"a trailing dot and none", base + "\\SP", base + "\\SP.", std::nullopt},
      {"a trailing space and a trailing dot", base + "\\SP ", base + "\\SP.", std::nullopt},
      {"the same name twice", base + "\\SP ", base + "\\SP ", kSameFolders},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CheckChoice(c.source, c.target, false, 0), c.message) << c.name;
  for (const char* name : {"SP ", "SP."})
    RemoveDirectoryW((L"\\\\?\\" + rt::ToWide(base + "\\" + name)).c_str());
}

// "Café" beside "Cafe": the tree shows the one that 1251 cannot write apart from the other, and
// neither it nor anything below it is taken as a root, never the look-alike in its place.
TEST(SyncDialogTree, ANameThat1251CannotWriteIsShownApartAndRefusedAsARoot) {
  ASSERT_FALSE(qxtest::FixtureDrive().empty());
  FixtureFolder f;
  const std::wstring at = rt::ToWide(f.Drive() + "\\" + f.Name());
  for (const wchar_t* rel : {L"Caf\u00e9", L"Caf\u00e9\\Sub", L"Cafe", L"Cafe\\Sub"})
    ASSERT_TRUE(CreateDirectoryW((at + L"\\" + rel).c_str(), nullptr));
  FakeTree tree;
  const std::string drive = DriveKey(f.Drive()[0]), base = ChildKey(drive, f.Name());
  tree.AddItem(drive, base, f.Name());
  ExpandItem(tree, base);
  EXPECT_EQ(Sorted(tree.Children(base)), (std::vector<std::string>{"Caf?", "Cafe"}));
  const std::string accented = ChildKey(base, "Caf?"), plain = ChildKey(base, "Cafe");
  ASSERT_NE(tree.Find(accented), nullptr);
  ASSERT_NE(tree.Find(plain), nullptr);
  // The item names no folder: it lists nothing, so nothing below it is offered.
  EXPECT_TRUE(tree.Children(accented).empty());
  ExpandItem(tree, accented);
  EXPECT_TRUE(tree.Children(accented).empty());
  EXPECT_EQ(tree.Children(plain), std::vector<std::string>{"<>"});
  ExpandItem(tree, plain);
  EXPECT_EQ(tree.Children(plain), (std::vector<std::string>{"<>", "Sub"}));

  const std::string bad = kBadName;
  const struct {
    const char* name;
    std::string source, target;
    Log log;
  } cases[] = {
      {"the folder as the target", plain, accented, {"message " + bad}},
      {"the folder as the source", accented, ChildKey(plain, "Sub"), {"message " + bad}},
      {"a folder below it", ChildKey(accented, "Sub"), plain, {"message " + bad}},
      {"the folder that 1251 can write", ChildKey(plain, "Sub"), base,
       {"rescan " + PathOfKey(ChildKey(plain, "Sub")) + " " + PathOfKey(base), "run"}},
  };
  for (const auto& c : cases) {
    Recorder r;
    SyncDialogLogic d(r);
    d.ItemClicked(true, c.source);
    d.ItemClicked(false, c.target);
    d.Synchronize(0);
    EXPECT_EQ(r.Take(), c.log) << c.name;
  }
}

TEST(SyncDialogTree, DrivesThatExistAndEmptyOnes) {
  const std::string q = qxtest::FixtureDrive();
  ASSERT_FALSE(q.empty());
  std::vector<char> drives = ExistingDrives();
  EXPECT_TRUE(std::is_sorted(drives.begin(), drives.end()));
  EXPECT_NE(std::find(drives.begin(), drives.end(), 'C'), drives.end());
  EXPECT_NE(std::find(drives.begin(), drives.end(), q[0]), drives.end());
  DWORD used = GetLogicalDrives();
  for (char c : drives) EXPECT_TRUE(used & (1u << (c - 'A'))) << c;

  // A letter with nothing to list gets no placeholder; a folder that cannot be listed
  // expands to nothing.
  char free = 0;
  for (char c = 'Y'; c >= 'D' && !free; --c)
    if (!(used & (1u << (c - 'A')))) free = c;
  ASSERT_NE(free, 0);
  FakeTree tree;
  FillDrives(tree, {free});
  EXPECT_TRUE(tree.Children(DriveKey(free)).empty());
  ExpandItem(tree, DriveKey(free));
  EXPECT_TRUE(tree.Children(DriveKey(free)).empty());
}

}  // namespace
