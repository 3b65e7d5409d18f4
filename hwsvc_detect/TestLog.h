// The loader's test log: the ini file X:\jemHwsvcTestLog.ini, section "Log", one entry per
// failed loading step, written whether or not "/debug" is on. A failed write (no drive X:) is
// ignored. Called on the tool's one thread.
#pragma once
#include <windows.h>

// Entry 01: key "<T>01", value "OpenSCManager".
void TestLogOpenSCManagerFailed();
// Entries 02 and 03: key "<T><step> dwStatus=<S>" (the key holds an equals sign), value as given.
void TestLogStepFailed(const wchar_t* pszStep, DWORD dwStatus, const wchar_t* pszValue);
