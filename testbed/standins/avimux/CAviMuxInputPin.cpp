#include "CAviMuxInputPin.h"

#include <algorithm>
#include <cstddef>

#include "CAviMux.h"

namespace standins {

CAviMuxInputPin::CAviMuxInputPin(CAviMux* pMux, CCritSec* pLock, HRESULT* phr, const wchar_t* pName)
    : CBaseInputPin(L"AVI Mux input pin", pMux, pLock, phr, pName), m_pMux(pMux) {}

HRESULT CAviMuxInputPin::CheckMediaType(const CMediaType* pmt) {
    if (!pmt->Format()) return VFW_E_TYPE_NOT_ACCEPTED;
    if (*pmt->Type() == MEDIATYPE_Video && *pmt->FormatType() == FORMAT_VideoInfo &&
        pmt->FormatLength() >= sizeof(VIDEOINFOHEADER)) {
        const BITMAPINFOHEADER& bih = reinterpret_cast<const VIDEOINFOHEADER*>(pmt->Format())->bmiHeader;
        if (bih.biSize >= sizeof(BITMAPINFOHEADER) && bih.biWidth > 0 && bih.biWidth <= 32767 && bih.biHeight != 0 &&
            bih.biHeight >= -32767 && bih.biHeight <= 32767)
            return S_OK;
    }
    if (*pmt->Type() == MEDIATYPE_Audio && *pmt->FormatType() == FORMAT_WaveFormatEx &&
        pmt->FormatLength() >= sizeof(WAVEFORMAT) + sizeof(WORD)) {
        const WAVEFORMATEX& wfx = *reinterpret_cast<const WAVEFORMATEX*>(pmt->Format());
        if (wfx.nBlockAlign > 0 && wfx.nAvgBytesPerSec > 0) return S_OK;
    }
    return VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT CAviMuxInputPin::CompleteConnect(IPin* pReceivePin) {
    HRESULT hr = CBaseInputPin::CompleteConnect(pReceivePin);
    if (SUCCEEDED(hr)) m_pMux->InputConnected();
    return hr;
}

avi::StreamSpec CAviMuxInputPin::Spec() const {
    avi::StreamSpec spec;
    const BYTE* pFormat = m_mt.Format();
    if (*m_mt.Type() == MEDIATYPE_Video) {
        const auto* vih = reinterpret_cast<const VIDEOINFOHEADER*>(pFormat);
        const size_t at = offsetof(VIDEOINFOHEADER, bmiHeader);
        spec.video = true;
        spec.avgTimePerFrame = vih->AvgTimePerFrame;
        spec.format.assign(pFormat + at, pFormat + m_mt.FormatLength());  // the header and what follows it
    } else {
        const auto* wfx = reinterpret_cast<const WAVEFORMATEX*>(pFormat);
        spec.video = false;
        size_t size = sizeof(WAVEFORMATEX);
        if (m_mt.FormatLength() >= sizeof(WAVEFORMATEX) && wfx->cbSize)
            size = std::min<size_t>(m_mt.FormatLength(), sizeof(WAVEFORMATEX) + wfx->cbSize);
        spec.format.assign(size, 0);  // a 16-byte WAVEFORMAT gets its cbSize of 0
        std::copy(pFormat, pFormat + std::min<size_t>(size, m_mt.FormatLength()), spec.format.begin());
    }
    return spec;
}

STDMETHODIMP CAviMuxInputPin::Receive(IMediaSample* pSample) {
    HRESULT hr = CBaseInputPin::Receive(pSample);
    if (hr != S_OK) return hr;
    if (m_SampleProps.dwStreamId != AM_STREAM_MEDIA) return S_OK;
    return m_pMux->WriteSample(m_stream, pSample, !m_mt.bTemporalCompression);
}

STDMETHODIMP CAviMuxInputPin::EndOfStream() {
    HRESULT hr = CheckStreaming();
    if (hr != S_OK) return hr;
    m_pMux->InputEnded(this);
    return S_OK;
}

}  // namespace standins
