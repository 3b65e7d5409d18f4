// Rules around the numbered media files that need no window: whether a snapshot click counts,
// and the first number from a given one whose files do not exist yet (a picture or clip never
// replaces a file another program put in the folder after the first scan).
#pragma once
#include <windows.h>

// A click counts when its day of the month, hour, minute or second is greater than the last
// accepted click's, or when it lies at least 300 ms after it within the same second.
bool IsSnapAccepted(const SYSTEMTIME& stLast, const SYSTEMTIME& stNow);

// The first number n >= nFrom for which neither IMGnnnn.jpg nor IMGnnnn.bmp exists in lpszFolder
// (a folder path ending in a backslash).
int NextFreeSnapNumber(LPCWSTR lpszFolder, int nFrom);
// The first number n >= nFrom for which AVInnnn.avi does not exist in lpszFolder.
int NextFreeClipNumber(LPCWSTR lpszFolder, int nFrom);
