// PixelCanvas: a memory device context over a 32-bit top-down DIB section, for tests that draw
// and then read pixels back. Filled with one colour at construction.
#pragma once
#include <windows.h>

#include <vector>

namespace testing_support {

// RGB pixels, row by row from the top.
struct BitmapPixels {
    int width = 0;
    int height = 0;
    std::vector<COLORREF> pixels;
    COLORREF At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    // Pixels whose red, green and blue each differ from the colour's by at most `tolerance`.
    int Count(COLORREF colour, int tolerance = 0) const;
};

class PixelCanvas {
public:
    PixelCanvas(int width, int height, COLORREF fill = RGB(0, 0, 0));
    ~PixelCanvas();
    PixelCanvas(const PixelCanvas&) = delete;
    PixelCanvas& operator=(const PixelCanvas&) = delete;

    HDC Dc() const { return m_dc; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    void Fill(COLORREF colour);
    // RGB of one pixel (GDI work is flushed first).
    COLORREF Pixel(int x, int y) const;
    // Number of pixels of the rectangle that have exactly this colour.
    int CountColour(const RECT& rc, COLORREF colour) const;
    // Every pixel (GDI work is flushed first).
    BitmapPixels Pixels() const;

private:
    int m_width;
    int m_height;
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_oldBitmap = nullptr;
    const DWORD* m_bits = nullptr;
};

// RGB of every pixel of a bitmap (such as a loaded resource); empty when the bitmap cannot be
// read.
BitmapPixels ReadBitmapPixels(HBITMAP bitmap);

}  // namespace testing_support
