// The resolution codes of the preview (0 640x480, 1 320x240, 2 1280x800, 3 1280x1024,
// 4 160x120, 5 176x144, 7 1280x720; there is no code 6) with their drop-down text and the
// pictures of the resolution button in normal use and while recording.
#pragma once
#include <windows.h>

struct ResolutionCode {
    int nCode;
    int nWidth;
    int nHeight;
    LPCWSTR lpszText;          // the drop-down entry
    UINT nNormal, nPressed, nHover;   // resolution button pictures
    bool bRecordable;          // the record button stays enabled
    bool bEnlargeable;         // a double click on the preview enlarges it
};

// NULL for a code that does not exist.
const ResolutionCode* FindResolutionCode(int nCode);
