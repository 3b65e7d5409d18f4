#include "PictureThumbnail.h"

#include <cstring>

#include "GdiplusHolders.h"

ThumbnailPlacement PlacePictureInThumbnail(UINT w, UINT h) {
    const float sx = static_cast<float>(kThumbnailWidth) / static_cast<float>(w);
    const float sy = static_cast<float>(kThumbnailHeight) / static_cast<float>(h);
    ThumbnailPlacement place = {0, 0, 0, 0};
    float s;
    if (sx > sy) {
        s = sy;
        place.x0 = static_cast<int>((static_cast<float>(kThumbnailWidth) - s * static_cast<float>(w)) * 0.5f);
    } else {
        s = sx;
        place.y0 = static_cast<int>((static_cast<float>(kThumbnailHeight) - s * static_cast<float>(h)) * 0.5f);
    }
    place.dw = static_cast<int>(static_cast<float>(w) * s);
    place.dh = static_cast<int>(static_cast<float>(h) * s);
    return place;
}

HBITMAP MakePictureThumbnail(LPCWSTR lpszPath) {
    gdip::Image picture;
    if (gdip::GdipCreateBitmapFromFile(lpszPath, picture.Put()) != Gdiplus::Ok || !picture) return nullptr;
    UINT w = 0, h = 0;
    if (gdip::GdipGetImageWidth(picture.AsImage(), &w) != Gdiplus::Ok ||
        gdip::GdipGetImageHeight(picture.AsImage(), &h) != Gdiplus::Ok || w == 0 || h == 0)
        return nullptr;
    const ThumbnailPlacement place = PlacePictureInThumbnail(w, h);

    gdip::Image canvas;
    if (gdip::GdipCreateBitmapFromScan0(kThumbnailWidth, kThumbnailHeight, 0, PixelFormat24bppRGB, nullptr,
                                        canvas.Put()) != Gdiplus::Ok)
        return nullptr;
    // The canvas takes the picture's resolution, so the picture is drawn at the size asked.
    Gdiplus::REAL xdpi = 96, ydpi = 96;
    if (gdip::GdipGetImageHorizontalResolution(picture.AsImage(), &xdpi) == Gdiplus::Ok &&
        gdip::GdipGetImageVerticalResolution(picture.AsImage(), &ydpi) == Gdiplus::Ok)
        gdip::GdipBitmapSetResolution(canvas.Get(), xdpi, ydpi);
    {
        gdip::Graphics graphics;
        if (gdip::GdipGetImageGraphicsContext(canvas.AsImage(), graphics.Put()) != Gdiplus::Ok) return nullptr;
        if (gdip::GdipGraphicsClear(graphics.Get(), 0xFFFFFFFF) != Gdiplus::Ok ||
            gdip::GdipSetInterpolationMode(graphics.Get(), Gdiplus::InterpolationModeHighQualityBicubic) != Gdiplus::Ok)
            return nullptr;
        // A picture that cannot be drawn (its data ends early) leaves what was drawn of it.
        gdip::GdipDrawImageRectI(graphics.Get(), picture.AsImage(), place.x0, place.y0, place.dw, place.dh);
    }
    HBITMAP hbm = nullptr;
    if (gdip::GdipCreateHBITMAPFromBitmap(canvas.Get(), &hbm, 0xFFFFFFFF) != Gdiplus::Ok) return nullptr;
    return hbm;
}

HBITMAP MakeWhiteThumbnail() {
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = kThumbnailWidth;
    bmi.bmiHeader.biHeight = kThumbnailHeight;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 24;
    void* pBits = nullptr;
    HBITMAP hbm = ::CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0);
    if (hbm && pBits)
        std::memset(pBits, 0xFF, static_cast<size_t>(((kThumbnailWidth * 3 + 3) & ~3) * kThumbnailHeight));
    return hbm;
}
