// MIRVALT: keeps two folders in step.
#include <windows.h>

#include "start.h"
#include "rt/codepage.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  // A drive without a medium answers "not ready" instead of asking the user.
  SetErrorMode(SEM_FAILCRITICALERRORS);
  App app;
  app.SetCommandLine(rt::FromWide(GetCommandLineW()));
  return app.Run();
}
