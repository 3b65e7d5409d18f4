// display_mode_child.exe WIDTH HEIGHT: changes the display mode of the desktop it runs on (a
// Wine virtual desktop takes any of its listed modes), as a user changing the screen's
// resolution; the programs there get WM_DISPLAYCHANGE. Exit code 0 when the mode was set, 2 on
// a bad command line, else the ChangeDisplaySettingsEx result (negative).
#include <windows.h>

#include <cwchar>

int wmain(int argc, wchar_t** argv) {
    if (argc != 3) return 2;
    DEVMODEW mode = {};
    mode.dmSize = sizeof(mode);
    mode.dmPelsWidth = static_cast<DWORD>(std::wcstoul(argv[1], nullptr, 10));
    mode.dmPelsHeight = static_cast<DWORD>(std::wcstoul(argv[2], nullptr, 10));
    if (mode.dmPelsWidth == 0 || mode.dmPelsHeight == 0) return 2;
    mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT;
    return static_cast<int>(::ChangeDisplaySettingsExW(nullptr, &mode, nullptr, 0, nullptr));
}
