// Dialogs from templates with every control kind, driven with messages.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "gui/binding.h"
#include "gui/gui.h"
#include "qx_window.h"
#include "rt/codepage.h"

namespace {

using gui::HyperLabel;
using std::make_shared;

// A dialog holding one control of each kind; it counts or records every event it gets, so the
// tests can read them back.
class AllControls : public gui::DialogWindow {
 public:
  std::shared_ptr<gui::FixedText> text = make_shared<gui::FixedText>();
  std::shared_ptr<gui::PushButton> push = make_shared<gui::PushButton>();
  std::shared_ptr<gui::PushButton> other = make_shared<gui::PushButton>();
  std::shared_ptr<gui::RadioButton> r1 = make_shared<gui::RadioButton>();
  std::shared_ptr<gui::RadioButton> r2 = make_shared<gui::RadioButton>();
  std::shared_ptr<gui::RadioButtonGroup> group = make_shared<gui::RadioButtonGroup>();
  std::shared_ptr<gui::ProgressBar> bar = make_shared<gui::ProgressBar>();
  std::shared_ptr<gui::TreeView> tree = make_shared<gui::TreeView>();
  std::shared_ptr<gui::HorizontalScrollBar> scroll = make_shared<gui::HorizontalScrollBar>();
  std::shared_ptr<gui::CustomControl> custom = make_shared<gui::CustomControl>();

  int pushes = 0;
  int timers = 0;
  std::vector<std::string> clicks;    // names of ButtonClick events
  std::vector<std::string> expands;   // "+KEY" / "-KEY"
  std::vector<std::string> presses;   // keys of the items under tree presses ("" for none)
  std::vector<int> scrolls;           // scroll codes
  std::vector<int> positions;         // their reported positions

  // Init loads the "ALLCONTROLS" template. The && chain stops at the first control that does not
  // bind, so false means the template or one of its ids failed.
  bool Build(bool modal) {
    if (!Init(HWND(nullptr), gui::ThisModule(), "ALLCONTROLS", modal)) return false;
    // push is named "PushIt", the name of a method in the table below, so its clicks call PushIt.
    // The other buttons fall through to ButtonClick.
    return text->Init(this, 101, HyperLabel("TEXT")) &&
           push->Init(this, 102, HyperLabel("PushIt", "Кнопка")) &&
           other->Init(this, 111, HyperLabel("OTHER")) && r1->Init(this, 103, HyperLabel("R1")) &&
           r2->Init(this, 104, HyperLabel("R2")) && group->Init(this, 105, HyperLabel("GROUP")) &&
           bar->Init(this, 107) && tree->Init(this, 108, HyperLabel("TREE")) &&
           scroll->Init(this, 109) && custom->Init(this, 110);
  }

  void PushIt() { ++pushes; }
  void ButtonClick(gui::ControlEvent& e) override { clicks.push_back(e.NameSym().Name()); }
  void Timer() override { ++timers; }
  void TreeViewItemExpanding(gui::TreeViewExpandingEvent& e) override {
    // An expanding event without an item is recorded as "?".
    expands.push_back((e.Expand() ? "+" : "-") + (e.Item() ? e.Item()->Key().Name() : "?"));
  }
  void TreeViewMouseButtonDown(gui::TreeViewMouseEvent& e) override {
    presses.push_back(e.Item() ? e.Item()->Key().Name() : "");
  }
  void HorizontalScroll(gui::ScrollEvent& e) override {
    scrolls.push_back(e.ScrollType());
    positions.push_back(e.Position());
  }

