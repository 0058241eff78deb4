#pragma once
// The two-bar progress dialog of a synchronization run: bar 1 the bytes of the current file,
// bar 2 the files handled; text 1 the file's path, text 2 its percentage, text 3 a label,
// text 4 the overall percentage. Modeless; the run drives it and ends it.
#include <cstdint>
#include <memory>
#include <string>

#include "gui/gui.h"
#include "rt/value.h"
#include "sync_progress.h"

class WProgressDual : public gui::DialogWindow {
 public:
  const char* ClassName() const override { return "WPROGRESSDUAL"; }

  // Builds the dialog from its template, modeless and owned by owner, and binds its controls.
  // It is not shown: the caller shows it centred (show state 3).
  bool Init(gui::Window* owner, const rt::Value& extra = rt::Value());

  std::shared_ptr<gui::ProgressBar> ODCPROGRESSBAR1() const { return oDCProgressBar1; }
  std::shared_ptr<gui::ProgressBar> ODCPROGRESSBAR2() const { return oDCProgressBar2; }
  std::shared_ptr<gui::FixedText> ODCTEXT1() const { return oDCFixedText1; }
  std::shared_ptr<gui::FixedText> ODCTEXT2() const { return oDCFixedText2; }
  std::shared_ptr<gui::FixedText> ODCTEXT3() const { return oDCFixedText3; }
  std::shared_ptr<gui::FixedText> ODCTEXT4() const { return oDCFixedText4; }
  // Each sets the text and answers it as the control reads it back.
  std::string SetODCTEXT1(const std::string& text);
  std::string SetODCTEXT2(const std::string& text);
  std::string SetODCTEXT3(const std::string& text);
  std::string SetODCTEXT4(const std::string& text);

  // Bar 1 advances by advance; the whole percentage of done in total is written into text 2
  // (followed by " %") when it differs from last. Answers the percentage.
  int DOPROGRESS1(int64_t advance, int64_t done, int64_t total, int last);
  // Bar 2 advances by 1; the percentage goes into text 4 likewise.
  int DOPROGRESS2(int64_t done, int64_t total, int last);
  // The percentage alone.
  int PROGRESS(int64_t done, int64_t total, int last);

  // Ranges and positions of 64 bits: a bar whose range exceeds what the control holds shows
  // the same proportions in coarser steps.
  void SetBarRange(int bar, int64_t low, int64_t high);
  void SetBarPosition(int bar, int64_t position);
  void AdvanceBar(int bar, int64_t amount);

 private:
  struct Scale {
    int shift = 0;
    int64_t position = 0;
  };
  gui::ProgressBar& Bar(int bar) const;
  std::shared_ptr<gui::ProgressBar> oDCProgressBar1 = std::make_shared<gui::ProgressBar>();
  std::shared_ptr<gui::FixedText> oDCFixedText1 = std::make_shared<gui::FixedText>();
  std::shared_ptr<gui::ProgressBar> oDCProgressBar2 = std::make_shared<gui::ProgressBar>();
  std::shared_ptr<gui::FixedText> oDCFixedText2 = std::make_shared<gui::FixedText>();
  std::shared_ptr<gui::FixedText> oDCFixedText3 = std::make_shared<gui::FixedText>();
  std::shared_ptr<gui::FixedText> oDCFixedText4 = std::make_shared<gui::FixedText>();
  Scale scale_[2];
};

// Answers the messages that other threads send to the calling thread (the system asking
// whether the program still responds) without taking anything off its queue: input waits.
void AnswerSentMessages();

// What a synchronization run shows: its progress dialog, owned by the window that runs it,
// made when the run opens it and ended when the run closes it.
//
// The run reports far more often than anyone can read (a percentage step of every file). The
// answers are given at once; the dialog's bars and texts are brought up to the latest state a
// few times a second, then painted, and before it closes. Between those moments nothing can
// see the dialog: the run handles no messages.
class DualProgress : public mirvalt::SyncProgress {
 public:
  explicit DualProgress(gui::Window* owner) : owner_(owner) {}
  ~DualProgress() override;
  void Open() override;
  void Show() override;
  void Close() override;
  void Bar1Position(int64_t position) override;
  void Bar1Range(int64_t low, int64_t high) override;
  void Bar2Position(int64_t position) override;
  void Bar2Range(int64_t low, int64_t high) override;
  void Text1(const std::string& text) override;
  void Text3(const std::string& text) override;
  int DOPROGRESS1(int64_t advance, int64_t done, int64_t total, int last) override;
  int DOPROGRESS2(int64_t done, int64_t total, int last) override;

  // The dialog while the run has it open.
  std::shared_ptr<WProgressDual> Dialog() const { return dialog_; }
  // Brings the dialog's bars and texts up to what the run last reported.
  void Flush();
  // Answers sent messages, and paints the dialog; takes no input.
  void KeepAlive();

 private:
  // What a bar and the percentage text under it show.
  struct View {
    int64_t low = 0, high = 0, position = 0;
    std::string text;
    bool hasText = false;  // a percentage was written (the template's text until then)
  };
  int Advance(View& v, int64_t by, int64_t done, int64_t total, int last);
  void Due();
  gui::Window* owner_;
  std::shared_ptr<WProgressDual> dialog_;
  View want_[2];   // as the run's calls left them
  View shown_[2];  // as the dialog has them
  bool shownKnown_ = false;
  std::string text1_, text3_;
  bool text1Changed_ = false, text3Changed_ = false;
  unsigned long lastFlush_ = 0;
};
