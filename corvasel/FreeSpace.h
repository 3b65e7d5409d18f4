// Free space, in kilobytes as a signed 32-bit count, on the drive that holds a folder; -1 when
// it cannot be determined. Volumes with 2 TiB free or more count as the largest value, never as
// a wrapped-around small one.
#pragma once
#include <windows.h>

// The root of a full path: "C:\" of C:\Users\x\Videos\, "\\server\share\" of a share's path;
// a path without a further backslash is the root itself.
void CutPathToRoot(LPWSTR lpszPath);
long GetFreeDiskSpaceKBOf(LPCWSTR lpszFolder);
// The drive of the video folder.
long GetFreeDiskSpaceKB();
