// JpegEncoder: compresses one BGR24 frame into a baseline JPEG (WIC's encoder), the way an MJPG
// camera sends each frame. Create and use it on one thread that has entered COM (the capture
// pin's streaming thread).
#pragma once

#include <windows.h>
#include <wincodec.h>
#include <wrl/client.h>

#include <cstddef>
#include <cstdint>

namespace testbed {

class JpegEncoder {
public:
    HRESULT Initialize();
    // Encodes top-down BGR24 pixels into `out`; `written` receives the JPEG's size. Fails
    // (WINCODEC_ERR_STREAMWRITE or similar) when `capacity` is too small.
    HRESULT Encode(const uint8_t* bgr, int width, int height, size_t stride, uint8_t* out, size_t capacity,
                   size_t* written);

private:
    Microsoft::WRL::ComPtr<IWICImagingFactory> m_factory;
};

}  // namespace testbed
