// DebugRun: starts a program as a debuggee and collects what it hands to the debugger
// (OutputDebugString), its exit code, and whether it finished in time. The real debug-event
// path is used on purpose: nothing in the program under test is bypassed.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

namespace testing_support {

struct DebugRunResult {
    bool started = false;
    bool finished = false;   // false: timed out and was terminated
    DWORD exitCode = 0;
    std::vector<std::wstring> debugStrings;
};

// commandLine is the whole command line (quote the program path yourself); currentDir may be empty.
DebugRunResult RunUnderDebugger(const std::wstring& commandLine, const std::wstring& currentDir = L"",
                                DWORD timeoutMs = 30000);

}  // namespace testing_support
