// The modal loop and the pre-dispatch hook, ending a dialog, object lifetime inside message
// handling, and exceptions at the window-procedure boundary.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "gui/gui.h"

namespace {

using std::make_shared;

// Every message is recorded in seen before dispatch; returning false for the message in drop keeps
// it from being dispatched, which the dialog's own record shows.
class RecordingApp : public gui::Application {
 public:
  std::vector<MSG> seen;
  UINT drop = 0;
  std::vector<std::string> exceptions;
  bool BeforeDispatch(HWND h, UINT m, WPARAM w, LPARAM l) override {
    MSG msg{};
    msg.hwnd = h;
    msg.message = m;
    msg.wParam = w;
    msg.lParam = l;
    seen.push_back(msg);
    return m != drop;
  }
  // Each reported exception is kept by its text, in the order reported.
  void UnhandledException(const std::string& what) override { exceptions.push_back(what); }
  bool Saw(HWND h, UINT m) const {
    for (const MSG& s : seen)
      if (s.hwnd == h && s.message == m) return true;
    return false;
  }
};

constexpr UINT kFinish = WM_APP + 9;  // ends the dialog with wParam

class Recorder : public gui::PushButton {
 public:
  std::vector<UINT> got;
  // Records the application-defined messages it gets, then handles every message as a push button
  // does.
  long Dispatch(gui::Event& e) override {
    if (e.message >= WM_APP) got.push_back(e.message);
    return PushButton::Dispatch(e);
  }
};

class Probe : public gui::DialogWindow {
 public:
  std::shared_ptr<Recorder> button = make_shared<Recorder>();
  std::vector<UINT> got;
  int queries = 0;
  int closes = 0;
  bool refuseFirstClose = false;
  // Written while kFinish is handled, that is while the modal loop runs; it starts true, so a
  // dialog without an owner leaves it so.
  bool ownerEnabledInside = true;

