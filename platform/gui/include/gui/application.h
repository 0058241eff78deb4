#pragma once
// The application object: the message loop with its pre-dispatch hook, the pump for pending
// events, and the end of the loop when the main window closes.
#include <windows.h>

#include <memory>
#include <string>

#include "rt/api.h"

namespace gui {

class Window;

class RT_API Application {
 public:
  // The newest application object becomes the current one for as long as it lives.
  Application();
  virtual ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // The current application object (a plain one when the program made none).
  static Application& Current();

  // The program's start; Run() calls it.
  virtual void Start() {}
  // Start, then the common controls of the library; answers the exit code.
  int Run();

  // Sees every message before it is dispatched, those of modal dialogs included; FALSE drops
  // the message.
  virtual bool BeforeDispatch(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return true;
  }

  // The message loop; runs until WM_QUIT (posted when the main window is destroyed) and
  // answers its exit code.
  int Exec();
  // One message through the hook, the dialog manager of its dialog, then translation and
  // dispatch.
  void ProcessMessage(MSG& m);
  // Runs the events that are pending, then answers. A WM_QUIT met on the way is posted again
  // and ends the pump: the answer is then FALSE.
  bool RunPending();
  void Quit(int exitCode = 0);

  // The window whose end ends the loop; the first shell window without an owner becomes it
  // when none is set.
  std::shared_ptr<Window> MainWindow() const { return main_.lock(); }
  void SetMainWindow(const std::shared_ptr<Window>& w) { main_ = w; }

  // A C++ exception that reached a window procedure. The message is then treated as
  // unhandled. The base version notes it for the debugger.
  virtual void UnhandledException(const std::string& what);

 private:
  std::weak_ptr<Window> main_;
  Application* previous_ = nullptr;
};

// Registers the common-control classes the library uses (once per process).
RT_API void InitCommonControlsOnce();

}  // namespace gui
