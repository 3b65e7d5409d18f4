#include "ShellChangeListener.h"

#include <shlobj.h>

#include <algorithm>

namespace shelltest {

namespace {

const wchar_t kClassName[] = L"GlimmoraTestbedShellChangeListener";

}  // namespace

ShellChangeListener::ShellChangeListener() {
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = ::GetModuleHandleW(nullptr);
    windowClass.lpszClassName = kClassName;
    ::RegisterClassW(&windowClass);  // fails harmlessly when a listener registered it before
    m_window = ::CreateWindowExW(0, kClassName, L"shell change listener", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr,
                                 nullptr, windowClass.hInstance, this);
    if (!m_window) {
        m_failure = "CreateWindowEx: error " + std::to_string(::GetLastError());
        return;
    }
    const int folders[2] = {CSIDL_MYPICTURES, CSIDL_MYVIDEO};
    const UINT messages[2] = {kPicturesMessage, kVideosMessage};
    for (int i = 0; i < 2; ++i) {
        PIDLIST_ABSOLUTE pidl = nullptr;
        const HRESULT hr = ::SHGetSpecialFolderLocation(m_window, folders[i], &pidl);
        if (FAILED(hr)) {
            m_failure += "SHGetSpecialFolderLocation(" + std::to_string(folders[i]) + "): " + std::to_string(hr) + " ";
            continue;
        }
        SHChangeNotifyEntry entry = {pidl, TRUE};
        m_registrations[i] = ::SHChangeNotifyRegister(m_window, SHCNRF_ShellLevel, SHCNE_ALLEVENTS, messages[i], 1, &entry);
        if (!m_registrations[i]) m_failure += "SHChangeNotifyRegister(" + std::to_string(folders[i]) + ") failed ";
        ::CoTaskMemFree(pidl);
    }
}

ShellChangeListener::~ShellChangeListener() {
    for (ULONG registration : m_registrations)
        if (registration) ::SHChangeNotifyDeregister(registration);
    if (m_window) ::DestroyWindow(m_window);
}

LRESULT CALLBACK ShellChangeListener::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        ::SetWindowLongPtrW(window, GWLP_USERDATA,
                            reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
    } else if (message == kPicturesMessage || message == kVideosMessage) {
        auto* self = reinterpret_cast<ShellChangeListener*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
        Notification notification = {message, static_cast<LONG>(lParam), L""};
        const auto* pidls = reinterpret_cast<const PCIDLIST_ABSOLUTE*>(wParam);
        wchar_t path[MAX_PATH] = {};
        if (pidls && pidls[0] && ::SHGetPathFromIDListW(pidls[0], path)) notification.path = path;
        if (self) self->m_notifications.push_back(notification);
        return 0;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

void ShellChangeListener::Pump() {
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

bool ShellChangeListener::WaitFor(size_t count, DWORD timeoutMs) {
    const ULONGLONG deadline = ::GetTickCount64() + timeoutMs;
    for (;;) {
        Pump();
        if (m_notifications.size() >= count) return true;
        const ULONGLONG now = ::GetTickCount64();
        if (now >= deadline) return false;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(std::min<ULONGLONG>(deadline - now, 50)),
                                    QS_ALLINPUT);
    }
}

void ShellChangeListener::PumpFor(DWORD ms) {
    const ULONGLONG deadline = ::GetTickCount64() + ms;
    for (ULONGLONG now = ::GetTickCount64(); now < deadline; now = ::GetTickCount64()) {
        Pump();
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(std::min<ULONGLONG>(deadline - now, 50)),
                                    QS_ALLINPUT);
    }
    Pump();
}

}  // namespace shelltest
