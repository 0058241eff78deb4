// WProgressDual: a run's two-bar progress dialog; DualProgress reports the run on it.
#include "wprogress.h"

#include <windows.h>

#include <climits>

#include "gui/binding.h"
#include "mirvalt_ids.h"

namespace {

int Fit(int64_t v, int shift) { return static_cast<int>(v >> shift); }

}  // namespace

bool WProgressDual::Init(gui::Window* owner, const rt::Value&) {
  PreInit();
  // The dialog is modeless (false), so Init returns at once and the run keeps control.
  if (!DialogWindow::Init(owner, gui::ThisModule(), "WProgressDual", false)) return false;
  if (!gui::BindControls(*this, {{*oDCProgressBar1, IDC_PROGRESS_BAR1, "PROGRESSBAR1"},
                                 {*oDCFixedText1, IDC_PROGRESS_TEXT1, "FIXEDTEXT1", "ОТБОР"},
                                 {*oDCProgressBar2, IDC_PROGRESS_BAR2, "PROGRESSBAR2"},
                                 {*oDCFixedText2, IDC_PROGRESS_TEXT2, "FIXEDTEXT2", "ОТБОР"},
                                 {*oDCFixedText3, IDC_PROGRESS_TEXT3, "FIXEDTEXT3", "ОТБОР"},
                                 {*oDCFixedText4, IDC_PROGRESS_TEXT4, "FIXEDTEXT4", "ОТБОР"}}))
    return false;
  SetCaption("Dialog Caption");
  SetHyperLabel(gui::HyperLabel("WPROGRESSDUAL", "Dialog Caption"));
  PostInit();
  return true;
}

std::string WProgressDual::SetODCTEXT1(const std::string& t) {
  oDCFixedText1->SetCaption(t);
  return oDCFixedText1->Caption();
}
std::string WProgressDual::SetODCTEXT2(const std::string& t) {
  oDCFixedText2->SetCaption(t);
  return oDCFixedText2->Caption();
}
std::string WProgressDual::SetODCTEXT3(const std::string& t) {
  oDCFixedText3->SetCaption(t);
  return oDCFixedText3->Caption();
}
std::string WProgressDual::SetODCTEXT4(const std::string& t) {
  oDCFixedText4->SetCaption(t);
  return oDCFixedText4->Caption();
}

int WProgressDual::DOPROGRESS1(int64_t advance, int64_t done, int64_t total, int last) {
  AdvanceBar(1, advance);
  int p = mirvalt::WholePercent(done, total);
  // When the percentage has not changed, the text is left alone and only the bar moves, which
  // spares a text update on every call.
  if (p == last) return last;
  oDCFixedText2->SetCaption(mirvalt::PercentText(p));
  return p;
}

int WProgressDual::DOPROGRESS2(int64_t done, int64_t total, int last) {
  AdvanceBar(2, 1);
  int p = mirvalt::WholePercent(done, total);
  if (p == last) return last;
  oDCFixedText4->SetCaption(mirvalt::PercentText(p));
  return p;
}

// p when it differs from last, else last, which is then p.
int WProgressDual::PROGRESS(int64_t done, int64_t total, int) {
  return mirvalt::WholePercent(done, total);
}

gui::ProgressBar& WProgressDual::Bar(int bar) const {
  // Any bar number other than 1 means bar 2.
  return bar == 1 ? *oDCProgressBar1 : *oDCProgressBar2;
}

void WProgressDual::SetBarRange(int bar, int64_t low, int64_t high) {
  Scale& s = scale_[bar == 1 ? 0 : 1];
  // The shift restarts at 0 for each new range, and the smallest shift that brings both ends into
  // int range is used. For example, with high 5,000,000,000, shifts 0 and 1 leave 5,000,000,000
  // and 2,500,000,000, both above INT_MAX (2,147,483,647). Shift 2 gives 1,250,000,000, so low 0
  // and that high become the control's range.
  s.shift = 0;
  while ((high >> s.shift) > INT_MAX || (low >> s.shift) < INT_MIN) ++s.shift;
  Bar(bar).SetRange(Fit(low, s.shift), Fit(high, s.shift));
}

void WProgressDual::SetBarPosition(int bar, int64_t position) {
  Scale& s = scale_[bar == 1 ? 0 : 1];
  // The unscaled position is kept so that AdvanceBar adds to the exact value, however coarse the
  // control's steps are.
  s.position = position;
  Bar(bar).SetPosition(Fit(position, s.shift));
}

void WProgressDual::AdvanceBar(int bar, int64_t amount) {
  Scale& s = scale_[bar == 1 ? 0 : 1];
  s.position += amount;
  // With no scaling and an amount that fits in an int, the control's own advance is used.
  // Otherwise the position is recomputed from the exact 64-bit total, so rounding never builds up.
  // For example, with shift 2, position 1,000,000,003 plus 3 gives 1,000,000,006, which is shown
  // as 250,000,001.
  if (s.shift == 0 && amount >= INT_MIN && amount <= INT_MAX)
    Bar(bar).Advance(static_cast<int>(amount));
  else
    Bar(bar).SetPosition(Fit(s.position, s.shift));
}

// --- DualProgress ---

