// Free space, in kilobytes as a signed 32-bit count, on the drive that holds a folder; -1 when
// it cannot be determined. Volumes with 2 TiB free or more count as the largest value, never as
// a wrapped-around small one (nor as -1, which would read as a full disk).
#pragma once
#include <windows.h>

// The root of a full path: "C:\" of C:\Users\x\Videos\, "\\server\share\" of a share's path;
// a path without a further backslash is the root itself.
void CutPathToRoot(LPWSTR lpszPath);
// Kilobytes of a byte count, and of a cluster count, clamped to LONG_MAX.
long FreeKBFromBytes(ULONGLONG freeBytes);
long FreeKBFromClusters(DWORD sectorsPerCluster, DWORD bytesPerSector, DWORD freeClusters);
long GetFreeDiskSpaceKBOf(LPCWSTR lpszFolder);
// Fewer than nMegabytes whole megabytes (kilobytes / 1024, cut) in a result of the above; -1,
// free space that could not be determined, counts as full.
bool IsFreeSpaceBelow(long lFreeKB, int nMegabytes);
// The drive of the video folder.
long GetFreeDiskSpaceKB();
