#include "AudioCapturePin.h"

#include <algorithm>

#include "AudioSourceFilter.h"
#include "PinCategory.h"

namespace testbed {

namespace {

const DWORD kBufferBytes = AudioCapturePin::kFramesPerBuffer * AudioCapturePin::kChannels *
                           (AudioCapturePin::kBitsPerSample / 8);

}  // namespace

AudioCapturePin::AudioCapturePin(AudioSourceFilter* filter, HRESULT* phr)
    : CSourceStream(L"Audio capture pin", phr, filter, kName), m_source(filter) {}

HRESULT STDMETHODCALLTYPE AudioCapturePin::NonDelegatingQueryInterface(REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    if (riid == IID_IKsPropertySet) return GetInterface(static_cast<IKsPropertySet*>(this), ppv);
    return CSourceStream::NonDelegatingQueryInterface(riid, ppv);
}

WAVEFORMATEX AudioCapturePin::Format() {
    WAVEFORMATEX format = {};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = kChannels;
    format.nSamplesPerSec = kSampleRate;
    format.wBitsPerSample = kBitsPerSample;
    format.nBlockAlign = static_cast<WORD>(kChannels * kBitsPerSample / 8);
    format.nAvgBytesPerSec = kSampleRate * format.nBlockAlign;
    format.cbSize = 0;
    return format;
}

HRESULT AudioCapturePin::GetMediaType(CMediaType* pMediaType) {
    if (!pMediaType) return E_POINTER;
    const WAVEFORMATEX format = Format();
    pMediaType->InitMediaType();
    pMediaType->SetType(&MEDIATYPE_Audio);
    pMediaType->SetSubtype(&MEDIASUBTYPE_PCM);
    pMediaType->SetFormatType(&FORMAT_WaveFormatEx);
    pMediaType->SetTemporalCompression(FALSE);
    pMediaType->SetSampleSize(format.nBlockAlign);
    if (!pMediaType->SetFormat(reinterpret_cast<const BYTE*>(&format), sizeof(format))) return E_OUTOFMEMORY;
    return S_OK;
}

HRESULT AudioCapturePin::DecideBufferSize(IMemAllocator* pAlloc, ALLOCATOR_PROPERTIES* pProps) {
    if (!pAlloc || !pProps) return E_POINTER;
    pProps->cBuffers = std::max<long>(pProps->cBuffers, 8);
    pProps->cbBuffer = std::max<long>(pProps->cbBuffer, static_cast<long>(kBufferBytes));
    if (pProps->cbAlign <= 0) pProps->cbAlign = 1;
    ALLOCATOR_PROPERTIES actual = {};
    HRESULT hr = pAlloc->SetProperties(pProps, &actual);
    if (FAILED(hr)) return hr;
    return actual.cbBuffer < static_cast<long>(kBufferBytes) ? E_FAIL : S_OK;
}

STDMETHODIMP AudioCapturePin::Set(REFGUID, DWORD, LPVOID, DWORD, LPVOID, DWORD) {
    return E_NOTIMPL;
}

STDMETHODIMP AudioCapturePin::Get(REFGUID guidPropSet, DWORD dwPropID, LPVOID, DWORD, LPVOID pPropData,
                                  DWORD cbPropData, DWORD* pcbReturned) {
    return PinCategory::Get(PIN_CATEGORY_CAPTURE, guidPropSet, dwPropID, pPropData, cbPropData, pcbReturned);
}

STDMETHODIMP AudioCapturePin::QuerySupported(REFGUID guidPropSet, DWORD dwPropID, DWORD* pTypeSupport) {
    return PinCategory::QuerySupported(guidPropSet, dwPropID, pTypeSupport);
}

HRESULT AudioCapturePin::OnThreadCreate() {
    m_schedule = FrameSchedule(static_cast<REFERENCE_TIME>(kFramesPerBuffer) * 10000000 / kSampleRate);
    m_tone.Seek(0);
    m_discontinuity = true;
    return S_OK;
}

HRESULT AudioCapturePin::FillBuffer(IMediaSample* pSample) {
    LiveClock& clock = m_source->Clock();
    REFERENCE_TIME now = 0;
    const bool running = clock.WaitForRun(RequestEvent(), &now);
    const FrameSlot slot = m_schedule.Next(now);
    // A buffer is there once its time has been recorded.
    if (running) clock.WaitUntil(RequestEvent(), slot.stop);

    BYTE* data = nullptr;
    HRESULT hr = pSample->GetPointer(&data);
    if (FAILED(hr)) return hr;
    if (pSample->GetSize() < static_cast<long>(kBufferBytes)) return E_UNEXPECTED;
    // Dropped buffers leave a gap in the tone as well as in the time stamps.
    const uint64_t first = static_cast<uint64_t>(slot.number) * kFramesPerBuffer;
    m_tone.Seek(first);
    m_tone.Fill(reinterpret_cast<int16_t*>(data), kFramesPerBuffer);
    pSample->SetActualDataLength(static_cast<long>(kBufferBytes));

    REFERENCE_TIME start = slot.start, stop = slot.stop;
    pSample->SetTime(&start, &stop);
    LONGLONG mediaStart = static_cast<LONGLONG>(first), mediaStop = mediaStart + kFramesPerBuffer;
    pSample->SetMediaTime(&mediaStart, &mediaStop);
    pSample->SetSyncPoint(TRUE);
    pSample->SetDiscontinuity(m_discontinuity ? TRUE : FALSE);
    m_discontinuity = false;
    return S_OK;
}

}  // namespace testbed
