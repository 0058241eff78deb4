#pragma once
// Helpers of the synchronization tests: file trees with chosen times, snapshots of trees and
// a progress recorder.
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "program_state.h"
#include "rt/seams.h"
#include "sync_engine.h"
#include "sync_progress.h"

namespace synctest {

// Last-write time (UTC, 100-ns ticks) of a date and time of day.
int64_t Stamp(int year, int month, int day, int hour = 12, int minute = 0, int second = 0,
              int ms = 0);
// Deterministic bytes of a given length; seeds give different contents.
std::string Bytes(size_t size, unsigned seed);

// Writes a file (making its folders) and gives it a last-write time and attribute bits.
void Put(const std::string& path, const std::string& bytes, int64_t lastWrite,
         unsigned long attributes = 0);
void MakeDirs(const std::string& path);
int64_t LastWrite(const std::string& path);
unsigned long Attributes(const std::string& path);

// Everything below a folder, hidden entries included: relative path -> state. Folders have
// the text "<dir>" as their bytes.
struct FileState {
  std::string bytes;
  int64_t lastWrite = 0;
  unsigned long attributes = 0;
  bool operator==(const FileState& o) const {
    return bytes == o.bytes && lastWrite == o.lastWrite && attributes == o.attributes;
  }
};
using Tree = std::map<std::string, FileState>;
Tree Snapshot(const std::string& root);
// Names in a tree, sorted ("a", "a\\b.txt", ...).
std::vector<std::string> Names(const Tree& t);

// Scans both roots and runs once.
mirvalt::RunReport Sync(const std::string& source, const std::string& target,
                        mirvalt::SyncProgress* progress = nullptr,
                        mirvalt::RunOptions options = {});

// Records every progress call as a text line; the two DOPROGRESS calls answer as the dialog.
class Recorder : public mirvalt::SyncProgress {
 public:
  struct Step {
    int64_t advance, done, total;
    int last, answer;
  };
  void Open() override { calls.push_back("Open"); }
  void Show() override { calls.push_back("Show"); }
  void Close() override { calls.push_back("Close"); }
  void Bar1Position(int64_t p) override { calls.push_back("Bar1Position " + std::to_string(p)); }
  void Bar1Range(int64_t lo, int64_t hi) override {
    calls.push_back("Bar1Range " + std::to_string(lo) + " " + std::to_string(hi));
    files.emplace_back();
  }
  void Bar2Position(int64_t p) override { calls.push_back("Bar2Position " + std::to_string(p)); }
  void Bar2Range(int64_t lo, int64_t hi) override {
    calls.push_back("Bar2Range " + std::to_string(lo) + " " + std::to_string(hi));
  }
  void Text1(const std::string& t) override { calls.push_back("Text1 " + t); }
  void Text3(const std::string& t) override { calls.push_back("Text3 " + t); }
  int DOPROGRESS1(int64_t advance, int64_t done, int64_t total, int last) override;
  int DOPROGRESS2(int64_t done, int64_t total, int last) override;

  std::vector<std::string> calls;
  std::vector<std::vector<Step>> files;  // DOPROGRESS1 calls, one list per Bar1Range
  std::vector<Step> overall;             // DOPROGRESS2 calls
};

bool EndsWith(const std::string& s, const std::string& tail);

// What Windows answers where Wine lets a replace through: a file still open without shared
// deletion (as the engine holds an older copy) or a read-only file is not replaced. 0 lets the
// replace go on.
unsigned long WindowsReplaceAnswer(const rt::seams::FileOpCall& call);

// For the length of a scope, file operations fail as Windows fails them (above), after the
// test's own hook (when given) has let them go on.
class WindowsFileRules {
 public:
  explicit WindowsFileRules(rt::seams::FileFaultHook more = {});
  WindowsFileRules(const WindowsFileRules&) = delete;
  WindowsFileRules& operator=(const WindowsFileRules&) = delete;
  std::atomic<int> refused{0};  // replaces refused so far

 private:
  rt::Seam<rt::seams::FileFaultHook>::Scope rules_;
};

}  // namespace synctest
