// FrameWriter: draws frame n of the camera's picture into a sample buffer in the format of the
// current connection: YUY2 directly, MJPG as a JPEG of the same picture. Owned by the capture
// pin's streaming thread, which has entered COM (the JPEG encoder needs it).
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "JpegEncoder.h"
#include "VideoFormat.h"

namespace testbed {

class FrameWriter {
public:
    // Prepares for frames of this format (the JPEG encoder and its picture buffer for MJPG).
    HRESULT Start(const VideoFormat& format);
    // Writes frame `number` into `out`; `written` receives the frame's size. E_INVALIDARG when
    // `capacity` is below a YUY2 frame; an encoder failure for an MJPG frame that does not fit.
    HRESULT Write(uint32_t number, uint8_t* out, size_t capacity, size_t* written);

private:
    VideoFormat m_format = {};
    bool m_started = false;
    JpegEncoder m_encoder;
    std::vector<uint8_t> m_picture;
};

}  // namespace testbed
