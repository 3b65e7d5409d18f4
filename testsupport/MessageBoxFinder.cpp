#include "MessageBoxFinder.h"

#include "WindowInfo.h"

namespace testing_support {

namespace {

const int kTextId = 0xFFFF;

std::wstring WithoutMnemonic(const std::wstring& text) {
    std::wstring out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'&' && i + 1 < text.size()) ++i;   // "&&" stands for one '&'
        out += text[i];
    }
    return out;
}

std::wstring ClassOf(HWND window) {
    wchar_t name[64] = {};
    ::GetClassNameW(window, name, 64);
    return name;
}

bool IsClass(const std::wstring& name, const wchar_t* wanted) {
    return ::_wcsicmp(name.c_str(), wanted) == 0;
}

std::vector<HWND> Children(HWND window) {
    std::vector<HWND> children;
    for (HWND child = ::GetWindow(window, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        children.push_back(child);
    return children;
}

}  // namespace

const MessageBoxButton* MessageBoxInfo::Button(int id) const {
    for (const MessageBoxButton& b : buttons)
        if (b.id == id) return &b;
    return nullptr;
}

const MessageBoxButton* MessageBoxInfo::Button(const std::wstring& text) const {
    const std::wstring wanted = WithoutMnemonic(text);
    for (const MessageBoxButton& b : buttons)
        if (b.text == wanted) return &b;
    return nullptr;
}

bool MessageBoxFinder::IsMessageBox(HWND window) {
    if (!window || ClassOf(window) != L"#32770" || (::GetWindowLongW(window, GWL_STYLE) & WS_CHILD)) return false;
    bool hasText = false, hasButton = false;
    for (HWND child : Children(window)) {
        const std::wstring cls = ClassOf(child);
        if (IsClass(cls, L"Button")) {
            hasButton = true;
        } else if (IsClass(cls, L"Static")) {
            hasText = hasText || ::GetDlgCtrlID(child) == kTextId;
        } else {
            return false;
        }
    }
    return hasText && hasButton;
}

MessageBoxInfo MessageBoxFinder::Read(HWND window) {
    MessageBoxInfo box;
    if (!IsMessageBox(window)) return box;
    box.window = window;
    box.owner = ::GetWindow(window, GW_OWNER);
    box.caption = WindowText(window);
    for (HWND child : Children(window)) {
        const int id = ::GetDlgCtrlID(child);
        if (IsClass(ClassOf(child), L"Button")) {
            if (::GetWindowLongW(child, GWL_STYLE) & WS_VISIBLE)
                box.buttons.push_back({child, id, WithoutMnemonic(WindowText(child))});
        } else if (id == kTextId) {
            box.text = WindowText(child);
        }
    }
    return box;
}

std::vector<MessageBoxInfo> MessageBoxFinder::Find() const {
    std::vector<MessageBoxInfo> boxes;
    for (HWND window : m_desktop.TopLevelWindows(m_pid)) {
        if (!(::GetWindowLongW(window, GWL_STYLE) & WS_VISIBLE)) continue;
        MessageBoxInfo box = Read(window);
        if (box) boxes.push_back(box);
    }
    return boxes;
}

MessageBoxInfo MessageBoxFinder::WaitForBox(DWORD timeoutMs) const {
    MessageBoxInfo found;
    WaitUntil([&] {
        std::vector<MessageBoxInfo> boxes = Find();
        if (boxes.empty()) return false;
        found = boxes.front();
        return true;
    }, timeoutMs);
    return found;
}

bool MessageBoxFinder::WaitUntilNone(DWORD timeoutMs) const {
    return WaitUntil([&] { return Find().empty(); }, timeoutMs);
}

}  // namespace testing_support
