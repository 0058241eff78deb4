// The pre-dispatch hook: legacy keys in the library's dialogs, and the debugging key
// combination, which loads nothing when the debugging library is missing. Also the window
// registry.
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "program_state.h"
#include "start.h"
#include "wmirvalt.h"
#include "gui/gui.h"
#include "qx_test.h"
#include "rt/codepage.h"
#include "rt/seams.h"

namespace {

struct Posted {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  friend bool operator==(const Posted&, const Posted&) = default;
};

// Takes the posted messages of a window off the queue.
std::vector<Posted> Queue(HWND h) {
  std::vector<Posted> out;
  MSG m;
  while (PeekMessageW(&m, h, 0, 0, PM_REMOVE)) out.push_back({m.hwnd, m.message, m.wParam, m.lParam});
  return out;
}

// The keys held down, for the length of the answer's scope.
rt::Seam<rt::seams::KeyStateHook>::Scope Keys(std::vector<int> held) {
  return rt::seams::KeyStateSeam().Install([held](int vk) -> short {
    for (int k : held)
      if (k == vk) return static_cast<short>(0x8000);
    return 0;
  });
}

struct Env {
  App app;
  std::shared_ptr<WMIRVALT> dialog;
  HWND combo = nullptr;
  Env() {
    oGlobalState = std::make_shared<GSTRU>();
    oWindowRegistry = std::make_shared<MIRVALT>();
    dialog = std::make_shared<WMIRVALT>();
    EXPECT_TRUE(dialog->Init(nullptr, {}, false));
    dialog->Show();
    combo = CreateWindowExW(0, L"COMBOBOX", L"", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, 250,
                            300, 120, 200, dialog->Handle(), reinterpret_cast<HMENU>(150),
                            nullptr, nullptr);
    SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"один"));
    SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"два"));
    gui::Application::Current().RunPending();
  }
  ~Env() { dialog->Destroy(); }
};

constexpr LPARAM kLParam = 0x001C0001;

TEST(Hook, LegacyKeysOnlyInDialogsThatAskForThem) {
  Env env;
  HWND push = env.dialog->oDCPUSHDALV->Handle();
  HWND tree = env.dialog->oDCTREEVIEW_1->Handle();
  Queue(nullptr);

  // The program's own dialog: Enter, Up and Down pass.
  for (WPARAM key : {VK_RETURN, VK_UP, VK_DOWN}) {
    EXPECT_TRUE(env.app.BEFOREDISPATCH(push, WM_KEYDOWN, key, kLParam));
    EXPECT_TRUE(env.app.BEFOREDISPATCH(env.combo, WM_KEYDOWN, key, kLParam));
  }
  EXPECT_TRUE(Queue(nullptr).empty());

  env.dialog->SetLegacyKeys(true);
  // Enter on a push button becomes a Space press of the button.
  EXPECT_FALSE(env.app.BEFOREDISPATCH(push, WM_KEYDOWN, VK_RETURN, kLParam));
  EXPECT_EQ(Queue(push), (std::vector<Posted>{{push, WM_KEYDOWN, VK_SPACE, kLParam},
                                              {push, WM_KEYUP, VK_SPACE, kLParam}}));
  // Up and Down on a push button, and Enter on another control, pass.
  EXPECT_TRUE(env.app.BEFOREDISPATCH(push, WM_KEYDOWN, VK_UP, kLParam));
  EXPECT_TRUE(env.app.BEFOREDISPATCH(tree, WM_KEYDOWN, VK_RETURN, kLParam));
  EXPECT_TRUE(env.app.BEFOREDISPATCH(push, WM_KEYUP, VK_RETURN, kLParam));
  EXPECT_TRUE(Queue(nullptr).empty());

  // A closed list: Enter opens it, Up and Down pass.
  ASSERT_EQ(SendMessageW(env.combo, CB_GETDROPPEDSTATE, 0, 0), FALSE);
  EXPECT_FALSE(env.app.BEFOREDISPATCH(env.combo, WM_KEYDOWN, VK_RETURN, kLParam));
  EXPECT_EQ(Queue(env.combo), (std::vector<Posted>{{env.combo, CB_SHOWDROPDOWN, TRUE, 0}}));
  EXPECT_TRUE(env.app.BEFOREDISPATCH(env.combo, WM_KEYDOWN, VK_UP, kLParam));
  EXPECT_TRUE(env.app.BEFOREDISPATCH(env.combo, WM_KEYDOWN, VK_DOWN, kLParam));

  // An open list: Up and Down become Left and Right, Enter passes.
  SendMessageW(env.combo, CB_SHOWDROPDOWN, TRUE, 0);
  ASSERT_NE(SendMessageW(env.combo, CB_GETDROPPEDSTATE, 0, 0), FALSE);
  EXPECT_FALSE(env.app.BEFOREDISPATCH(env.combo, WM_KEYDOWN, VK_UP, kLParam));
  EXPECT_FALSE(env.app.BEFOREDISPATCH(env.combo, WM_KEYDOWN, VK_DOWN, kLParam));
  EXPECT_TRUE(env.app.BEFOREDISPATCH(env.combo, WM_KEYDOWN, VK_RETURN, kLParam));
  EXPECT_EQ(Queue(env.combo),
            (std::vector<Posted>{{env.combo, WM_KEYDOWN, VK_LEFT, kLParam},
                                 {env.combo, WM_KEYUP, VK_LEFT, kLParam},
                                 {env.combo, WM_KEYDOWN, VK_RIGHT, kLParam},
                                 {env.combo, WM_KEYUP, VK_RIGHT, kLParam}}));
  SendMessageW(env.combo, CB_SHOWDROPDOWN, FALSE, 0);
}

