// MessageBoxCloser: closes the first message box with a given caption that appears (on any
// thread of the process) and keeps its text, for tests whose code under test shows the box on
// the test's own thread.
#pragma once
#include <windows.h>

#include <atomic>
#include <string>
#include <thread>

namespace pexatest {

class MessageBoxCloser {
public:
    explicit MessageBoxCloser(const wchar_t* pszCaption);
    ~MessageBoxCloser();
    MessageBoxCloser(const MessageBoxCloser&) = delete;
    MessageBoxCloser& operator=(const MessageBoxCloser&) = delete;
    // The box's text, "" when none came within the time.
    std::wstring Text();

private:
    std::wstring m_caption;
    std::atomic<bool> m_stop{false};
    std::wstring m_text;
    std::thread m_thread;
};

}  // namespace pexatest
