#include "DesktopActions.h"

#include "Wait.h"

namespace testing_support {
namespace desktop_actions {

namespace {

// The screen's device context of the calling thread's desktop.
class ScreenDc {
public:
    ScreenDc() : m_dc(::GetDC(nullptr)) {}
    ~ScreenDc() {
        if (m_dc) ::ReleaseDC(nullptr, m_dc);
    }
    ScreenDc(const ScreenDc&) = delete;
    ScreenDc& operator=(const ScreenDc&) = delete;
    HDC Get() const { return m_dc; }

private:
    HDC m_dc;
};

bool IsExtendedKey(WORD vk) {
    switch (vk) {
    case VK_DELETE: case VK_INSERT: case VK_HOME: case VK_END: case VK_PRIOR: case VK_NEXT:
    case VK_LEFT: case VK_RIGHT: case VK_UP: case VK_DOWN: case VK_RCONTROL: case VK_RMENU:
    case VK_DIVIDE: case VK_NUMLOCK: case VK_APPS:
        return true;
    default:
        return false;
    }
}

INPUT KeyInput(WORD vk, bool up) {
    INPUT in = {};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.wScan = static_cast<WORD>(::MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
    in.ki.dwFlags = (up ? KEYEVENTF_KEYUP : 0) | (IsExtendedKey(vk) ? KEYEVENTF_EXTENDEDKEY : 0);
    return in;
}

INPUT ButtonInput(MouseButton button, bool up) {
    INPUT in = {};
    in.type = INPUT_MOUSE;
    if (button == MouseButton::Left)
        in.mi.dwFlags = up ? MOUSEEVENTF_LEFTUP : MOUSEEVENTF_LEFTDOWN;
    else
        in.mi.dwFlags = up ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_RIGHTDOWN;
    return in;
}

// Absolute pointer coordinates address the virtual screen in 65536 steps; aim at the pixel's centre.
LONG Normalise(LONG value, int origin, int extent) {
    if (extent <= 0) return 0;
    return static_cast<LONG>((static_cast<LONGLONG>(value - origin) * 2 + 1) * 32768 / extent);
}

bool Send(const std::vector<INPUT>& inputs) {
    return ::SendInput(static_cast<UINT>(inputs.size()), const_cast<INPUT*>(inputs.data()), sizeof(INPUT)) ==
           inputs.size();
}

}  // namespace

SIZE ScreenSize() {
    return SIZE{::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
}

POINT CursorPos() {
    POINT at = {};
    ::GetCursorPos(&at);
    return at;
}

HWND Foreground() {
    return ::GetForegroundWindow();
}

HWND WindowAt(POINT screen) {
    return ::WindowFromPoint(screen);
}

bool BringToFront(HWND window) {
    HWND top = ::GetAncestor(window, GA_ROOT);
    if (!top) return false;
    ::SetForegroundWindow(top);
    return WaitUntil([&] { return ::GetForegroundWindow() == top; }, 5000);
}

bool MoveMouse(POINT screen) {
    INPUT in = {};
    in.type = INPUT_MOUSE;
    in.mi.dx = Normalise(screen.x, ::GetSystemMetrics(SM_XVIRTUALSCREEN), ::GetSystemMetrics(SM_CXVIRTUALSCREEN));
    in.mi.dy = Normalise(screen.y, ::GetSystemMetrics(SM_YVIRTUALSCREEN), ::GetSystemMetrics(SM_CYVIRTUALSCREEN));
    in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_VIRTUALDESK;
    Send({in});
    POINT at = CursorPos();
    if (at.x == screen.x && at.y == screen.y) return true;
    // Rounding of another scale: put it there directly (this too moves the pointer for the program).
    ::SetCursorPos(screen.x, screen.y);
    at = CursorPos();
    return at.x == screen.x && at.y == screen.y;
}

bool Click(POINT screen, MouseButton button, int clicks, const std::vector<WORD>& held) {
    if (!MoveMouse(screen)) return false;
    std::vector<INPUT> inputs;
    for (WORD vk : held) inputs.push_back(KeyInput(vk, false));
    for (int i = 0; i < clicks; ++i) {
        inputs.push_back(ButtonInput(button, false));
        inputs.push_back(ButtonInput(button, true));
    }
    for (auto it = held.rbegin(); it != held.rend(); ++it) inputs.push_back(KeyInput(*it, true));
    return Send(inputs);
}

ClickResult ClickWindow(HWND window, POINT screen, MouseButton button, int clicks, const std::vector<WORD>& held) {
    HWND top = ::GetAncestor(window, GA_ROOT);
    if (!top) return ClickResult::Failed;
    BringToFront(top);
    HWND hit = WindowAt(screen);
    if (!hit || ::GetAncestor(hit, GA_ROOT) != top) return ClickResult::Unreachable;
    return Click(screen, button, clicks, held) ? ClickResult::Clicked : ClickResult::Failed;
}

bool PressKeys(const std::vector<WORD>& keys, DWORD pid, HWND front) {
    if (front) {
        DWORD owner = 0;
        ::GetWindowThreadProcessId(Foreground(), &owner);
        if (owner != pid && !BringToFront(front)) return false;
    }
    std::vector<INPUT> inputs;
    for (WORD vk : keys) inputs.push_back(KeyInput(vk, false));
    for (auto it = keys.rbegin(); it != keys.rend(); ++it) inputs.push_back(KeyInput(*it, true));
    return Send(inputs);
}

BitmapPixels Capture(const RECT& screen) {
    const int width = screen.right - screen.left;
    const int height = screen.bottom - screen.top;
    if (width <= 0 || height <= 0) return BitmapPixels();
    PixelCanvas canvas(width, height);
    ScreenDc dc;
    if (!::BitBlt(canvas.Dc(), 0, 0, width, height, dc.Get(), screen.left, screen.top, SRCCOPY)) return BitmapPixels();
    return canvas.Pixels();
}

}  // namespace desktop_actions
}  // namespace testing_support
