// Rules around the numbered media files that need no window: whether a snapshot click counts,
// and the number the next picture or clip takes (a picture or clip never replaces, and the
// application never deletes, a file another program put in the folder after the first scan).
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

// Like NextFreeClipNumber, but the clip is created empty on the spot, so no other program can
// take the name between the choice and the recording, and a clip the application later deletes
// under that name is always its own. *pbCreated is false when nothing could be created in the
// folder (missing, read-only): the number is then the first free one and the recording that
// follows fails to open the file the same way.
int ReserveClipNumber(LPCWSTR lpszFolder, int nFrom, bool* pbCreated);
