// ShellChangeListener: a window registered for shell change notifications exactly as the
// capture application's dialog registers: for My Pictures and then My Videos,
// SHChangeNotifyRegister(window, SHCNRF_ShellLevel, SHCNE_ALLEVENTS, message, 1 entry {the
// folder's pidl from SHGetSpecialFolderLocation, recursive}) with the messages 2024 and 2025.
// It records what arrives while the test pumps its messages. The window is never shown.
// Made, pumped and destroyed on the test's thread.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

namespace shelltest {

class ShellChangeListener {
public:
    static const UINT kPicturesMessage = 2024;
    static const UINT kVideosMessage = 2025;

    struct Notification {
        UINT message;
        LONG event;         // lParam: SHCNE_*
        std::wstring path;  // the first pidl's path
    };

    ShellChangeListener();
    ~ShellChangeListener();
    ShellChangeListener(const ShellChangeListener&) = delete;
    ShellChangeListener& operator=(const ShellChangeListener&) = delete;

    bool Registered() const { return m_window && m_registrations[0] && m_registrations[1]; }
    // What failed when Registered() is false.
    const std::string& Failure() const { return m_failure; }
    // Pumps messages until `count` notifications have arrived in all, or timeoutMs passed.
    bool WaitFor(size_t count, DWORD timeoutMs);
    // Pumps messages for `ms`, so that whatever would arrive in that time is recorded.
    void PumpFor(DWORD ms);
    const std::vector<Notification>& Notifications() const { return m_notifications; }
    void Clear() { m_notifications.clear(); }

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void Pump();

    HWND m_window = nullptr;
    ULONG m_registrations[2] = {};
    std::vector<Notification> m_notifications;
    std::string m_failure;
};

}  // namespace shelltest
