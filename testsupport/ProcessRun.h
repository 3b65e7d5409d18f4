// Runs a program to its end and gives its exit code: for tools that tests drive only by their
// command line and exit code (regsvr32, the test bed's registration tool); creates processes
// that start suspended.
#pragma once
#include <windows.h>

#include <string>

#include <win/UniqueHandle.h>

namespace testing_support {

const DWORD kRunNotStarted = 0xFFFFFFFF;
const DWORD kRunTimedOut = 0xFFFFFFFE;  // the program was terminated

// commandLine is the whole command line (quote the program path yourself). No window.
DWORD RunToExit(const std::wstring& commandLine, DWORD timeoutMs = 60000);

// regsvr32 with its arguments, e.g. L"/u /s \"path\"".
DWORD RunRegsvr32(const std::wstring& args);

// A program's process created with its first thread suspended, so that the caller can place it
// (into a job, its handles into another process) before it runs; the caller resumes `thread`.
// `exe` may be empty (the command line's first word names the program), `currentDir` too (the
// caller's folder). On failure both handles are empty and `error` holds CreateProcess's error.
struct SuspendedProcess {
    win::UniqueHandle process;
    win::UniqueHandle thread;
    DWORD error = 0;
};
SuspendedProcess CreateSuspendedProcess(const std::wstring& exe, const std::wstring& commandLine,
                                        const std::wstring& currentDir = L"");

// A job object whose processes are killed when its last handle is closed (also when the test
// process ends); empty when it cannot be made. Processes started by a member join it too.
win::UniqueHandle CreateKillOnCloseJob();

}  // namespace testing_support