TEST(Hook, EnterOnAButtonPressesItOnlyInALegacyDialog) {
  for (bool legacy : {true, false}) {
    Env env;
    env.dialog->SetLegacyKeys(legacy);
    // The source is missing, so a press shows the first check's message.
    std::vector<std::string> texts;
    auto box = rt::seams::MessageBoxSeam().Install([&](const rt::seams::MessageBoxCall& c) {
      texts.push_back(c.text);
      return IDOK;
    });
    HWND push = env.dialog->oDCPUSHDALV->Handle();
    SetFocus(push);
    MSG down{push, WM_KEYDOWN, VK_RETURN, kLParam, 0, {}};
    env.app.ProcessMessage(down);
    MSG up{push, WM_KEYUP, VK_RETURN, static_cast<LPARAM>(0xC01C0001), 0, {}};
    env.app.ProcessMessage(up);
    env.app.RunPending();
    EXPECT_EQ(texts, legacy ? std::vector<std::string>{"Не выбрали источник синранизации!"}
                            : std::vector<std::string>{})
        << legacy;
  }
}

TEST(Hook, DebuggingKeysDoNothingWithoutTheLibrary) {
  Env env;
  HWND tree = env.dialog->oDCTREEVIEW_1->Handle();
  const int all[] = {VK_CONTROL, VK_SHIFT, VK_MENU};
  {
    auto held = Keys({VK_CONTROL, VK_SHIFT, VK_MENU});
    // Without the switch the key passes.
    oGlobalState->ISDEBUG = false;
    EXPECT_TRUE(env.app.BEFOREDISPATCH(tree, WM_KEYDOWN, 'X', kLParam));
    EXPECT_TRUE(env.app.BEFOREDISPATCH(tree, WM_SYSKEYDOWN, 'X', kLParam));
    // With it, the key is dropped and, with no library in the program's folder, nothing
    // else happens.
    oGlobalState->ISDEBUG = true;
    EXPECT_FALSE(env.app.BEFOREDISPATCH(tree, WM_KEYDOWN, 'X', kLParam));
    EXPECT_FALSE(env.app.BEFOREDISPATCH(tree, WM_SYSKEYDOWN, 'X', kLParam));
    EXPECT_EQ(GetModuleHandleW(L"X-Debug.DLL"), nullptr);
    // Key releases and other messages pass.
    EXPECT_TRUE(env.app.BEFOREDISPATCH(tree, WM_KEYUP, 'X', kLParam));
    EXPECT_TRUE(env.app.BEFOREDISPATCH(tree, WM_CHAR, 'x', kLParam));
    // Enter, Up and Down are the legacy keys' business and pass here.
    EXPECT_TRUE(env.app.BEFOREDISPATCH(tree, WM_KEYDOWN, VK_RETURN, kLParam));
  }
  // Any of the three modifiers missing: the key passes.
  for (int missing : all) {
    std::vector<int> held;
    for (int k : all)
      if (k != missing) held.push_back(k);
    auto keys = Keys(held);
    EXPECT_TRUE(env.app.BEFOREDISPATCH(tree, WM_KEYDOWN, 'X', kLParam)) << missing;
  }
  oGlobalState->ISDEBUG = false;
}

