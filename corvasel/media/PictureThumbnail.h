// Thumbnails of the strip (80 x 60, 24-bit): a picture scaled to fit with GDI+'s high-quality
// bicubic interpolation and centred on white, and the plain white thumbnail of what cannot be
// read. GDI+ must be running.
//
// Threads: any thread.
#pragma once
#include <windows.h>

const int kThumbnailWidth = 80;
const int kThumbnailHeight = 60;

// Where a picture of w x h pixels is drawn in the thumbnail.
struct ThumbnailPlacement {
    int x0, y0;   // top-left corner
    int dw, dh;   // size
};

// The scale that lets the picture fit (the width's when both are equal), in single precision;
// the other side centred, positions and sizes truncated toward zero. w and h are not 0.
ThumbnailPlacement PlacePictureInThumbnail(UINT w, UINT h);

// The thumbnail of the picture file, or NULL when GDI+ cannot load it or it has no pixels.
HBITMAP MakePictureThumbnail(LPCWSTR lpszPath);
// A thumbnail all white; NULL only when no bitmap can be made.
HBITMAP MakeWhiteThumbnail();
