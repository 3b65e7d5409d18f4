#include "RecordingSink.h"

#include <chrono>
#include <new>

#include "FramePattern.h"

namespace testbed_test {

Microsoft::WRL::ComPtr<IBaseFilter> RecordingSink::Make(REFGUID majorType, RecordingSink** sink) {
    HRESULT hr = S_OK;
    RecordingSink* object = new (std::nothrow) RecordingSink(majorType, &hr);
    Microsoft::WRL::ComPtr<IBaseFilter> filter;
    if (!object) return filter;
    object->NonDelegatingAddRef();
    if (SUCCEEDED(hr)) {
        filter = static_cast<IBaseFilter*>(object);
        if (sink) *sink = object;
    }
    object->NonDelegatingRelease();
    return filter;
}

RecordingSink::RecordingSink(REFGUID majorType, HRESULT* phr)
    : CBaseFilter(L"Recording sink", nullptr, &m_filterLock, GUID_NULL), m_majorType(majorType) {
    m_pin.reset(new (std::nothrow) InputPin(this, phr));
    if (!m_pin && phr) *phr = E_OUTOFMEMORY;
}

CBasePin* RecordingSink::GetPin(int n) {
    return n == 0 ? m_pin.get() : nullptr;
}

std::vector<RecordedSample> RecordingSink::Samples() const {
    std::lock_guard<std::mutex> lock(m_recordLock);
    return m_samples;
}

CMediaType RecordingSink::ConnectedType() const {
    CAutoLock lock(const_cast<CCritSec*>(&m_filterLock));
    return m_pin->CurrentMediaType();
}

bool RecordingSink::GotEndOfStream() const {
    std::lock_guard<std::mutex> lock(m_recordLock);
    return m_endOfStream;
}

bool RecordingSink::WaitForSamples(size_t count, DWORD timeoutMs) const {
    std::unique_lock<std::mutex> lock(m_recordLock);
    return m_recorded.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return m_samples.size() >= count; });
}

void RecordingSink::Clear() {
    std::lock_guard<std::mutex> lock(m_recordLock);
    m_samples.clear();
    m_endOfStream = false;
}

bool RecordingSink::StreamTimeNow(REFERENCE_TIME* now) {
    CAutoLock lock(&m_filterLock);
    REFERENCE_TIME clock = 0;
    if (m_State != State_Running || !m_pClock || FAILED(m_pClock->GetTime(&clock))) return false;
    *now = clock - m_tStart;
    return true;
}

void RecordingSink::Record(IMediaSample* sample) {
    RecordedSample r;
    r.arrivalMs = ::GetTickCount64();
    r.hasTime = sample->GetTime(&r.start, &r.stop) == S_OK;
    r.discontinuity = sample->IsDiscontinuity() == S_OK;
    r.length = sample->GetActualDataLength();
    BYTE* data = nullptr;
    if (SUCCEEDED(sample->GetPointer(&data)) && data) {
        const CMediaType& type = m_pin->CurrentMediaType();
        if (type.majortype == MEDIATYPE_Audio) {
            r.audio.assign(data, data + r.length);
        } else if (type.subtype == MEDIASUBTYPE_YUY2 && type.formattype == FORMAT_VideoInfo) {
            const VIDEOINFOHEADER* info = reinterpret_cast<const VIDEOINFOHEADER*>(type.pbFormat);
            const LONG w = info->bmiHeader.biWidth, h = info->bmiHeader.biHeight;
            if (r.length >= w * h * 2)
                r.numbered = testbed::FramePattern::DecodeYuy2(data, w, h, &r.frameNumber);
        } else if (type.subtype == MEDIASUBTYPE_MJPG && r.length >= 4) {
            r.jpeg = data[0] == 0xFF && data[1] == 0xD8 && data[r.length - 2] == 0xFF && data[r.length - 1] == 0xD9;
        }
    }
    {
        std::lock_guard<std::mutex> lock(m_recordLock);
        m_samples.push_back(std::move(r));
    }
    m_recorded.notify_all();
}

RecordingSink::InputPin::InputPin(RecordingSink* sink, HRESULT* phr)
    : CBaseInputPin(L"Recording sink input", sink, &sink->m_filterLock, phr, L"In"), m_sink(sink) {}

HRESULT RecordingSink::InputPin::CheckMediaType(const CMediaType* pmt) {
    if (!pmt || pmt->majortype != m_sink->m_majorType) return VFW_E_TYPE_NOT_ACCEPTED;
    if (pmt->majortype == MEDIATYPE_Video &&
        (pmt->subtype != MEDIASUBTYPE_YUY2 && pmt->subtype != MEDIASUBTYPE_MJPG))
        return VFW_E_TYPE_NOT_ACCEPTED;
    return S_OK;
}

STDMETHODIMP RecordingSink::InputPin::Receive(IMediaSample* pSample) {
    HRESULT hr = CBaseInputPin::Receive(pSample);
    if (hr != S_OK) return hr;
    m_sink->Record(pSample);
    return S_OK;
}

STDMETHODIMP RecordingSink::InputPin::EndOfStream() {
    {
        std::lock_guard<std::mutex> lock(m_sink->m_recordLock);
        m_sink->m_endOfStream = true;
    }
    m_sink->m_recorded.notify_all();
    return S_OK;
}

}  // namespace testbed_test
