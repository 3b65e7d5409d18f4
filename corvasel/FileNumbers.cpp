#include "FileNumbers.h"

#include <climits>
#include <cwchar>

#include <win/UniqueHandle.h>

#include "TraceScope.h"

bool IsSnapAccepted(const SYSTEMTIME& stLast, const SYSTEMTIME& stNow) {
    if (stNow.wDay > stLast.wDay || stNow.wHour > stLast.wHour || stNow.wMinute > stLast.wMinute ||
        stNow.wSecond > stLast.wSecond)
        return true;
    const int d = (static_cast<int>(stNow.wSecond) - static_cast<int>(stLast.wSecond)) * 1000 +
                  (static_cast<int>(stNow.wMilliseconds) - static_cast<int>(stLast.wMilliseconds));
    return d >= 300;
}

namespace {

const wchar_t kJpegFormat[] = L"%sIMG%4.4d.jpg";
const wchar_t kBmpFormat[] = L"%sIMG%4.4d.bmp";
const wchar_t kClipFormat[] = L"%sAVI%04d.avi";

// False when the name does not fit: such a file is never written either, so it replaces nothing.
bool FormatNumbered(LPCWSTR lpszFolder, LPCWSTR lpszFormat, int n, WCHAR (&szPath)[MAX_PATH]) {
    const int len = _snwprintf(szPath, MAX_PATH, lpszFormat, lpszFolder, n);
    return len >= 0 && len < MAX_PATH;
}

bool NumberedFileExists(LPCWSTR lpszFolder, LPCWSTR lpszFormat, int n) {
    WCHAR szPath[MAX_PATH];
    return FormatNumbered(lpszFolder, lpszFormat, n, szPath) &&
           ::GetFileAttributesW(szPath) != INVALID_FILE_ATTRIBUTES;
}

enum class Creation { Created, Taken, Impossible };

// Creates the file only when no file (or folder) of that name exists.
Creation CreateNew(LPCWSTR lpszFolder, LPCWSTR lpszFormat, int n) {
    WCHAR szPath[MAX_PATH];
    if (!FormatNumbered(lpszFolder, lpszFormat, n, szPath)) return Creation::Impossible;
    win::UniqueHandle file(::CreateFileW(szPath, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file) return Creation::Created;
    const DWORD error = ::GetLastError();
    // A folder of that name answers "access denied": taken all the same.
    if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS ||
        ::GetFileAttributesW(szPath) != INVALID_FILE_ATTRIBUTES)
        return Creation::Taken;
    return Creation::Impossible;
}

}  // namespace

int NextFreeSnapNumber(LPCWSTR lpszFolder, int nFrom) {
    const TraceScope trace("NextFreeSnapNumber");
    int n = nFrom < 0 ? 0 : nFrom;
    while (n < INT_MAX && (NumberedFileExists(lpszFolder, kJpegFormat, n) || NumberedFileExists(lpszFolder, kBmpFormat, n)))
        ++n;
    return n;
}

int NextFreeClipNumber(LPCWSTR lpszFolder, int nFrom) {
    const TraceScope trace("NextFreeClipNumber");
    int n = nFrom < 0 ? 0 : nFrom;
    while (n < INT_MAX && NumberedFileExists(lpszFolder, kClipFormat, n)) ++n;
    return n;
}

int ReserveClipNumber(LPCWSTR lpszFolder, int nFrom, bool* pbCreated) {
    const TraceScope trace("ReserveClipNumber");
    *pbCreated = false;
    for (int n = nFrom < 0 ? 0 : nFrom; n < INT_MAX; ++n) {
        const Creation creation = CreateNew(lpszFolder, kClipFormat, n);
        if (creation == Creation::Taken) continue;
        if (creation == Creation::Impossible) return NextFreeClipNumber(lpszFolder, n);
        *pbCreated = true;
        return n;
    }
    return INT_MAX;
}
