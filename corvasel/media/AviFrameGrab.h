// One frame of a clip written as the bitmap file "thumb.db" in the video folder, through the
// AVIFile functions: frame 30 of the clip's first video stream, decoded to its default format.
// The application carries these but nothing calls them.
//
// Threads: any thread.
#pragma once
#include <afx/Afx.h>

// 1 when frame 30 was taken and handed to SaveThumbDbTo (whatever that answered), 0 when the
// clip, its video stream, a decoder or the frame cannot be had.
int GrabAviFrameTo(const CString& strPath, const CString& strVideoDir);

// Writes a packed bitmap (the 40-byte header, then biSizeImage bytes of pixels; a colour
// table is not written) as strVideoDir + "thumb.db". 1 written; 0 when biSizeImage is 0 or
// the file cannot be written.
int SaveThumbDbTo(const BITMAPINFOHEADER* lpbi, const CString& strVideoDir);
