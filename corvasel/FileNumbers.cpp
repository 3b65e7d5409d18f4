#include "FileNumbers.h"

#include <climits>
#include <cwchar>

bool IsSnapAccepted(const SYSTEMTIME& stLast, const SYSTEMTIME& stNow) {
    if (stNow.wDay > stLast.wDay || stNow.wHour > stLast.wHour || stNow.wMinute > stLast.wMinute ||
        stNow.wSecond > stLast.wSecond)
        return true;
    const int d = (static_cast<int>(stNow.wSecond) - static_cast<int>(stLast.wSecond)) * 1000 +
                  (static_cast<int>(stNow.wMilliseconds) - static_cast<int>(stLast.wMilliseconds));
    return d >= 300;
}

static bool PathExists(LPCWSTR lpszPath) {
    return ::GetFileAttributesW(lpszPath) != INVALID_FILE_ATTRIBUTES;
}

static bool NumberedFileExists(LPCWSTR lpszFolder, LPCWSTR lpszFormat, int n) {
    WCHAR szPath[MAX_PATH];
    const int len = _snwprintf(szPath, MAX_PATH, lpszFormat, lpszFolder, n);
    // A name that does not fit is never written either (the write fails), so it replaces nothing.
    if (len < 0 || len >= MAX_PATH) return false;
    return PathExists(szPath);
}

int NextFreeSnapNumber(LPCWSTR lpszFolder, int nFrom) {
    int n = nFrom < 0 ? 0 : nFrom;
    while (n < INT_MAX && (NumberedFileExists(lpszFolder, L"%sIMG%4.4d.jpg", n) ||
                           NumberedFileExists(lpszFolder, L"%sIMG%4.4d.bmp", n)))
        ++n;
    return n;
}

int NextFreeClipNumber(LPCWSTR lpszFolder, int nFrom) {
    int n = nFrom < 0 ? 0 : nFrom;
    while (n < INT_MAX && NumberedFileExists(lpszFolder, L"%sAVI%04d.avi", n)) ++n;
    return n;
}