namespace {
// This is the least gap between two timed flushes, so Due updates the dialog at most about 20
// times a second.
constexpr unsigned long kFlushMs = 50;
}

// Ends any open dialog, so a DualProgress that leaves scope never leaves its dialog behind.
DualProgress::~DualProgress() { Close(); }

void DualProgress::Open() {
  // Opening again first closes the earlier dialog, flushing it. If Init fails, the object stays
  // without a dialog, and every later call only records values.
  Close();
  auto d = std::make_shared<WProgressDual>();
  if (!d->Init(owner_)) return;
  dialog_ = std::move(d);
  // The views and text flags start over for the new dialog. With shownKnown_ false, the first
  // Flush writes both bars' ranges and positions even when they equal the old ones.
  for (View& v : want_) v = View();
  shownKnown_ = false;
  text1Changed_ = text3Changed_ = false;
}

void DualProgress::Show() {
  if (!dialog_) return;
  Flush();
  dialog_->Show(gui::ShowCentered);
  // Showing counts as a flush, so Due waits a full interval before the next one.
  lastFlush_ = GetTickCount();
}

void DualProgress::Close() {
  if (!dialog_) return;
  // The last reported state is written before the dialog ends.
  Flush();
  dialog_->EndDialog();
  dialog_.reset();
}

void DualProgress::Bar1Position(int64_t p) {
  want_[0].position = p;
  Due();
}
void DualProgress::Bar1Range(int64_t lo, int64_t hi) {
  want_[0].low = lo;
  want_[0].high = hi;
  Due();
}
void DualProgress::Bar2Position(int64_t p) {
  want_[1].position = p;
  Due();
}
void DualProgress::Bar2Range(int64_t lo, int64_t hi) {
  want_[1].low = lo;
  want_[1].high = hi;
  Due();
}
void DualProgress::Text1(const std::string& t) {
  text1_ = t;
  text1Changed_ = true;
  Due();
}
void DualProgress::Text3(const std::string& t) {
  text3_ = t;
  text3Changed_ = true;
  Due();
}

// Both answer, and change the view, exactly as the dialog's own DOPROGRESS1 and DOPROGRESS2.
int DualProgress::DOPROGRESS1(int64_t advance, int64_t done, int64_t total, int last) {
  return Advance(want_[0], advance, done, total, last);
}

int DualProgress::DOPROGRESS2(int64_t done, int64_t total, int last) {
  return Advance(want_[1], 1, done, total, last);
}

// Works like the dialog's own DOPROGRESS1 and DOPROGRESS2, but on the recorded view. The position
// moves by the step, the text is replaced only when the percentage differs from last, and the
// percentage is answered either way.
int DualProgress::Advance(View& v, int64_t by, int64_t done, int64_t total, int last) {
  v.position += by;
  int p = mirvalt::WholePercent(done, total);
  if (p != last) {
    v.text = mirvalt::PercentText(p);
    v.hasText = true;
  }
  Due();
  return p;
}

void DualProgress::Due() {
  if (!dialog_) return;
  unsigned long now = GetTickCount();
  // The unsigned subtraction still gives the right gap when the tick count wraps around.
  if (now - lastFlush_ < kFlushMs) return;
  Flush();
  // No messages are handled during a run: the dialog is painted on the spot.
  RedrawWindow(dialog_->Handle(), nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  // The time is taken after painting, so the interval is counted from the end of the repaint.
  lastFlush_ = GetTickCount();
}

void AnswerSentMessages() {
  MSG m;
  // PeekMessage with no filter dispatches pending sent messages as a side effect. PM_NOREMOVE
  // leaves posted and input messages on the queue.
  PeekMessageW(&m, nullptr, 0, 0, PM_NOREMOVE);
}

void DualProgress::KeepAlive() {
  AnswerSentMessages();
  if (!dialog_) return;
  Flush();
  // Unlike Due, this neither waits for the interval nor invalidates anything. Only areas that are
  // already invalid get painted.
  RedrawWindow(dialog_->Handle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  lastFlush_ = GetTickCount();
}

void DualProgress::Flush() {
  if (!dialog_) return;
  if (text1Changed_) dialog_->SetODCTEXT1(text1_);
  if (text3Changed_) dialog_->SetODCTEXT3(text3_);
  // Texts 1 and 3 are written only when they were set since the last flush.
  text1Changed_ = text3Changed_ = false;
  for (int i = 0; i < 2; ++i) {
    const View& w = want_[i];
    View& s = shown_[i];
    // The range is written before the position, so the control takes the new position against the
    // new range.
    if (!shownKnown_ || w.low != s.low || w.high != s.high)
      dialog_->SetBarRange(i + 1, w.low, w.high);
    if (!shownKnown_ || w.position != s.position) dialog_->SetBarPosition(i + 1, w.position);
    // Until the run writes a percentage, texts 2 and 4 keep the text they were bound with.
    if (w.hasText && (!s.hasText || w.text != s.text)) {
      if (i == 0)
        dialog_->SetODCTEXT2(w.text);
      else
        dialog_->SetODCTEXT4(w.text);
    }
    // After writing, the shown view equals the wanted one, so the next flush writes only what has
    // changed since.
    s = w;
  }
  shownKnown_ = true;
}
