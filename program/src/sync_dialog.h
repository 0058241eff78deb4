#pragma once
// What the synchronization dialog decides, apart from its windows: the keys and path texts of
// the folder trees, how the trees are filled, the checks of a choice, and the modes with their
// timer. The dialog window plays it through the interfaces below.
#include <optional>
#include <string>
#include <vector>

#include "sync_engine.h"

namespace mirvalt {

// Tree keys (upper case, 1251). A drive item's key is "C:\"; a child's key is its parent's key
// followed by "\" and the upper-cased name, so below a drive the key has two backslashes.
std::string DriveKey(char letter);
std::string ChildKey(const std::string& parentKey, const std::string& name);
// The path text an item's key stands for: the key without its fourth character ("C:\" for a
// drive, "C:\FOO" for "C:\\FOO"); an item without a key gives "".
std::string PathOfKey(const std::string& key);

// The letters of the drives that exist, from A to Z.
std::vector<char> ExistingDrives();

// The tree of one side as the filling logic sees it. A placeholder has no key and no label;
// it only makes its parent expandable.
class FolderTree {
 public:
  virtual ~FolderTree();
  // parentKey "" adds at the root.
  virtual void AddItem(const std::string& parentKey, const std::string& key,
                       const std::string& label) = 0;
  virtual void AddPlaceholder(const std::string& parentKey) = 0;
  // Deletes the item with the key and everything below it; no such item changes nothing.
  virtual void DeleteItem(const std::string& key) = 0;
};

// A drive item for each letter, with a placeholder when the drive's root lists anything.
void FillDrives(FolderTree& tree, const std::vector<char>& letters);
// An item being expanded: a child item for each name its folder lists (names without an
// extension, folders among them), each with a placeholder when it lists anything itself.
void ExpandItem(FolderTree& tree, const std::string& key);
// An item being collapsed: the child items of the names its folder lists are deleted; the
// placeholder stays.
void CollapseItem(FolderTree& tree, const std::string& key);

// The messages of the checks.
extern const char* const kNoSource;
extern const char* const kNoTarget;
extern const char* const kSameFolders;
extern const char* const kNoInterval;
extern const char* const kBadName;

// The first check that the choice fails, in order: no source, no target, the same folder on
// both sides (under whatever names), in timer mode an interval below 1 minute, and a root whose
// path holds a name that 1251 cannot write. No value: the choice is good.
std::optional<std::string> CheckChoice(const std::string& source, const std::string& target,
                                       bool timerMode, long long minutes);

// What the dialog does on the logic's behalf.
class SyncDialogActions {
 public:
  virtual ~SyncDialogActions();
  virtual void Message(const std::string& text) = 0;  // the program's error box
  // New lists of both roots.
  virtual void Rescan(const std::string& source, const std::string& target) = 0;
  // One synchronization over the lists of the last scan.
  virtual RunReport Run() = 0;
  // Tells the user, after a run, what it could not do: a box of the dialog's own, which the
  // call waits for.
  virtual void Tell(const std::string& text) = 0;
  virtual void StartTimer(unsigned seconds) = 0;  // periodic
  virtual void StopTimer() = 0;
};

// What the controls show.
struct SyncDialogView {
  bool timerMode = false;            // the timer radio button is pressed
  bool timerControlsShown = false;   // label, minutes field, unit, start and stop
  bool synchronizeEnabled = true;
  bool startEnabled = true;
  bool stopEnabled = false;
  friend bool operator==(const SyncDialogView&, const SyncDialogView&) = default;
};

class SyncDialogLogic {
 public:
  explicit SyncDialogLogic(SyncDialogActions& actions) : actions_(actions) {}

  // A click on a tree item (key "" for a placeholder) sets the source (left) or target path.
  void ItemClicked(bool left, const std::string& key);
  const std::string& Source() const { return source_; }
  const std::string& Target() const { return target_; }

  void OneTimeMode();
  void TimerMode();
  // The synchronize button: the checks, a rescan, and in one-time mode one run.
  void Synchronize(long long minutes);
  // The start button: the checks, start disabled and stop enabled, a rescan, and in timer
  // mode the periodic timer and one run at once.
  void Start(long long minutes);
  void Stop();
  // A timer tick: the roots the timer was started with are scanned again and synchronized.
  // A tick while the user is being told about a run is skipped.
  void Tick();
  // One run over the last scan, as the user's own: its problems are told whatever the runs
  // before found.
  void RunNow();
  // The dialog closes: the timer ends.
  void Close();

  const SyncDialogView& View() const { return view_; }
  bool TimerRunning() const { return timerRunning_; }
  static unsigned TimerSeconds(long long minutes);

 private:
  bool Check(long long minutes);
  void EndTimer();
  // A run, then its problems told: always after a run the user asked for, after a timer's only
  // when they are not what the run before found.
  void RunAndTell(bool byTimer);

  SyncDialogActions& actions_;
  SyncDialogView view_;
  std::string source_, target_;
  bool timerRunning_ = false;
  std::string timerSource_, timerTarget_;
  std::vector<RunProblem> lastProblems_;  // what the last run told or would have told
  bool telling_ = false;                  // a run's message is open
};

}  // namespace mirvalt
