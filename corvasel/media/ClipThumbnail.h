// The thumbnail of a clip: the frame the media detector gives at 2.5 seconds (at the start of
// a clip shorter than 2 seconds), drawn into 80 x 60 and marked with the film-strip badge
// (bitmap resource 150 of hBadgeModule) 4 pixels from its right and bottom edges.
//
// Threads: any thread in COM (the media detector is made on the calling thread).
#pragma once
#include <windows.h>

// The thumbnail, or NULL when the clip's frame cannot be taken (no media detector, no video
// stream, no VIDEOINFOHEADER format, the frame cannot be read).
HBITMAP MakeClipThumbnail(LPCWSTR lpszPath, HINSTANCE hBadgeModule);
