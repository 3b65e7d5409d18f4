#include "LogFileFunctions.h"

#include <windows.h>

#include <cwchar>

#include "TraceLog.h"

int WriteFile_Open(FILE** ppStream, const wchar_t* pszFileName) {
    if (!ppStream || !pszFileName) return -1;
    *ppStream = _wfopen(pszFileName, L"w+");
    if (!*ppStream) {
        TraceLog("[ERROR] WriteFile_Open() ===> failure!!!");
        return -1;
    }
    return 0;
}

int WriteFile_Close(FILE* pStream) {
    if (!pStream) return -1;
    if (fclose(pStream) != 0) {
        TraceLog("fclose failed!");
        return -1;
    }
    return 0;
}

int WriteFile_Write(FILE* pStream, const void* pData, size_t nSize) {
    if (!pStream) return -1;
    if (fwrite(pData, 1, nSize, pStream) < nSize) {
        TraceLog("fwrite failed!");
        return -1;
    }
    return 0;
}

void DeleteFolderFiles(const wchar_t* pszFolder) {
    const size_t kPath = 256;
    wchar_t szPattern[kPath];
    _snwprintf(szPattern, kPath, L"%s\\*.*", pszFolder);
    szPattern[kPath - 1] = 0;

    WIN32_FIND_DATAW fd;
    HANDLE hFind = ::FindFirstFileW(szPattern, &fd);
    if (hFind == INVALID_HANDLE_VALUE) return;
    do {
        wchar_t szFile[kPath];
        int n = _snwprintf(szFile, kPath, L"%s\\%s", pszFolder, fd.cFileName);
        // A cut path could name another file: skip it rather than delete the wrong one.
        if (n < 0 || static_cast<size_t>(n) >= kPath) continue;
        ::DeleteFileW(szFile);  // folders, "." and ".." simply fail
    } while (::FindNextFileW(hFind, &fd));
    ::FindClose(hFind);
}
