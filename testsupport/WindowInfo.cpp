#include "WindowInfo.h"

#include <vector>

namespace testing_support {

std::wstring WindowText(HWND window) {
    std::vector<wchar_t> text(4096);
    int n = ::InternalGetWindowText(window, text.data(), static_cast<int>(text.size()));
    return std::wstring(text.data(), n > 0 ? n : 0);
}

WindowInfo ReadWindow(HWND window) {
    WindowInfo info;
    if (!window || !::IsWindow(window)) return info;
    wchar_t name[256] = {};
    ::GetClassNameW(window, name, 256);
    info.className = name;
    info.text = WindowText(window);
    info.id = ::GetDlgCtrlID(window);
    info.style = ::GetWindowLongW(window, GWL_STYLE);
    info.exStyle = ::GetWindowLongW(window, GWL_EXSTYLE);
    ::GetWindowRect(window, &info.rect);
    RECT client = {};
    ::GetClientRect(window, &client);
    POINT origin = {0, 0};
    ::ClientToScreen(window, &origin);
    info.client = {origin.x, origin.y, origin.x + client.right, origin.y + client.bottom};
    // Read last: a window that went away meanwhile reads as none.
    if (!::IsWindow(window)) return WindowInfo();
    info.window = window;
    return info;
}

}  // namespace testing_support
