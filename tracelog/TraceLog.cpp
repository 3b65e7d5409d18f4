// Trace calls and the log level of this program.
#include "TraceLog.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <cwchar>

int g_nLogLevel = 0;

namespace {

const int kNarrowBuffer = 2000;
const int kWideLine = 2032;

// Copies src after dst's current text, cutting it so that dst (with its NUL) fits cchDst.
template <typename Ch>
void AppendCut(Ch* pszDst, size_t cchDst, const Ch* pszSrc) {
    size_t len = 0;
    while (len < cchDst && pszDst[len]) ++len;
    while (len + 1 < cchDst && *pszSrc) pszDst[len++] = *pszSrc++;
    pszDst[len < cchDst ? len : cchDst - 1] = 0;
}

}  // namespace

BOOL GetIniPath(wchar_t* pszPath, int nSize) {
    if (!pszPath || nSize <= 0) return FALSE;
    DWORD n = ::GetModuleFileNameW(nullptr, pszPath, static_cast<DWORD>(nSize));
    if (n == 0 || n >= static_cast<DWORD>(nSize)) pszPath[nSize - 1] = 0;
    wchar_t* pSlash = wcsrchr(pszPath, L'\\');
    if (!pSlash) return FALSE;
    pSlash[1] = 0;
    size_t used = static_cast<size_t>(pSlash + 1 - pszPath);
    if (used + wcslen(g_szTraceIniName) + 1 > static_cast<size_t>(nSize)) {
        // Too long for the buffer: leave the folder only, so no wrong file name is formed.
        return FALSE;
    }
    wcscat(pszPath, g_szTraceIniName);
    return TRUE;
}

int ReadLogLevel() {
    wchar_t szIni[MAX_PATH];
    GetIniPath(szIni, MAX_PATH);
    g_nLogLevel = static_cast<int>(::GetPrivateProfileIntW(L"DEBUG", L"LOG_LEVEL", 0, szIni));
    return g_nLogLevel;
}

int GetLogLevel() {
    return g_nLogLevel;
}

// The formatting halves live apart from the level test: their large stack buffers need a stack
// probe in the prologue, which a disabled trace call must not pay.
__attribute__((noinline)) static void TraceLogV(int nLevel, const char* pszFormat, va_list args) {
    char szMessage[kNarrowBuffer];
    _vsnprintf(szMessage, kNarrowBuffer, pszFormat, args);
    szMessage[kNarrowBuffer - 1] = 0;

    char szLine[kNarrowBuffer];
    szLine[0] = 0;
    AppendCut(szLine, kNarrowBuffer, g_szTraceTag);
    AppendCut(szLine, kNarrowBuffer, szMessage);

    wchar_t szWide[kWideLine];
    if (::MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, szLine, -1, szWide, kWideLine) == 0)
        szWide[0] = 0;
    ::OutputDebugStringW(szWide);

    if (nLevel >= 3) g_LogFile.WriteLine(nLevel, szLine);
}

void TraceLog(const char* pszFormat, ...) {
    const int nLevel = g_nLogLevel;
    if (nLevel < 2) return;
    va_list args;
    va_start(args, pszFormat);
    TraceLogV(nLevel, pszFormat, args);
    va_end(args);
}

__attribute__((noinline)) static void TraceLogWV(int nLevel, const wchar_t* pszFormat, va_list args) {
    wchar_t szMessage[kNarrowBuffer] = {};
    _vsnwprintf(szMessage, kNarrowBuffer, pszFormat, args);
    szMessage[kNarrowBuffer - 1] = 0;

    wchar_t szTag[64];
    if (::MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, g_szTraceTag, -1, szTag, 64) == 0) szTag[0] = 0;

    wchar_t szLine[kWideLine];
    szLine[0] = 0;
    AppendCut(szLine, kWideLine, szTag);
    AppendCut(szLine, kWideLine, L" - ");
    AppendCut(szLine, kWideLine, szMessage);
    ::OutputDebugStringW(szLine);

    if (nLevel >= 3) g_LogFile.WriteLineW(nLevel, szLine);
}

void TraceLogW(const wchar_t* pszFormat, ...) {
    const int nLevel = g_nLogLevel;
    if (nLevel < 2) return;
    va_list args;
    va_start(args, pszFormat);
    TraceLogWV(nLevel, pszFormat, args);
    va_end(args);
}
