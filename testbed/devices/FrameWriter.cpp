#include "FrameWriter.h"

#include <new>

#include "FramePattern.h"

namespace testbed {

HRESULT FrameWriter::Start(const VideoFormat& format) {
    m_format = format;
    m_started = false;
    if (format.encoding == FrameEncoding::Mjpg) {
        HRESULT hr = m_encoder.Initialize();
        if (FAILED(hr)) return hr;
        try {
            m_picture.resize(static_cast<size_t>(format.width) * format.height * 3);
        } catch (const std::bad_alloc&) {
            return E_OUTOFMEMORY;
        }
    }
    m_started = true;
    return S_OK;
}

HRESULT FrameWriter::Write(uint32_t number, uint8_t* out, size_t capacity, size_t* written) {
    *written = 0;
    if (!m_started) return E_UNEXPECTED;
    if (m_format.encoding == FrameEncoding::Yuy2) {
        const size_t size = m_format.ImageSize();
        if (!out || capacity < size) return E_INVALIDARG;
        FramePattern::RenderYuy2(number, m_format.width, m_format.height, out);
        *written = size;
        return S_OK;
    }
    const size_t stride = static_cast<size_t>(m_format.width) * 3;
    FramePattern::RenderBgr24(number, m_format.width, m_format.height, m_picture.data(), stride);
    return m_encoder.Encode(m_picture.data(), m_format.width, m_format.height, stride, out, capacity, written);
}

}  // namespace testbed
