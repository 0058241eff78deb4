// The please-wait dialog: its blinking text, the dialog, and the functions that open and close
// it.
#include "quarnex/blinkdialog.h"

#include <algorithm>

#include "gui/application.h"
#include "gui/graphics.h"
#include "gui/module.h"

// --- BlinkingFixedText ---

namespace {
// The one timer id shared by SetTimer, KillTimer and the WM_TIMER check in Dispatch.
constexpr UINT_PTR kBlinkTimer = 99;
}

BlinkingFixedText::BlinkingFixedText() = default;
BlinkingFixedText::~BlinkingFixedText() = default;

bool BlinkingFixedText::Init(gui::Window* owner, int id, gui::Point origin, gui::Dimension size,
                             const std::string& text, DWORD style) {
  if (!FixedText::Init(owner, id, origin, size, style)) return false;
  if (!text.empty()) SetCaption(text);
  nBlinkInterval = 333;
  lBlinkState = false;
  // The blinking starts at 200 ms, replacing the 333 set above. A timer only starts if the window
  // already has a handle.
  Blinking(true, 200);
  return true;
}

BlinkingFixedText& BlinkingFixedText::Blinking(bool on, long ms) {
  // Zero keeps the previous interval. Any value below 200 is raised to 200 when blinking is turned
  // on.
  if (ms != 0) nBlinkInterval = ms;
  if (on) {
    nBlinkInterval = std::max(200L, nBlinkInterval);
    lBlinkState = false;
    // blinking_ is true only if SetTimer succeeded. Without a handle it keeps its old value and no
    // timer runs.
    if (Handle()) blinking_ = SetTimer(Handle(), kBlinkTimer, static_cast<UINT>(nBlinkInterval),
                                       nullptr) != 0;
  } else {
    if (Handle()) KillTimer(Handle(), kBlinkTimer);
    blinking_ = false;
  }
  return *this;
}

long BlinkingFixedText::Dispatch(gui::Event& e) {
  // Only this timer is handled here; other timers go to FixedText. lBlinkState starts false, so
  // the first tick hides the text and the second shows it.
  if (e.message == WM_TIMER && e.wParam == kBlinkTimer) {
    bool was = lBlinkState;
    lBlinkState = !lBlinkState;
    if (was)
      Show();
    else
      Hide();
    return 1;
  }
  return FixedText::Dispatch(e);
}

void BlinkingFixedText::Destroy() {
  // The timer is tied to the handle, so it is killed before FixedText::Destroy while the handle is
  // still known.
  if (Handle()) KillTimer(Handle(), kBlinkTimer);
  blinking_ = false;
  FixedText::Destroy();
}

// --- BlinkDialogWindow ---

BlinkDialogWindow::BlinkDialogWindow() = default;
BlinkDialogWindow::~BlinkDialogWindow() = default;

bool BlinkDialogWindow::Init(gui::Window* owner, const std::string& templateName, bool modal) {
  // The library ships the template; a program may bring its own of that name instead.
  if (!DialogWindow::Init(owner, gui::ThisModule(), templateName, modal) &&
      !DialogWindow::Init(owner, GetModuleHandleW(nullptr), templateName, modal))
    return false;
  // Only asks the frame to be recalculated; position, size, z-order and activation stay unchanged.
  SetWindowPos(Handle(), nullptr, 0, 0, 0, 0,
               SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  SetCaption("Ждите...");
  SetSize({200, 100});
  OBLINKFXT = std::make_shared<BlinkingFixedText>();
  if (!OBLINKFXT->Init(this, -1, gui::Point{50, 20}, gui::Dimension{195, 70})) return false;
  OBLINKFXT->SetHyperLabel(gui::HyperLabel("BLINKFXT", "Подготовка  данных!"));
  OBLINKFXT->SetCaption("Подготовка  данных!");
  OBLINKFXT->SetTextColor(gui::Color(gui::ColorRed));
  OBLINKFXT->SetFont(std::make_shared<gui::Font>(12, "Arial"));
  OBLINKFXT->Blinking(true, 300);
  OBLINKFXT->Show();
  return true;
}

// --- the wait dialog's functions ---

extern "C" QX_API std::shared_ptr<BlinkDialogWindow> SetBlinkOn(gui::Window* owner,
                                                                 std::optional<std::string> text) {
  auto dlg = std::make_shared<BlinkDialogWindow>();
  // Modeless; a failed Init gives null.
  if (!dlg->Init(owner, "IDD_DEFDLG2", false)) return nullptr;
  // A given text replaces the default caption set by Init.
  if (text) dlg->OBLINKFXT->SetCaption(*text);
  dlg->OBLINKFXT->Blinking(true, 300);
  dlg->Show(gui::ShowCentered);
  return dlg;
}

extern "C" QX_API std::shared_ptr<BlinkDialogWindow> SetBlinkOFF(
    const std::shared_ptr<BlinkDialogWindow>& dialog) {
  // Always returns null, so assigning the result to the caller's variable drops that reference.
  if (dialog) dialog->Destroy();
  return nullptr;
}

extern "C" QX_API bool BlinkYield() {
  // Blink ticks arrive as WM_TIMER messages, so during long work this call is what lets them be
  // handled. It always returns true.
  gui::Application::Current().RunPending();
  return true;
}
