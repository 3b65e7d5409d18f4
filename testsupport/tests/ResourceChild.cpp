// resource_child.exe: makes a known number of resources when the test signals, for the tests of
// ProcessResources. Arguments: the names of the "go" and "done" events. It first makes one
// window and one bitmap (so that what a first window costs comes before the test's first count),
// then on "go" makes 6 bitmaps and deletes 2, makes 7 events and closes 2, opens HKCU\Software
// 3 times and closes 1, makes 3 windows and destroys 1, makes a message-only window, commits
// 4 MiB, signals "done" and waits to be ended.
#include <windows.h>

#include <shellapi.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int) {
    int argc = 0;
    LPWSTR* argv = ::CommandLineToArgvW(::GetCommandLineW(), &argc);
    if (!argv || argc < 3) return 2;
    const HANDLE go = ::OpenEventW(SYNCHRONIZE, FALSE, argv[1]);
    const HANDLE done = ::OpenEventW(EVENT_MODIFY_STATE, FALSE, argv[2]);
    if (!go || !done) return 3;
    const HDC screen = ::GetDC(nullptr);
    ::CreateWindowW(L"STATIC", L"first", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    ::CreateCompatibleBitmap(screen, 8, 8);
    if (::WaitForSingleObject(go, 60000) != WAIT_OBJECT_0) return 4;

    HGDIOBJ bitmaps[6];
    for (HGDIOBJ& bitmap : bitmaps) bitmap = ::CreateCompatibleBitmap(screen, 8, 8);
    ::DeleteObject(bitmaps[1]);
    ::DeleteObject(bitmaps[4]);
    HANDLE events[7];
    for (HANDLE& event : events) event = ::CreateEventW(nullptr, FALSE, FALSE, nullptr);
    ::CloseHandle(events[0]);
    ::CloseHandle(events[5]);
    HKEY keys[3];
    for (HKEY& key : keys)
        if (::RegOpenKeyExW(HKEY_CURRENT_USER, L"Software", 0, KEY_READ, &key) != ERROR_SUCCESS) return 5;
    ::RegCloseKey(keys[1]);
    HWND windows[3];
    for (HWND& window : windows)
        window = ::CreateWindowW(L"STATIC", L"made", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    ::DestroyWindow(windows[2]);
    ::CreateWindowW(L"STATIC", L"message-only", 0, 0, 0, 1, 1, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ::VirtualAlloc(nullptr, 4u << 20, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    ::SetEvent(done);
    ::Sleep(INFINITE);
    return 0;
}
