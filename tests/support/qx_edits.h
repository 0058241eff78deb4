#pragma once
// The entry controls' window tests: their test dialog "SLEDIALOG" (controls_test.rc) shown in
// the foreground, the settings reset around each test, edits made in it on demand, and the
// pop-up calculator answering from a script.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gui/gui.h"
#include "qx_window.h"
#include "quarnex/pickerseams.h"
#include "rt/settings.h"

namespace qxtest {

// The test dialog, modeless, with no controls bound.
class EditDialog : public gui::DialogWindow {
 public:
  bool Build() { return Init(HWND(nullptr), gui::ThisModule(), "SLEDIALOG", false); }
};

// Dialog: EditDialog or a test's own, with a Build() that makes it.
template <class Dialog = EditDialog>
class EditDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rt::ResetSettings();
    ASSERT_TRUE(d->Build());
    d->Show();
    SetForegroundWindow(d->Handle());
    Pump();
  }
  void TearDown() override {
    d->Destroy();
    rt::ResetSettings();
  }
  // A new edit in the dialog at (10, y), with the next id from 300 on.
  template <class T>
  std::shared_ptr<T> Edit(int y = 60, int width = 100) {
    auto e = std::make_shared<T>();
    EXPECT_TRUE(e->Init(d.get(), nextId++, gui::Point{10, y}, gui::Dimension{width, 20}));
    return e;
  }

  std::shared_ptr<Dialog> d = std::make_shared<Dialog>();
  int nextId = 300;
};

// The pop-up calculator answers `answer` at once, for the length of a scope, and records the
// text it was started on.
struct CalcScript {
  std::vector<std::string> starts;
  std::string answer;
  rt::Seam<qx::seams::CalcPickerHook>::Scope installed{
      qx::seams::CalcPickerSeam(), [this](rightSle&, const std::string& start) {
        starts.push_back(start);
        return answer;
      }};
};

}  // namespace qxtest
