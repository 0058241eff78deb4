// A stand-in for the outside debugging library: its registration entry registers a class
// Z_DEBUG whose Init and Show make and show a small window captioned "Z_DEBUG".
#include <windows.h>

#include <memory>

#include "gui/methods.h"
#include "gui/shell.h"
#include "rt/classes.h"

namespace {

int gCalls = 0;

class ZDebug : public gui::ShellWindow {
 public:
  void InitMethod() {
    Init();
    SetCaption("Z_DEBUG");
  }
  void ShowMethod() { Show(); }

 protected:
  const gui::MethodTable* Methods() const override {
    static const gui::MethodTable t(ShellWindow::Methods(),
                                    {gui::Method("Init", &ZDebug::InitMethod),
                                     gui::Method("Show", &ZDebug::ShowMethod)});
    return &t;
  }
};

}  // namespace

extern "C" __declspec(dllexport) void XDebugRegisterClasses() {
  ++gCalls;
  rt::RegisterClass("Z_DEBUG", [] { return std::make_shared<ZDebug>(); });
}

// How often the registration entry ran.
extern "C" __declspec(dllexport) int XDebugCalls() { return gCalls; }