  // With modal set, Show runs its own loop and returns only after the dialog ends; otherwise it
  // returns at once.
  bool Build(HWND owner, bool modal = true) {
    return Init(owner, gui::ThisModule(), "ALLCONTROLS", modal) &&
           button->Init(this, 102, gui::HyperLabel("PUSHIT"));
  }
  long Dispatch(gui::Event& e) override {
    if (e.message >= WM_APP) got.push_back(e.message);
    if (e.message == kFinish) {
      HWND owner = GetWindow(Handle(), GW_OWNER);
      if (owner) ownerEnabledInside = IsWindowEnabled(owner) != FALSE;
      // The first end fixes the result: with wParam 7 the result is 7, not the 8 the second call
      // asks for.
      EndDialog(static_cast<int>(e.wParam));
      EndDialog(static_cast<int>(e.wParam) + 1);  // a second end changes nothing
      return 1;
    }
    return DialogWindow::Dispatch(e);
  }
  bool QueryClose(gui::Event&) override {
    ++queries;
    // Only the first query is refused, and only when refuseFirstClose is set; every later one
    // agrees.
    return !(refuseFirstClose && queries == 1);
  }
  // Called only for a close that QueryClose agreed to, so closes is queries minus the one refused,
  // if any.
  void Close(gui::Event&) override { ++closes; }
};

HWND PlainOwner() {
  // A visible plain window to own the dialog, so that its disabling during the modal loop can be
  // seen.
  HWND h = CreateWindowExW(0, L"STATIC", L"owner", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 200, 100,
                           nullptr, nullptr, nullptr, nullptr);
  return h;
}

TEST(ModalDialog, EveryMessagePassesTheHookFirst) {
  RecordingApp app;
  app.drop = WM_APP + 3;
  HWND owner = PlainOwner();
  auto d = make_shared<Probe>();
  ASSERT_TRUE(d->Build(owner));
  HWND dlg = d->Handle();
  HWND button = d->button->Handle();
  // All messages are posted before Show, so the modal loop handles them in order and the last,
  // kFinish with 7, ends it.
  PostMessageW(dlg, WM_APP + 1, 0, 0);
  PostMessageW(button, WM_APP + 2, 0, 0);
  PostMessageW(dlg, WM_APP + 3, 0, 0);  // dropped by the hook
  PostMessageW(button, WM_KEYDOWN, VK_TAB, 0);
  PostMessageW(dlg, kFinish, 7, 0);
  d->Show();

  EXPECT_EQ(d->Result(), 7);
  EXPECT_EQ(d->Handle(), nullptr) << "the dialog's window is gone after Show";
  EXPECT_FALSE(IsWindow(dlg));
  // WM_APP + 3 is among these: the hook saw it, although it dropped it.
  for (UINT m : {UINT(WM_APP + 1), UINT(WM_APP + 3), kFinish}) EXPECT_TRUE(app.Saw(dlg, m)) << m;
  EXPECT_TRUE(app.Saw(button, WM_APP + 2));
  EXPECT_TRUE(app.Saw(button, WM_KEYDOWN)) << "keys reach the hook before the dialog manager";
  // WM_APP + 3 is missing here because the hook dropped it.
  EXPECT_EQ(d->got, (std::vector<UINT>{WM_APP + 1, kFinish}));
  EXPECT_EQ(d->button->got, (std::vector<UINT>{WM_APP + 2}));
  EXPECT_FALSE(d->ownerEnabledInside) << "the owner is disabled while the dialog runs";
  EXPECT_TRUE(IsWindowEnabled(owner)) << "and enabled again afterwards";
  DestroyWindow(owner);
}

TEST(ModalDialog, EndsOnceAndAsksQueryCloseOnce) {
  RecordingApp app;
  struct Case {
    const char* what;
    std::vector<std::pair<UINT, WPARAM>> posts;
    bool refuseFirst;
    int result, queries;
  };
  // In "close box, then cancel, then close box" the first WM_CLOSE asks once, is agreed and ends
  // with 0; later messages find the dialog ended and neither ask again nor change the result. With
  // refuseFirst the refused close lets kFinish with 5 end it; IDOK asks nothing and ends nothing.
  const Case cases[] = {
      {"end twice", {{kFinish, 4}}, false, 4, 0},
      {"close box, then cancel, then close box", {{WM_CLOSE, 0}, {WM_COMMAND, IDCANCEL}, {WM_CLOSE, 0}},
       false, 0, 1},
      {"cancel, then an end", {{WM_COMMAND, IDCANCEL}, {kFinish, 9}}, false, 0, 1},
      {"a refused close keeps it open", {{WM_CLOSE, 0}, {kFinish, 5}}, true, 5, 1},
      {"refused, then agreed", {{WM_CLOSE, 0}, {WM_CLOSE, 0}, {kFinish, 5}}, true, 0, 2},
      {"OK never ends it", {{WM_COMMAND, IDOK}, {kFinish, 3}}, false, 3, 0},
  };
  for (const Case& c : cases) {
    auto d = make_shared<Probe>();
    ASSERT_TRUE(d->Build(nullptr)) << c.what;
    d->refuseFirstClose = c.refuseFirst;
    for (auto [m, w] : c.posts) d->Post(m, w, 0);
    d->Post(kFinish, 99, 0);  // a fallback, so that a wrong case cannot hang
    d->Show();
    EXPECT_EQ(d->Result(), c.result) << c.what;
    EXPECT_EQ(d->queries, c.queries) << c.what;
    EXPECT_EQ(d->closes, c.queries - (c.refuseFirst ? 1 : 0)) << c.what;
  }
}

TEST(ModalDialog, AnEndBeforeShowReturnsAtOnce) {
  auto d = make_shared<Probe>();
  ASSERT_TRUE(d->Build(nullptr));
  d->EndDialog(2);
  // Show returns at once, with the result 2 and no window left.
  d->Show();
  EXPECT_EQ(d->Result(), 2);
  EXPECT_EQ(d->Handle(), nullptr);
}

TEST(ModalDialog, AQuitEndsTheDialogAndStaysForTheOuterLoop) {
  auto d = make_shared<Probe>();
  ASSERT_TRUE(d->Build(nullptr));
  // The quit is posted before the loop starts; the loop ends on it with result 0 and puts it back,
  // so the peek finds wParam 3.
  PostQuitMessage(3);
  d->Show();
  EXPECT_TRUE(d->Ended());
  EXPECT_EQ(d->Result(), 0);
  MSG m;
  ASSERT_TRUE(PeekMessageW(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(m.wParam, 3u);
}

TEST(Pump, RunPendingKeepsAQuitForTheRealLoop) {
  auto d = make_shared<Probe>();
  ASSERT_TRUE(d->Build(nullptr, false));
  d->Post(WM_APP + 1);
  PostQuitMessage(5);
  d->Post(WM_APP + 2);
  // A quit comes out last, after everything else that is pending.
  EXPECT_FALSE(gui::Application::Current().RunPending());
  EXPECT_EQ(d->got, (std::vector<UINT>{WM_APP + 1, WM_APP + 2}));
  MSG m;
  ASSERT_TRUE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) << "the quit is back in the queue";
  EXPECT_EQ(m.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(m.wParam, 5u);
  // With the quit removed by the peek, RunPending returns true again.
  EXPECT_TRUE(gui::Application::Current().RunPending());
  d->Destroy();
}

// A control that destroys itself while it handles a message, after its owner has dropped it.
class SelfDestroying : public gui::PushButton {
 public:
  // Points at the shared_ptr that stands for the owner's reference; resetting it lets go of the
  // object.
  std::shared_ptr<SelfDestroying>* ownerField = nullptr;
  bool* aliveFlag = nullptr;  // kept outside the object
  bool aliveAfterDestroy = false;
  std::string captionAfter = "unset";
  long Dispatch(gui::Event& e) override {
    if (e.message == WM_APP + 5) {
      // Taken before the reset, the weak pointer tells afterwards whether anything still holds the
      // object.
      std::weak_ptr<gui::Window> me = weak_from_this();
      ownerField->reset();  // the owner lets go of it
      Destroy();
      // Still usable here: the window procedure holds it until the message is done.
      aliveAfterDestroy = !me.expired();
      if (aliveFlag) *aliveFlag = aliveAfterDestroy;
      // The window is gone, so Caption() gives "", as ObjectStateSeenInsideTheHandler checks.
      captionAfter = Caption();
      SetCaption("ignored");
      return 1;
    }
    return PushButton::Dispatch(e);
  }
};

TEST(Lifetime, AControlDestroyedInsideItsOwnHandlingIsReleasedAfterwards) {
  auto d = make_shared<Probe>();
  ASSERT_TRUE(d->Build(nullptr, false));
  auto b = make_shared<SelfDestroying>();
  ASSERT_TRUE(b->Init(d.get(), 111));
  b->ownerField = &b;  // the test's variable stands for the owner's field
  bool alive = false;
  b->aliveFlag = &alive;
  // Expires only once the last holder lets go, which has happened by the time SendMessageW
  // returns.
  std::weak_ptr<SelfDestroying> weak = b;
  HWND h = b->Handle();
  SendMessageW(h, WM_APP + 5, 0, 0);
  EXPECT_FALSE(IsWindow(h));
  EXPECT_TRUE(alive) << "the object lived to the end of its own handling";
  EXPECT_TRUE(weak.expired()) << "released at the end of the outermost dispatch";
  d->Destroy();
}

TEST(Lifetime, ObjectStateSeenInsideTheHandler) {
  auto d = make_shared<Probe>();
  ASSERT_TRUE(d->Build(nullptr, false));
  auto b = make_shared<SelfDestroying>();
  ASSERT_TRUE(b->Init(d.get(), 111));
  // A second reference keeps the object after b is reset, so its fields can be read afterwards.
  auto keep = b;  // the test watches the object from outside
  b->ownerField = &b;
  SendMessageW(keep->Handle(), WM_APP + 5, 0, 0);
  EXPECT_TRUE(keep->aliveAfterDestroy);
  EXPECT_EQ(keep->captionAfter, "") << "a gone window has no caption";
  EXPECT_EQ(keep->Handle(), nullptr);
  d->Destroy();
}

TEST(Lifetime, AModelessDialogEndedFromItsOwnButtonHandler) {
  class Ender : public gui::DialogWindow {
   public:
    std::shared_ptr<gui::PushButton> b = make_shared<gui::PushButton>();
    void PushIt() {
      EndDialog(1);
      EXPECT_EQ(Handle(), nullptr);  // a modeless dialog goes at once
    }

   protected:
    // Adds "PushIt" to the methods of DialogWindow; the button's label names it, so a click calls
    // Ender::PushIt. The static table is built once for all Ender objects.
    const gui::MethodTable* Methods() const override {
      static const gui::MethodTable t(DialogWindow::Methods(),
                                      {gui::Method("PushIt", &Ender::PushIt)});
      return &t;
    }
  };
  auto d = make_shared<Ender>();
  ASSERT_TRUE(d->Init(HWND(nullptr), gui::ThisModule(), "ALLCONTROLS", false));
  ASSERT_TRUE(d->b->Init(d.get(), 102, gui::HyperLabel("PushIt")));
  d->Show();
  std::weak_ptr<gui::PushButton> wb = d->b;
  // PushIt runs inside the button's handling and ends the dialog there.
  d->b->Click();
  EXPECT_TRUE(d->Ended());
  EXPECT_EQ(d->Result(), 1);
  // With the test's reference dropped, nothing else holds the button once the dialog has ended.
  d->b.reset();
  EXPECT_TRUE(wb.expired());
}

class Thrower : public gui::PushButton {
 public:
  int handled = 0;
  long Dispatch(gui::Event& e) override {
    // WM_APP + 6 throws out of Dispatch; WM_APP + 7 sets 42 as the message's result.
    if (e.message == WM_APP + 6) throw std::runtime_error("boom");
    if (e.message == WM_APP + 7) {
      ++handled;
      SetEventReturnValue(42);
      return 1;
    }
    return PushButton::Dispatch(e);
  }
};

class ThrowingHandlers : public gui::DialogWindow {
 public:
  // A std::logic_error is reported by its what() text; the int thrown by Timer is no
  // std::exception and is reported as "unknown exception".
  void PushIt() { throw std::logic_error("from a click"); }
  void Timer() override { throw 17; }

 protected:
  const gui::MethodTable* Methods() const override {
    static const gui::MethodTable t(DialogWindow::Methods(),
                                    {gui::Method("PushIt", &ThrowingHandlers::PushIt)});
    return &t;
  }
};

TEST(Exceptions, NoneLeavesAWindowProcedure) {
  // The handlers throw in this executable; the window procedure that catches is the
  // platform's, in another module.
  RecordingApp app;
  auto d = make_shared<ThrowingHandlers>();
  ASSERT_TRUE(d->Init(HWND(nullptr), gui::ThisModule(), "ALLCONTROLS", false));
  auto t = make_shared<Thrower>();
  ASSERT_TRUE(t->Init(d.get(), 111));
  auto push = make_shared<gui::PushButton>();
  ASSERT_TRUE(push->Init(d.get(), 102, gui::HyperLabel("PushIt")));
  d->Show();

  // The exception does not leave the window procedure: SendMessageW gets 0 and the application is
  // told "boom".
  EXPECT_EQ(SendMessageW(t->Handle(), WM_APP + 6, 0, 0), 0);
  push->Click();
  ASSERT_TRUE(d->RegisterTimer(1, true));
  DWORD start = GetTickCount();
  // Runs pending messages until the click and the timer have also been reported, or five seconds
  // pass; DWORD subtraction keeps the elapsed time right when the tick count wraps.
  while (app.exceptions.size() < 3 && GetTickCount() - start < 5000) {
    app.RunPending();
    Sleep(10);
  }
  EXPECT_EQ(app.exceptions, (std::vector<std::string>{"boom", "from a click", "unknown exception"}));
  // The windows go on working.
  EXPECT_EQ(SendMessageW(t->Handle(), WM_APP + 7, 0, 0), 42);
  EXPECT_EQ(t->handled, 1);
  d->Destroy();
}

}  // namespace