std::string Folder(const std::string& path) { return path.substr(0, path.find_last_of('\\')); }

std::string StubPath() { return Folder(Folder(qxtest::SelfPath())) + "\\stub\\xdebug_stub.dll"; }

// With the switch, the debugging keys load the library from the program's folder only, run
// its registration once and show its object. Exits 0 when all went as expected.
QX_CHILD(debugkeys) {
  Env env;
  oGlobalState->ISDEBUG = true;
  auto held = Keys({VK_CONTROL, VK_SHIFT, VK_MENU});
  HWND tree = env.dialog->oDCTREEVIEW_1->Handle();
  const std::string where = argc > 2 ? argv[2] : "";
  // A library in the current folder is never loaded.
  SetCurrentDirectoryW(rt::ToWide(where).c_str());
  if (env.app.BEFOREDISPATCH(tree, WM_KEYDOWN, 'X', kLParam)) return 10;
  if (where != Folder(qxtest::SelfPath())) return GetModuleHandleW(L"X-Debug.DLL") ? 11 : 0;
  HMODULE lib = GetModuleHandleW(L"X-Debug.DLL");
  if (!lib) return 12;
  auto calls = reinterpret_cast<int (*)()>(reinterpret_cast<void*>(GetProcAddress(lib, "XDebugCalls")));
  if (!calls || calls() != 1) return 13;
  HWND shown = FindWindowW(nullptr, L"Z_DEBUG");
  if (!shown || !IsWindowVisible(shown)) return 14;
  // Loaded once: the entry does not run again.
  if (env.app.BEFOREDISPATCH(tree, WM_SYSKEYDOWN, 'Y', kLParam)) return 15;
  if (calls() != 1) return 16;
  return 0;
}

TEST(Hook, DebuggingLibraryOnlyFromTheProgramsFolder) {
  const std::string stub = StubPath();
  ASSERT_TRUE(qxtest::Exists(stub)) << stub;
  qxtest::TempDir cwd;
  ASSERT_TRUE(CopyFileW(rt::ToWide(stub).c_str(), rt::ToWide(cwd / "X-Debug.DLL").c_str(), FALSE));
  EXPECT_EQ(qxtest::RunChild("debugkeys", "\"" + cwd.Path() + "\""), 0);

  const std::string beside = Folder(qxtest::SelfPath()) + "\\X-Debug.DLL";
  ASSERT_TRUE(CopyFileW(rt::ToWide(stub).c_str(), rt::ToWide(beside).c_str(), FALSE));
  EXPECT_EQ(qxtest::RunChild("debugkeys", "\"" + cwd.Path() + "\""), 11)
      << "a library beside the program is loaded";
  EXPECT_EQ(qxtest::RunChild("debugkeys", "\"" + Folder(qxtest::SelfPath()) + "\""), 0);
  DeleteFileW(rt::ToWide(beside).c_str());
}

TEST(WindowRegistry, AddsFindsByCaptionAndRemoves) {
  gui::Application app;
  MIRVALT registry;
  auto a = std::make_shared<gui::ShellWindow>();
  auto b = std::make_shared<gui::ShellWindow>();
  ASSERT_TRUE(a->Init() && b->Init());
  a->SetCaption("Синхронизация папок");
  b->SetCaption("Отчёт");
  EXPECT_FALSE(registry.SEEKCHILD("папок"));
  registry.AddChild(a);
  registry.AddChild(b);
  EXPECT_TRUE(registry.SEEKCHILD("папок"));
  EXPECT_TRUE(registry.SEEKCHILD("Отч"));
  EXPECT_FALSE(registry.SEEKCHILD("Выход"));
  registry.REMOVECHILD(a);
  EXPECT_EQ(registry.ACHILDW, (std::vector<std::shared_ptr<gui::Window>>{b}));
  registry.REMOVECHILD(a);  // not there: nothing changes
  EXPECT_EQ(registry.ACHILDW.size(), 1u);
  EXPECT_FALSE(registry.SEEKCHILD("папок"));
  a->Destroy();
  b->Destroy();
}

}  // namespace
