#include "FreeSpace.h"

#include <climits>
#include <cwchar>
#include "TraceScope.h"

void CutPathToRoot(LPWSTR lpszPath) {
    const TraceScope trace("CutPathToRoot");
    LPWSTR pSearch = lpszPath;
    if (lpszPath[0] == L'\\' && lpszPath[1] == L'\\') {
        // Skip the server and its backslash; the share follows.
        LPWSTR pServerEnd = ::wcschr(lpszPath + 2, L'\\');
        if (!pServerEnd) return;
        pSearch = pServerEnd + 1;
    }
    if (LPWSTR pEnd = ::wcschr(pSearch, L'\\')) pEnd[1] = L'\0';
}

long FreeKBFromBytes(ULONGLONG freeBytes) {
    const TraceScope trace("FreeKBFromBytes");
    const ULONGLONG kb = freeBytes / 1024;
    return kb > static_cast<ULONGLONG>(LONG_MAX) ? LONG_MAX : static_cast<long>(kb);
}

long FreeKBFromClusters(DWORD sectorsPerCluster, DWORD bytesPerSector, DWORD freeClusters) {
    const TraceScope trace("FreeKBFromClusters");
    const ULONGLONG clusterBytes = static_cast<ULONGLONG>(sectorsPerCluster) * bytesPerSector;
    if (freeClusters != 0 && clusterBytes > ULLONG_MAX / freeClusters) return LONG_MAX;
    return FreeKBFromBytes(clusterBytes * freeClusters);
}

bool IsFreeSpaceBelow(long lFreeKB, int nMegabytes) {
    const TraceScope trace("IsFreeSpaceBelow");
    return lFreeKB == -1 || lFreeKB / 1024 < nMegabytes;
}

long GetFreeDiskSpaceKBOf(LPCWSTR lpszFolder) {
    const TraceScope trace("GetFreeDiskSpaceKBOf");
    WCHAR szRoot[MAX_PATH];
    const DWORD len = ::GetFullPathNameW(lpszFolder, MAX_PATH, szRoot, nullptr);
    if (len == 0 || len >= MAX_PATH) return -1;
    CutPathToRoot(szRoot);

    typedef BOOL(WINAPI * PFN_GetDiskFreeSpaceExW)(LPCWSTR, PULARGE_INTEGER, PULARGE_INTEGER, PULARGE_INTEGER);
    PFN_GetDiskFreeSpaceExW pfn = nullptr;
    if (HMODULE hKernel = ::LoadLibraryW(L"kernel32.dll")) {
        pfn = reinterpret_cast<PFN_GetDiskFreeSpaceExW>(::GetProcAddress(hKernel, "GetDiskFreeSpaceExW"));
        // kernel32 stays loaded in every process: the address outlives this reference.
        ::FreeLibrary(hKernel);
    }
    if (pfn) {
        // The volume's free bytes, not only those available to this user.
        ULARGE_INTEGER toCaller, total, totalFree;
        if (!pfn(szRoot, &toCaller, &total, &totalFree)) return -1;
        return FreeKBFromBytes(totalFree.QuadPart);
    }
    DWORD sectorsPerCluster, bytesPerSector, freeClusters, totalClusters;
    if (!::GetDiskFreeSpaceW(szRoot, &sectorsPerCluster, &bytesPerSector, &freeClusters, &totalClusters)) return -1;
    return FreeKBFromClusters(sectorsPerCluster, bytesPerSector, freeClusters);
}
