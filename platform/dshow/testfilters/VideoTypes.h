// Video media types and recognisable frame content for test graphs.
#pragma once
#include <windows.h>
#include <dshow.h>

#include <string>

#include "dshow/CMediaType.h"

namespace dshowtest {

// An uncompressed video type of the given subtype and size (bit count from the subtype:
// YUY2 16, RGB24 24, RGB32 32, anything else 16), with FORMAT_VideoInfo or FORMAT_VideoInfo2.
CMediaType MakeVideoType(const GUID& subtype, LONG width, LONG height, bool videoInfo2 = false);
// The same with a compression code of its own (MJPG...).
CMediaType MakeCompressedType(const GUID& subtype, DWORD fourcc, LONG width, LONG height);
// biWidth, biHeight, biBitCount, biSizeImage of a video-info or video-info-2 type.
const BITMAPINFOHEADER* Header(const AM_MEDIA_TYPE& mt);

// Byte i of frame n: every frame and every line differs, so a shifted, mixed or cut copy shows.
BYTE PatternByte(int frame, size_t offset);
void FillPattern(int frame, BYTE* p, size_t size);
std::string PatternBytes(int frame, size_t offset, size_t size);

}  // namespace dshowtest
