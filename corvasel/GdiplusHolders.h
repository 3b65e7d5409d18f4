// RAII holders for the GDI+ flat interface's objects: an image (or bitmap) and a drawing
// surface, each disposed once. GDI+ must be running for as long as one holds an object.
#pragma once
#include <windows.h>

#include <gdiplus.h>

namespace gdip {

using namespace Gdiplus::DllExports;
using Gdiplus::GpBitmap;
using Gdiplus::GpGraphics;
using Gdiplus::GpImage;
using Gdiplus::GpStatus;

class Image {
public:
    Image() = default;
    ~Image() { Reset(); }
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    GpBitmap* Get() const { return m_p; }
    GpImage* AsImage() const { return m_p; }
    explicit operator bool() const { return m_p != nullptr; }
    GpBitmap** Put() {
        Reset();
        return &m_p;
    }
    void Reset() {
        if (m_p) GdipDisposeImage(m_p);
        m_p = nullptr;
    }

private:
    GpBitmap* m_p = nullptr;
};

class Graphics {
public:
    Graphics() = default;
    ~Graphics() {
        if (m_p) GdipDeleteGraphics(m_p);
    }
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    GpGraphics* Get() const { return m_p; }
    GpGraphics** Put() { return &m_p; }

private:
    GpGraphics* m_p = nullptr;
};

}  // namespace gdip
