/* Holds a Wine prefix's desktop open for the programs run in it.
 *
 * Wine closes the desktop, and its explorer.exe ends, a second after the last program that
 * uses it; the next program with a window then starts explorer.exe itself, and explorer keeps
 * that program's standard output and error open long after the program has ended. This
 * process, started detached by tools/wine-env.sh, brings the desktop up and stays on it until
 * the wineserver ends, so explorer always belongs to it.
 *
 * qx_desktop <ready-file>: writes <ready-file> once the desktop is up, then waits. */
#include <windows.h>
#include <shellapi.h>

int WINAPI WinMain(HINSTANCE inst, HINSTANCE prev, LPSTR cmd, int show)
{
    int argc = 0;
    LPWSTR *argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (!argv || argc < 2) return 2;

    /* Starts explorer.exe when no process owns the desktop, and waits for it. */
    HWND desktop = GetDesktopWindow();
    DWORD owner = 0;
    if (!desktop || !GetWindowThreadProcessId(desktop, &owner) || !owner ||
        owner == GetCurrentProcessId())
        return 1;

    HANDLE f = CreateFileW(argv[1], GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    if (f == INVALID_HANDLE_VALUE) return 1;
    CloseHandle(f);

    MSG msg;
    while (GetMessageW(&msg, NULL, 0, 0) > 0) DispatchMessageW(&msg);
    return 0;
}
