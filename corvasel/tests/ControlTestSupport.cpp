// Helpers of the control tests.
#include "ControlTestSupport.h"

using namespace testing_support;

BitmapPixels ResourcePixels(UINT id) {
    CBitmap bitmap;
    bitmap.LoadBitmap(id);
    return ReadBitmapPixels(static_cast<HBITMAP>(bitmap.m_hObject));
}

BitmapPixels ObjectPixels(const CBitmap& bitmap) {
    return ReadBitmapPixels(static_cast<HBITMAP>(bitmap.m_hObject));
}

int DifferingPixels(const PixelCanvas& canvas, const BitmapPixels& picture, int x0, int y0) {
    if (picture.pixels.empty()) return -1;
    int n = 0;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            if (canvas.Pixel(x0 + x, y0 + y) != picture.At(x, y)) ++n;
    return n;
}

void PumpMessages(int ms) {
    const DWORD end = ::GetTickCount() + static_cast<DWORD>(ms);
    MSG msg;
    while (static_cast<int>(end - ::GetTickCount()) > 0) {
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}
