// ConsoleRun: starts a console program with its standard output and error on one pipe and
// collects that output (bytes as written), its exit code, and whether it finished in time.
#pragma once
#include <windows.h>

#include <string>

namespace testing_support {

struct ConsoleRunResult {
    bool started = false;
    DWORD startError = 0;    // GetLastError() when the pipe or the process could not be made
    bool finished = false;  // false: timed out and was terminated
    DWORD exitCode = 0;
    std::string output;
};

// commandLine is the whole command line (quote the program path yourself); currentDir may be
// empty; desktop names the desktop the program runs on (empty: the caller's).
ConsoleRunResult RunConsole(const std::wstring& commandLine, const std::wstring& currentDir = L"",
                            DWORD timeoutMs = 60000, const std::wstring& desktop = L"");

}  // namespace testing_support
