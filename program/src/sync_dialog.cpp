#include "sync_dialog.h"

#include <windows.h>

#include "rt/files.h"
#include "rt/strings.h"
#include "sync_engine.h"
#include "sync_fs.h"
#include "sync_report.h"

namespace mirvalt {

const char* const kNoSource = "Не выбрали источник синранизации!";
const char* const kNoTarget = "Не выбрали синхронизируемую папку!";
const char* const kSameFolders = "Вы выбрали одинаковые папки!";
const char* const kNoInterval = "Не ввели интервал синхронизации!";
const char* const kBadName = "Имя выбранной папки содержит недопустимые символы!";

FolderTree::~FolderTree() = default;
SyncDialogActions::~SyncDialogActions() = default;

std::string DriveKey(char letter) { return rt::Upper(std::string(1, letter) + ":\\"); }

std::string ChildKey(const std::string& parentKey, const std::string& name) {
  return parentKey + rt::Upper("\\" + name);
}

std::string PathOfKey(const std::string& key) {
  if (key.size() < 4) return key;
  return key.substr(0, 3) + key.substr(4);
}

std::vector<char> ExistingDrives() {
  std::vector<char> letters;
  for (char c = 'A'; c <= 'Z'; ++c)
    if (rt::DiskChange(std::string(1, c))) letters.push_back(c);
  return letters;
}

namespace {

// The trees list a character that 1251 lacks as '?', which no file name holds: a path with one
// is a folder that the program cannot name, only a look-alike of it.
bool Writable(const std::string& root) { return root.find('?') == std::string::npos; }

// A root is used by its exact name. A name that Windows cannot open as written would reach
// another folder, or none, by a name the user never picked. A folder that is simply not
// there (gone since it was listed) is left to the run.
bool OpensExactly(const std::string& root) {
  const std::wstring base = Win32Base(root);
  if (base.empty()) return false;
  if (GetFileAttributesW(base.c_str()) != INVALID_FILE_ATTRIBUTES) return true;
  const DWORD e = GetLastError();
  return e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND;
}

// Names of a folder without an extension, folders among them; "." and ".." left out. A folder
// that cannot be listed lists nothing.
std::vector<std::string> Names(const std::string& key) {
  std::vector<std::string> names;
  for (const rt::FileEntry& e : rt::Directory(key + "\\*.", rt::FA_DIRECTORY))
    if (e.name != "." && e.name != "..") names.push_back(e.name);
  return names;
}

}  // namespace

void FillDrives(FolderTree& tree, const std::vector<char>& letters) {
  for (char letter : letters) {
    const std::string key = DriveKey(letter);
    tree.AddItem("", key, std::string(1, letter));
    // A drive root lists no "." or "..": anything it lists makes the drive expandable.
    if (!rt::Directory(key + "*.", rt::FA_DIRECTORY).empty()) tree.AddPlaceholder(key);
  }
}

void ExpandItem(FolderTree& tree, const std::string& key) {
  if (key.empty()) return;
  for (const std::string& name : Names(key)) {
    const std::string child = ChildKey(key, name);
    tree.AddItem(key, child, name);
    if (!Names(child).empty()) tree.AddPlaceholder(child);
  }
}

void CollapseItem(FolderTree& tree, const std::string& key) {
  if (key.empty()) return;
  for (const rt::FileEntry& e : rt::Directory(key + "\\*.", rt::FA_DIRECTORY))
    tree.DeleteItem(ChildKey(key, e.name));
}

std::optional<std::string> CheckChoice(const std::string& source, const std::string& target,
                                       bool timerMode, long long minutes) {
  if (source.empty()) return kNoSource;
  if (target.empty()) return kNoTarget;
  if (SameFolder(source, target)) return kSameFolders;
  if (timerMode && minutes < 1) return kNoInterval;
  for (const std::string* root : {&source, &target})
    if (!Writable(*root) || !OpensExactly(*root)) return kBadName;
  return std::nullopt;
}

void SyncDialogLogic::ItemClicked(bool left, const std::string& key) {
  (left ? source_ : target_) = PathOfKey(key);
}

void SyncDialogLogic::OneTimeMode() {
  view_.timerMode = false;
  view_.timerControlsShown = false;
  view_.synchronizeEnabled = true;
}

void SyncDialogLogic::TimerMode() {
  view_.timerMode = true;
  view_.timerControlsShown = true;
  view_.synchronizeEnabled = false;
}

bool SyncDialogLogic::Check(long long minutes) {
  if (auto message = CheckChoice(source_, target_, view_.timerMode, minutes)) {
    actions_.Message(*message);
    return false;
  }
  return true;
}

void SyncDialogLogic::Synchronize(long long minutes) {
  if (telling_ || !Check(minutes)) return;
  actions_.Rescan(source_, target_);
  if (!view_.timerMode) RunAndTell(false);
}

unsigned SyncDialogLogic::TimerSeconds(long long minutes) {
  return static_cast<unsigned>(minutes) * 60u;
}

void SyncDialogLogic::Start(long long minutes) {
  if (telling_ || !Check(minutes)) return;
  view_.startEnabled = false;
  view_.stopEnabled = true;
  actions_.Rescan(source_, target_);
  if (!view_.timerMode) return;
  EndTimer();
  timerSource_ = source_;
  timerTarget_ = target_;
  actions_.StartTimer(TimerSeconds(minutes));
  timerRunning_ = true;
  // The first run at once, over the scan just made.
  RunAndTell(false);
}

void SyncDialogLogic::Stop() {
  view_.stopEnabled = false;
  view_.startEnabled = true;
  if (view_.timerMode) EndTimer();
}

void SyncDialogLogic::Tick() {
  // Skipped, not kept for later, while a message is open: the next tick runs.
  if (!timerRunning_ || telling_) return;
  // Each tick works on a scan of the timer's own roots, whatever was scanned in between.
  actions_.Rescan(timerSource_, timerTarget_);
  RunAndTell(true);
}

void SyncDialogLogic::RunNow() {
  if (!telling_) RunAndTell(false);
}

void SyncDialogLogic::RunAndTell(bool byTimer) {
  const RunReport report = actions_.Run();
  std::vector<RunProblem> problems = ToldProblems(report);
  // A file held open for days is told once, not after every tick.
  const bool same = problems == lastProblems_;
  lastProblems_ = std::move(problems);
  if (lastProblems_.empty() || (byTimer && same)) return;
  telling_ = true;
  actions_.Tell(ProblemsText(report));
  telling_ = false;
}

void SyncDialogLogic::Close() { EndTimer(); }

void SyncDialogLogic::EndTimer() {
  if (!timerRunning_) return;
  actions_.StopTimer();
  timerRunning_ = false;
}

}  // namespace mirvalt
