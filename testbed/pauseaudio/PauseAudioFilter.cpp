#include "PauseAudioFilter.h"

#include <dshow/CTransformInputPin.h>

#include <algorithm>
#include <cstring>
#include <new>

namespace testbed {

CUnknown* PauseAudioFilter::CreateInstance(IUnknown* pUnkOuter, HRESULT* phr) {
    PauseAudioFilter* filter = new (std::nothrow) PauseAudioFilter(pUnkOuter);
    if (!filter && phr) *phr = E_OUTOFMEMORY;
    return filter;
}

PauseAudioFilter::PauseAudioFilter(IUnknown* pUnkOuter)
    : CTransformFilter(L"Pause Audio", pUnkOuter, CLSID_PauseAudio) {}

HRESULT STDMETHODCALLTYPE PauseAudioFilter::NonDelegatingQueryInterface(REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    if (riid == IID_IPauseAudio) return GetInterface(static_cast<IPauseAudio*>(this), ppv);
    return CTransformFilter::NonDelegatingQueryInterface(riid, ppv);
}

STDMETHODIMP PauseAudioFilter::put_PauseAudio(BOOL bPause) {
    m_paused = bPause != FALSE;
    return S_OK;
}

HRESULT PauseAudioFilter::CheckInputType(const CMediaType* mtIn) {
    if (!mtIn) return E_POINTER;
    if (*mtIn->Type() != MEDIATYPE_Audio) return VFW_E_TYPE_NOT_ACCEPTED;
    if (*mtIn->FormatType() != FORMAT_WaveFormatEx || mtIn->FormatLength() < sizeof(WAVEFORMATEX) || !mtIn->Format())
        return VFW_E_TYPE_NOT_ACCEPTED;
    return S_OK;
}

HRESULT PauseAudioFilter::CheckTransform(const CMediaType* mtIn, const CMediaType* mtOut) {
    if (!mtIn || !mtOut) return E_POINTER;
    return *mtIn == *mtOut ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT PauseAudioFilter::GetMediaType(int iPosition, CMediaType* pMediaType) {
    if (iPosition < 0) return E_INVALIDARG;
    if (!InputPin() || !InputPin()->IsConnected()) return E_UNEXPECTED;
    if (iPosition > 0) return VFW_S_NO_MORE_ITEMS;
    return pMediaType->Set(InputPin()->CurrentMediaType());
}

HRESULT PauseAudioFilter::DecideBufferSize(IMemAllocator* pAlloc, ALLOCATOR_PROPERTIES* pProperties) {
    if (!pAlloc || !pProperties) return E_POINTER;
    if (!InputPin() || !InputPin()->IsConnected()) return E_UNEXPECTED;
    // A second of sound per buffer: more than any capture device puts in one sample.
    const WAVEFORMATEX* format = reinterpret_cast<const WAVEFORMATEX*>(InputPin()->CurrentMediaType().Format());
    const long second = format ? static_cast<long>(std::min<DWORD>(format->nAvgBytesPerSec, 16 * 1024 * 1024)) : 0;
    pProperties->cBuffers = std::max<long>(pProperties->cBuffers, 4);
    pProperties->cbBuffer = std::max<long>(pProperties->cbBuffer, std::max<long>(second, 65536));
    if (pProperties->cbAlign <= 0) pProperties->cbAlign = 1;
    ALLOCATOR_PROPERTIES actual = {};
    HRESULT hr = pAlloc->SetProperties(pProperties, &actual);
    if (FAILED(hr)) return hr;
    return actual.cbBuffer < pProperties->cbBuffer ? E_FAIL : S_OK;
}

HRESULT PauseAudioFilter::Transform(IMediaSample* pIn, IMediaSample* pOut) {
    if (m_paused) return S_FALSE;  // withheld
    BYTE* source = nullptr;
    BYTE* target = nullptr;
    HRESULT hr = pIn->GetPointer(&source);
    if (SUCCEEDED(hr)) hr = pOut->GetPointer(&target);
    if (FAILED(hr)) return hr;
    const long length = pIn->GetActualDataLength();
    if (length < 0 || length > pOut->GetSize()) return E_UNEXPECTED;
    std::memcpy(target, source, static_cast<size_t>(length));
    return pOut->SetActualDataLength(length);
}

}  // namespace testbed