 protected:
  // The table extends the dialog's own methods with PushIt, which is what a button labelled
  // "PushIt" looks up. It is static, so it is built once and shared by every instance.
  const gui::MethodTable* Methods() const override {
    static const gui::MethodTable t(DialogWindow::Methods(),
                                    {gui::Method("PushIt", &AllControls::PushIt)});
    return &t;
  }
};

// Returns nullptr if building fails. The dialog is not modal, so a test gets control back at once
// and drives it with messages.
std::shared_ptr<AllControls> Shown() {
  auto d = make_shared<AllControls>();
  if (!d->Build(false)) return nullptr;
  d->Show();
  return d;
}

TEST(Dialog, BindsEveryControlKindOfItsTemplate) {
  auto d = Shown();
  ASSERT_TRUE(d);
  EXPECT_EQ(d->Caption(), "Проверка");
  EXPECT_EQ(d->text->Caption(), "Текст");
  EXPECT_EQ(d->ControlById(102), d->push);
  EXPECT_EQ(gui::FindWindowObject(GetDlgItem(d->Handle(), 108)), d->tree);
  EXPECT_EQ(d->custom->Handle(), GetDlgItem(d->Handle(), 110));
  d->Destroy();
  // Destroy clears the handles of the dialog and of its controls.
  EXPECT_EQ(d->Handle(), nullptr);
  EXPECT_EQ(d->push->Handle(), nullptr);
}

TEST(Dialog, AClickCallsTheMethodNamedByTheButtonElseButtonClick) {
  auto d = Shown();
  ASSERT_TRUE(d);
  d->push->Click();
  d->push->Click();
  d->other->Click();
  // Clicking r2 presses it and releases r1; since no method is named "R2", the click reaches
  // ButtonClick under that name.
  d->r2->Click();
  EXPECT_EQ(d->pushes, 2);
  EXPECT_EQ(d->clicks, (std::vector<std::string>{"OTHER", "R2"}));
  EXPECT_TRUE(d->r2->Pressed());
  EXPECT_FALSE(d->r1->Pressed());
  d->Destroy();
}

TEST(Dialog, RadioGroupAnswersTheValueOfThePressedButton) {
  auto d = Shown();
  ASSERT_TRUE(d);
  // Each button is paired with its value; while neither is pressed, the group's value is nil.
  d->group->FillUsing({{d->r1, rt::Value("RadioButton1")}, {d->r2, rt::Value("RadioButton2")}});
  EXPECT_TRUE(d->group->Value().IsNil());
  d->group->SetValue(rt::Value("RadioButton2"));
  EXPECT_TRUE(d->r2->Pressed());
  EXPECT_EQ(d->group->Value().AsString(), "RadioButton2");
  // The group's value follows whichever button is pressed, even when it is pressed directly.
  d->r1->SetPressed(true);
  d->r2->SetPressed(false);
  EXPECT_EQ(d->group->Value().AsString(), "RadioButton1");
  d->Destroy();
}

TEST(Dialog, ProgressBarKeepsA32BitRangeAndAdvances) {
  auto d = Shown();
  ASSERT_TRUE(d);
  // 3000000 is beyond the 16-bit range of a plain progress bar range; Advance adds to the
  // position, and a negative step moves it back.
  d->bar->SetRange(0, 3000000);
  d->bar->SetPosition(0);
  for (int i = 0; i < 3; ++i) d->bar->Advance(1000000);
  EXPECT_EQ(d->bar->Range(), (std::pair<int, int>{0, 3000000}));
  EXPECT_EQ(d->bar->Position(), 3000000);
  d->bar->Advance(-500000);
  EXPECT_EQ(d->bar->Position(), 2500000);
  d->Destroy();
}

TEST(Dialog, TreeItemsByKeyWithExpandingAndPressEvents) {
  auto d = Shown();
  ASSERT_TRUE(d);
  auto& t = *d->tree;
  rt::Symbol c("C:\\"), foo("C:\\\\FOO"), bar("C:\\\\FOO\\BAR");
  // An empty parent key adds a root item. A child under an unknown key such as "X:\\" is refused,
  // while an item without a key is accepted and counted.
  ASSERT_TRUE(t.AddItem({}, make_shared<gui::TreeViewItem>(c, "C")));
  ASSERT_TRUE(t.AddItem(c, make_shared<gui::TreeViewItem>(foo, "Foo")));
  ASSERT_TRUE(t.AddItem(c, make_shared<gui::TreeViewItem>()));  // a placeholder
  ASSERT_TRUE(t.AddItem(foo, make_shared<gui::TreeViewItem>(bar, "Bar")));
  EXPECT_FALSE(t.AddItem(rt::Symbol("X:\\"), make_shared<gui::TreeViewItem>()));
  // The four items are C, Foo, the placeholder and Bar.
  EXPECT_EQ(t.ItemCount(), 4u);
  ASSERT_EQ(t.Children(c).size(), 2u);
  EXPECT_EQ(t.Children(c)[0]->Value(), "Foo");

  // Expanding and collapsing as the user does (keys on the selected item): the owner hears
  // of each.
  HTREEITEM hc = t.GetItem(c)->Handle();
  // With C selected, the tree's own + and − keys expand and collapse it, and each change reaches
  // the owner with C's key.
  t.Send(TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(hc));
  t.Send(WM_KEYDOWN, VK_ADD, 0);
  t.Send(WM_KEYDOWN, VK_SUBTRACT, 0);
  t.Send(WM_KEYDOWN, VK_ADD, 0);
  EXPECT_EQ(d->expands, (std::vector<std::string>{"+C:\\", "-C:\\", "+C:\\"}));

  // A press on the middle of an item names that item; below the items names none. (The
  // tree waits for the button's release in a loop of its own, so that goes first.)
  auto press = [&](int x, int y) {
    t.Post(WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    t.Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
  };
  RECT r{};
  HTREEITEM hfoo = t.GetItem(foo)->Handle();
  memcpy(&r, &hfoo, sizeof hfoo);  // TVM_GETITEMRECT takes the item in the rectangle
  // With TRUE the rectangle covers only the item's text, so the press lands on Foo's label.
  ASSERT_TRUE(t.Send(TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&r)));
  press((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  RECT client{};
  GetClientRect(t.Handle(), &client);
  // 3 pixels above the client's bottom edge is below the four short items, so that press hits
  // none.
  press(5, client.bottom - 3);
  EXPECT_EQ(d->presses, (std::vector<std::string>{"C:\\\\FOO", ""}));

  // Deleting by key takes the children along.
  EXPECT_TRUE(t.DeleteItem(foo));
  // Bar went with its parent, so only C and the placeholder remain; a second delete of foo finds
  // nothing.
  EXPECT_EQ(t.GetItem(bar), nullptr);
  EXPECT_EQ(t.ItemCount(), 2u);
  EXPECT_FALSE(t.DeleteItem(foo));
  d->Destroy();
}

TEST(Dialog, ScrollBarEventsReachTheOwner) {
  auto d = Shown();
  ASSERT_TRUE(d);
  d->scroll->SetRange(0, 100);
  d->scroll->SetThumbPosition(40);
  EXPECT_EQ(d->scroll->ThumbPosition(), 40);
  // A WM_HSCROLL whose lParam is the bar's handle is routed to the owner's HorizontalScroll.
  d->Send(WM_HSCROLL, SB_LINEDOWN, reinterpret_cast<LPARAM>(d->scroll->Handle()));
  EXPECT_EQ(d->scrolls, (std::vector<int>{SB_LINEDOWN}));
  // A line step reports the position one unit size away, within the range; the thumb is the
  // owner's to move.
  EXPECT_EQ(d->scroll->UnitSize(), 1);
  d->scroll->SetUnitSize(25);
  EXPECT_EQ(d->scroll->UnitSize(), 25);
  auto send = [&](int code) {
    d->Send(WM_HSCROLL, static_cast<WPARAM>(code),
            reinterpret_cast<LPARAM>(d->scroll->Handle()));
  };
  send(SB_LINEDOWN);
  send(SB_LINEUP);
  d->scroll->SetThumbPosition(90);
  send(SB_LINEDOWN);
  d->scroll->SetThumbPosition(10);
  send(SB_LINEUP);
  send(SB_PAGEDOWN);
  // With the thumb at 40 and a unit of 1, the first step reports 41. With a unit of 25: 40 + 25 =
  // 65 and 40 − 25 = 15, the thumb staying put. 90 + 25 is held at the top, giving 100, and 10 −
  // 25 at the bottom, giving 0. SB_PAGEDOWN here reports 10, the thumb's own position.
  EXPECT_EQ(d->positions, (std::vector<int>{41, 65, 15, 100, 0, 10}));
  EXPECT_EQ(d->scroll->ThumbPosition(), 10);
  // A unit size of 0 falls back to 1.
  d->scroll->SetUnitSize(0);
  EXPECT_EQ(d->scroll->UnitSize(), 1);
  d->Destroy();
}

TEST(Dialog, TimerTicksReachTheTimerEvent) {
  auto d = Shown();
  ASSERT_TRUE(d);
  // A 1-millisecond interval ticks quickly, and PumpUntil runs messages until the first tick
  // arrives; unregistering sets the interval back to 0.
  ASSERT_TRUE(d->RegisterTimer(1));
  EXPECT_EQ(d->TimerInterval(), 1u);
  EXPECT_TRUE(qxtest::PumpUntil([&] { return d->timers >= 1; }));
  d->UnregisterTimer();
  EXPECT_EQ(d->TimerInterval(), 0u);
  d->Destroy();
}

// A dialog's table of controls: a hyperlabel caption from the template or none, and a control missing
// from the template failing the whole binding once, with the dialog gone.
TEST(Dialog, ATableBindsItsControlsAndAMissingOneDestroysTheDialog) {
  auto d = make_shared<gui::DialogWindow>();
  ASSERT_TRUE(d->Init(HWND(nullptr), gui::ThisModule(), "CYRILLIC", false));
  auto first = make_shared<gui::FixedText>(), second = make_shared<gui::FixedText>();
  // kTemplateCaption takes the hyperlabel's caption from the template. Without it the caption
  // stays empty, although the control keeps the template's text.
  ASSERT_TRUE(gui::BindControls(*d, {{*first, 101, "FIRST", gui::kTemplateCaption},
                                     {*second, 102, "SECOND"}}));
  EXPECT_EQ(first->GetHyperLabel().name, rt::Symbol("FIRST"));
  EXPECT_EQ(first->GetHyperLabel().caption, "ОТБОР");
  EXPECT_EQ(second->GetHyperLabel().caption, "");
  EXPECT_EQ(second->Caption(), "Синхронизировать каждые");

  auto d2 = make_shared<gui::DialogWindow>();
  ASSERT_TRUE(d2->Init(HWND(nullptr), gui::ThisModule(), "CYRILLIC", false));
  auto bound = make_shared<gui::FixedText>(), missing = make_shared<gui::FixedText>(),
       after = make_shared<gui::FixedText>();
  // Id 999 is not in the template, so the binding fails and destroys the dialog; the row after it
  // is never bound.
  EXPECT_FALSE(gui::BindControls(
      *d2, {{*bound, 101, "BOUND"}, {*missing, 999, "MISSING"}, {*after, 102, "AFTER"}}));
  EXPECT_FALSE(d2->IsValid());
  EXPECT_EQ(after->Handle(), nullptr) << "no row bound after the failure";
  // Only d is destroyed here; d2 is already gone.
  d->Destroy();
}

}  // namespace
