#include "TestLog.h"

#include <cstdio>
#include <ctime>

namespace {

const wchar_t kTestLogFile[] = L"X:\\jemHwsvcTestLog.ini";
const wchar_t kTestLogSection[] = L"Log";

// T: the low 32 bits of the seconds since 1970.
unsigned long LogTime() {
    return static_cast<unsigned long>(static_cast<unsigned long long>(_time64(nullptr)) & 0xFFFFFFFFull);
}

}  // namespace

void TestLogOpenSCManagerFailed() {
    wchar_t szKey[64];
    _snwprintf(szKey, ARRAYSIZE(szKey), L"%lu01", LogTime());
    szKey[ARRAYSIZE(szKey) - 1] = 0;
    ::WritePrivateProfileStringW(kTestLogSection, szKey, L"OpenSCManager", kTestLogFile);
}

void TestLogStepFailed(const wchar_t* pszStep, DWORD dwStatus, const wchar_t* pszValue) {
    wchar_t szKey[64];
    _snwprintf(szKey, ARRAYSIZE(szKey), L"%lu%s dwStatus=%d", LogTime(), pszStep, static_cast<int>(dwStatus));
    szKey[ARRAYSIZE(szKey) - 1] = 0;
    ::WritePrivateProfileStringW(kTestLogSection, szKey, pszValue, kTestLogFile);
}
