// Runs a program to its end and gives its exit code: for tools that tests drive only by their
// command line and exit code (regsvr32, the test bed's registration tool).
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

// A job object whose processes are killed when its last handle is closed (also when the test
// process ends); empty when it cannot be made. Processes started by a member join it too.
win::UniqueHandle CreateKillOnCloseJob();

}  // namespace testing_support
