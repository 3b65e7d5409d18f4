// Pictures and clips of known content for the media library's tests and benchmark: JPEG files
// of one colour (GDI+), AVI clips whose frames carry the test camera's frame numbers (the test
// bed's AVI writer and frame pattern), damaged files, and reading a frame number back from a
// thumbnail.
//
// Threads: any thread; GdiplusSession on the thread (or before the threads) that writes JPEGs.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>

#include "PixelCanvas.h"

namespace testmedia {

// GDI+ started for the object's life.
class GdiplusSession {
public:
    GdiplusSession();
    ~GdiplusSession();
    GdiplusSession(const GdiplusSession&) = delete;
    GdiplusSession& operator=(const GdiplusSession&) = delete;
    bool Ok() const { return m_token != 0; }

private:
    ULONG_PTR m_token = 0;
};

// A JPEG of w x h pixels all of one colour (GDI+'s encoder, quality 95).
bool WriteSolidJpeg(const std::wstring& path, int w, int h, COLORREF colour);

struct ClipSpec {
    LONG width = 320;
    LONG height = 240;
    int framesPerSecond = 10;
    int frames = 30;
    uint32_t firstNumber = 1000;   // frame k carries number firstNumber + k
    bool audioOnly = false;        // one audio stream, no video
};
// An uncompressed (RGB24) AVI clip with an AVI 1.0 index, frames drawn with the test camera's
// pattern.
bool WritePatternClip(const std::wstring& path, const ClipSpec& spec);
// The frame of a clip shown at a time (seconds), as the media detector chooses it.
uint32_t FrameNumberAt(const ClipSpec& spec, double seconds);

// Damages a file: its 'idx1' entries point nowhere (offsets and sizes replaced), or it is cut
// to `bytes`.
bool BreakAviIndex(const std::wstring& path);
bool TruncateFile(const std::wstring& path, uint64_t bytes);
// A file of `bytes` pseudo-random bytes.
bool WriteRandomFile(const std::wstring& path, size_t bytes, uint32_t seed);

// The frame number drawn in a thumbnail-sized copy of a 4:3 test-camera frame (80 x 60, read
// as it was shrunk); false when none can be read.
bool ThumbnailFrameNumber(const testing_support::BitmapPixels& thumb, uint32_t* number);

// The frame number of a test-camera frame shown at any size (the preview, for example).
bool PictureFrameNumber(const testing_support::BitmapPixels& picture, uint32_t* number);

// For a failure message: how many pixels are not within `tolerance` of the colour, the box
// around them and the first of them.
std::string DescribeOthers(const testing_support::BitmapPixels& p, COLORREF colour, int tolerance);

// Pixels of a rectangle of a picture.
testing_support::BitmapPixels Crop(const testing_support::BitmapPixels& from, int x, int y, int w, int h);
// How many pixels of the picture are within `tolerance` of the colour, in each channel.
int CountNear(const testing_support::BitmapPixels& pixels, COLORREF colour, int tolerance);

}  // namespace testmedia
