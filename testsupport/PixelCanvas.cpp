// PixelCanvas and ReadBitmapPixels.
#include "PixelCanvas.h"

namespace testing_support {

namespace {

COLORREF FromBgra(DWORD v) {
    return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
}

}  // namespace

PixelCanvas::PixelCanvas(int width, int height, COLORREF fill) : m_width(width), m_height(height) {
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = width;
    bi.bmiHeader.biHeight = -height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    m_dc = ::CreateCompatibleDC(nullptr);
    m_bitmap = ::CreateDIBSection(m_dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    m_bits = static_cast<const DWORD*>(bits);
    if (m_dc && m_bitmap) m_oldBitmap = ::SelectObject(m_dc, m_bitmap);
    Fill(fill);
}

PixelCanvas::~PixelCanvas() {
    if (m_oldBitmap) ::SelectObject(m_dc, m_oldBitmap);
    if (m_bitmap) ::DeleteObject(m_bitmap);
    if (m_dc) ::DeleteDC(m_dc);
}

void PixelCanvas::Fill(COLORREF colour) {
    HBRUSH brush = ::CreateSolidBrush(colour);
    RECT rc = {0, 0, m_width, m_height};
    ::FillRect(m_dc, &rc, brush);
    ::DeleteObject(brush);
}

COLORREF PixelCanvas::Pixel(int x, int y) const {
    ::GdiFlush();
    if (!m_bits || x < 0 || y < 0 || x >= m_width || y >= m_height) return CLR_INVALID;
    return FromBgra(m_bits[static_cast<size_t>(y) * m_width + x]);
}

int PixelCanvas::CountColour(const RECT& rc, COLORREF colour) const {
    int n = 0;
    for (int y = rc.top; y < rc.bottom; ++y)
        for (int x = rc.left; x < rc.right; ++x)
            if (Pixel(x, y) == colour) ++n;
    return n;
}

BitmapPixels PixelCanvas::Pixels() const {
    ::GdiFlush();
    BitmapPixels out;
    if (!m_bits) return out;
    out.width = m_width;
    out.height = m_height;
    const size_t n = static_cast<size_t>(m_width) * m_height;
    out.pixels.reserve(n);
    for (size_t i = 0; i < n; ++i) out.pixels.push_back(FromBgra(m_bits[i]));
    return out;
}

int BitmapPixels::Count(COLORREF colour, int tolerance) const {
    auto within = [tolerance](int a, int b) { return a - b <= tolerance && b - a <= tolerance; };
    int n = 0;
    for (COLORREF c : pixels)
        if (within(GetRValue(c), GetRValue(colour)) && within(GetGValue(c), GetGValue(colour)) &&
            within(GetBValue(c), GetBValue(colour)))
            ++n;
    return n;
}

BitmapPixels ReadBitmapPixels(HBITMAP bitmap) {
    BitmapPixels out;
    BITMAP bm = {};
    if (!bitmap || !::GetObjectW(bitmap, sizeof(bm), &bm)) return out;
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = bm.bmWidth;
    bi.bmiHeader.biHeight = -bm.bmHeight;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    std::vector<DWORD> raw(static_cast<size_t>(bm.bmWidth) * bm.bmHeight);
    HDC dc = ::GetDC(nullptr);
    int rows = ::GetDIBits(dc, bitmap, 0, static_cast<UINT>(bm.bmHeight), raw.data(), &bi, DIB_RGB_COLORS);
    ::ReleaseDC(nullptr, dc);
    if (rows != bm.bmHeight) return out;
    out.width = bm.bmWidth;
    out.height = bm.bmHeight;
    out.pixels.reserve(raw.size());
    for (DWORD v : raw) out.pixels.push_back(FromBgra(v));
    return out;
}

}  // namespace testing_support
