#pragma once
// What a synchronization run reports while it works. The two-bar progress dialog implements
// it; without windows a run reports to QuietProgress or to a test's recorder.
#include <cstdint>
#include <string>

namespace mirvalt {

// Whole percentage of done in total, cut (not rounded): 1 of 3 gives 33. A total of 0 or
// less gives 0.
int WholePercent(int64_t done, int64_t total);
// The text a percentage is shown as: the number followed by " %".
std::string PercentText(int percent);

class SyncProgress {
 public:
  virtual ~SyncProgress();
  virtual void Open() = 0;  // creates the dialog, owned by the window that runs the synchronization
  virtual void Show() = 0;  // modeless, centred
  virtual void Close() = 0;  // ends the dialog
  virtual void Bar1Position(int64_t position) = 0;
  virtual void Bar1Range(int64_t low, int64_t high) = 0;
  virtual void Bar2Position(int64_t position) = 0;
  virtual void Bar2Range(int64_t low, int64_t high) = 0;
  virtual void Text1(const std::string& text) = 0;  // 1251
  virtual void Text3(const std::string& text) = 0;  // 1251
  // Bar 1 advances by advance; answers the whole percentage of done in total, and shows it in
  // text 2 when it differs from last.
  virtual int DOPROGRESS1(int64_t advance, int64_t done, int64_t total, int last) = 0;
  // Bar 2 advances by 1; answers the whole percentage, shown in text 4 when it differs from last.
  virtual int DOPROGRESS2(int64_t done, int64_t total, int last) = 0;
};

// Progress that shows nothing and answers what the dialog would.
class QuietProgress : public SyncProgress {
 public:
  void Open() override {}
  void Show() override {}
  void Close() override {}
  void Bar1Position(int64_t) override {}
  void Bar1Range(int64_t, int64_t) override {}
  void Bar2Position(int64_t) override {}
  void Bar2Range(int64_t, int64_t) override {}
  void Text1(const std::string&) override {}
  void Text3(const std::string&) override {}
  int DOPROGRESS1(int64_t advance, int64_t done, int64_t total, int last) override;
  int DOPROGRESS2(int64_t done, int64_t total, int last) override;
};

}  // namespace mirvalt
