// OpenHandlerLog: what the test bed's open handler (tbopen.exe) recorded since the object was
// made. The handler appends one line per ShellExecute "open" of a .jpg or .avi (the path as
// given); handlers run as processes of their own, a moment after ShellExecute returned, and
// several at once may append in any order, so wait for the lines and compare them as a set.
// The log is shared by every test of the prefix: read only the lines after your start.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

namespace shelltest {

class OpenHandlerLog {
public:
    OpenHandlerLog();  // remembers where the log ends now

    // The file the handler writes ("Log" of HKCU\Software\Glimmora Testbed\Open Handler).
    static std::wstring Path();
    // The whole lines appended since the object was made.
    std::vector<std::wstring> NewLines() const;
    // Waits (polling) until at least `count` new lines are there; false after timeoutMs.
    bool WaitForLines(size_t count, DWORD timeoutMs = 20000) const;

private:
    std::wstring m_path;
    unsigned long long m_start = 0;
};

}  // namespace shelltest
