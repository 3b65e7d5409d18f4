#include "CapturePin.h"

#include <dshow/MediaTypeUtil.h>
#include <dvdmedia.h>

#include <algorithm>
#include <cstring>

#include "CameraFilter.h"
#include "PinCategory.h"
#include "VideoMediaTypes.h"

namespace testbed {

CapturePin::CapturePin(CameraFilter* filter, std::vector<VideoFormat> formats, HRESULT* phr)
    : CSourceStream(L"Capture pin", phr, filter, kName), m_camera(filter), m_formats(std::move(formats)) {
    if (m_formats.empty()) {
        if (phr) *phr = E_INVALIDARG;
        return;
    }
    m_interval = m_formats[0].defaultInterval;
}

HRESULT STDMETHODCALLTYPE CapturePin::NonDelegatingQueryInterface(REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    if (riid == IID_IAMStreamConfig) return GetInterface(static_cast<IAMStreamConfig*>(this), ppv);
    if (riid == IID_IKsPropertySet) return GetInterface(static_cast<IKsPropertySet*>(this), ppv);
    return CSourceStream::NonDelegatingQueryInterface(riid, ppv);
}

HRESULT CapturePin::MakeMediaType(size_t index, REFERENCE_TIME interval, CMediaType* type) const {
    VIDEOINFOHEADER info = VideoMediaTypes::VideoInfo(m_formats[index], interval);
    AM_MEDIA_TYPE am = VideoMediaTypes::MediaType(m_formats[index], &info);
    return type->Set(am);
}

bool CapturePin::Accepts(const AM_MEDIA_TYPE& type, size_t* index, REFERENCE_TIME* interval) const {
    if (!VideoMediaTypes::Match(m_formats, type, index, interval)) return false;
    return !m_formatSet || *index == m_current;
}

// --- media types of the connection -------------------------------------------------------------

HRESULT CapturePin::GetMediaType(int iPosition, CMediaType* pMediaType) {
    if (iPosition < 0) return E_INVALIDARG;
    if (!pMediaType) return E_POINTER;
    CAutoLock lock(m_pLock);
    const size_t count = m_formatSet ? 1 : m_formats.size();
    if (static_cast<size_t>(iPosition) >= count) return VFW_S_NO_MORE_ITEMS;
    if (iPosition == 0) return MakeMediaType(m_current, m_interval, pMediaType);
    // The others in list order, the current one left out.
    size_t index = static_cast<size_t>(iPosition);
    if (index <= m_current) --index;
    return MakeMediaType(index, 0, pMediaType);
}

HRESULT CapturePin::CheckMediaType(const CMediaType* pMediaType) {
    if (!pMediaType) return E_POINTER;
    CAutoLock lock(m_pLock);
    size_t index = 0;
    REFERENCE_TIME interval = 0;
    return Accepts(*pMediaType, &index, &interval) ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT CapturePin::SetMediaType(const CMediaType* pMediaType) {
    CAutoLock lock(m_pLock);
    size_t index = 0;
    REFERENCE_TIME interval = 0;
    if (!Accepts(*pMediaType, &index, &interval)) return VFW_E_TYPE_NOT_ACCEPTED;
    HRESULT hr = CSourceStream::SetMediaType(pMediaType);
    if (FAILED(hr)) return hr;
    m_current = index;
    m_interval = interval;
    return S_OK;
}

HRESULT CapturePin::DecideBufferSize(IMemAllocator* pAlloc, ALLOCATOR_PROPERTIES* pProps) {
    if (!pAlloc || !pProps) return E_POINTER;
    CAutoLock lock(m_pLock);
    const long size = static_cast<long>(m_formats[m_current].ImageSize());
    pProps->cBuffers = std::max<long>(pProps->cBuffers, 4);
    pProps->cbBuffer = std::max<long>(pProps->cbBuffer, size);
    if (pProps->cbAlign <= 0) pProps->cbAlign = 1;
    ALLOCATOR_PROPERTIES actual = {};
    HRESULT hr = pAlloc->SetProperties(pProps, &actual);
    if (FAILED(hr)) return hr;
    return actual.cbBuffer < size ? E_FAIL : S_OK;
}

// --- IAMStreamConfig ---------------------------------------------------------------------------

STDMETHODIMP CapturePin::SetFormat(AM_MEDIA_TYPE* pmt) {
    if (!pmt) return E_POINTER;
    const auto device = m_camera->GetDevice();
    const HRESULT hr = device && device->personality.Options().failSetFormat ? E_FAIL : ApplyFormat(*pmt);
    // Recorded after the filter lock is released: the hardware has its own.
    if (device) {
        device->hardware->Call([&](CameraHardware& hw) {
            hw.RecordFormatRequest(FormatRequest::From(*pmt, hr));
            return S_OK;
        });
    }
    return hr;
}

HRESULT CapturePin::ApplyFormat(const AM_MEDIA_TYPE& requested) {
    CAutoLock lock(m_pLock);
    if (!IsStopped()) return VFW_E_NOT_STOPPED;
    size_t index = 0;
    REFERENCE_TIME interval = 0;
    if (!VideoMediaTypes::Match(m_formats, requested, &index, &interval)) return VFW_E_INVALIDMEDIATYPE;

    if (IsConnected()) {
        // The downstream filter must take the new format; then the graph reconnects the pin.
        CMediaType type;
        HRESULT hr = MakeMediaType(index, interval, &type);
        if (FAILED(hr)) return hr;
        if (GetConnected()->QueryAccept(&type) != S_OK) return VFW_E_INVALIDMEDIATYPE;
        IFilterGraph* graph = m_pFilter->GetFilterGraph();
        if (!graph) return VFW_E_NOT_IN_GRAPH;
        m_current = index;
        m_interval = interval;
        m_formatSet = true;
        return graph->Reconnect(this);
    }
    m_current = index;
    m_interval = interval;
    m_formatSet = true;
    return S_OK;
}

STDMETHODIMP CapturePin::GetFormat(AM_MEDIA_TYPE** ppmt) {
    if (!ppmt) return E_POINTER;
    *ppmt = nullptr;
    const auto device = m_camera->GetDevice();
    if (device && device->personality.Options().failGetFormat) return E_FAIL;
    CAutoLock lock(m_pLock);
    CMediaType type;
    HRESULT hr = MakeMediaType(m_current, m_interval, &type);
    if (FAILED(hr)) return hr;
    if (device && device->personality.Options().vih2Format) {
        // The same format told as a VIDEOINFOHEADER2.
        const VIDEOINFOHEADER& info = *reinterpret_cast<const VIDEOINFOHEADER*>(type.Format());
        VIDEOINFOHEADER2 info2 = {};
        info2.dwBitRate = info.dwBitRate;
        info2.AvgTimePerFrame = info.AvgTimePerFrame;
        info2.dwPictAspectRatioX = static_cast<DWORD>(info.bmiHeader.biWidth);
        info2.dwPictAspectRatioY = static_cast<DWORD>(info.bmiHeader.biHeight);
        info2.bmiHeader = info.bmiHeader;
        if (!type.SetFormat(reinterpret_cast<BYTE*>(&info2), sizeof(info2))) return E_OUTOFMEMORY;
        type.SetFormatType(&FORMAT_VideoInfo2);
    }
    *ppmt = CreateMediaType(&type);
    return *ppmt ? S_OK : E_OUTOFMEMORY;
}

STDMETHODIMP CapturePin::GetNumberOfCapabilities(int* piCount, int* piSize) {
    if (!piCount || !piSize) return E_POINTER;
    *piCount = static_cast<int>(m_formats.size());
    *piSize = sizeof(VIDEO_STREAM_CONFIG_CAPS);
    return S_OK;
}

STDMETHODIMP CapturePin::GetStreamCaps(int iIndex, AM_MEDIA_TYPE** ppmt, BYTE* pSCC) {
    if (iIndex < 0) return E_INVALIDARG;
    if (static_cast<size_t>(iIndex) >= m_formats.size()) return S_FALSE;
    if (!ppmt || !pSCC) return E_POINTER;
    *ppmt = nullptr;
    CMediaType type;
    HRESULT hr = MakeMediaType(static_cast<size_t>(iIndex), 0, &type);
    if (FAILED(hr)) return hr;
    AM_MEDIA_TYPE* copy = CreateMediaType(&type);
    if (!copy) return E_OUTOFMEMORY;
    const VIDEO_STREAM_CONFIG_CAPS caps = VideoMediaTypes::Caps(m_formats[static_cast<size_t>(iIndex)]);
    std::memcpy(pSCC, &caps, sizeof(caps));
    *ppmt = copy;
    return S_OK;
}

// --- IKsPropertySet: the pin category ----------------------------------------------------------

STDMETHODIMP CapturePin::Set(REFGUID, DWORD, LPVOID, DWORD, LPVOID, DWORD) {
    return E_NOTIMPL;
}

STDMETHODIMP CapturePin::Get(REFGUID guidPropSet, DWORD dwPropID, LPVOID, DWORD, LPVOID pPropData, DWORD cbPropData,
                             DWORD* pcbReturned) {
    return PinCategory::Get(PIN_CATEGORY_CAPTURE, guidPropSet, dwPropID, pPropData, cbPropData, pcbReturned);
}

STDMETHODIMP CapturePin::QuerySupported(REFGUID guidPropSet, DWORD dwPropID, DWORD* pTypeSupport) {
    return PinCategory::QuerySupported(guidPropSet, dwPropID, pTypeSupport);
}

// --- streaming (worker thread) -----------------------------------------------------------------

HRESULT CapturePin::OnThreadCreate() {
    m_comResult = ::CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    // The format changes only while the pin is stopped, and the graph's thread, which holds
    // the filter lock, waits for this call: read it without the lock.
    m_schedule = FrameSchedule(m_interval);
    m_discontinuity = true;
    return m_writer.Start(m_formats[m_current]);
}

HRESULT CapturePin::OnThreadDestroy() {
    if (SUCCEEDED(m_comResult)) ::CoUninitialize();
    m_comResult = E_FAIL;
    return S_OK;
}

HRESULT CapturePin::FillBuffer(IMediaSample* pSample) {
    // A frame is due once the graph runs; a command (the pin stopping) cuts every wait short,
    // and the frame then goes out at once, to be refused by a stopped downstream filter.
    LiveClock& clock = m_camera->Clock();
    REFERENCE_TIME now = 0;
    const bool running = clock.WaitForRun(RequestEvent(), &now);
    const FrameSlot slot = m_schedule.Next(now);
    if (running) clock.WaitUntil(RequestEvent(), slot.start);

    BYTE* data = nullptr;
    HRESULT hr = pSample->GetPointer(&data);
    if (FAILED(hr)) return hr;
    size_t written = 0;
    hr = m_writer.Write(slot.number, data, static_cast<size_t>(pSample->GetSize()), &written);
    if (FAILED(hr)) return hr;
    pSample->SetActualDataLength(static_cast<long>(written));

    REFERENCE_TIME start = slot.start, stop = slot.stop;
    pSample->SetTime(&start, &stop);
    LONGLONG mediaStart = slot.number, mediaStop = static_cast<LONGLONG>(slot.number) + 1;
    pSample->SetMediaTime(&mediaStart, &mediaStop);
    pSample->SetSyncPoint(TRUE);
    pSample->SetPreroll(FALSE);
    pSample->SetDiscontinuity(m_discontinuity ? TRUE : FALSE);
    m_discontinuity = false;
    return S_OK;
}

}  // namespace testbed
