#include "CAviMuxOutputPin.h"

#include "CAviMux.h"

namespace standins {

CAviMuxOutputPin::CAviMuxOutputPin(CAviMux* pMux, CCritSec* pLock, HRESULT* phr)
    : CBaseOutputPin(L"AVI Mux output pin", pMux, pLock, phr, L"AVI Out") {}

HRESULT CAviMuxOutputPin::CheckConnect(IPin* pPin) {
    HRESULT hr = CBaseOutputPin::CheckConnect(pPin);
    if (FAILED(hr)) return hr;
    Microsoft::WRL::ComPtr<IStream> stream;
    if (FAILED(pPin->QueryInterface(IID_PPV_ARGS(&stream)))) return VFW_E_NO_TRANSPORT;
    m_pStream = stream;
    return S_OK;
}

HRESULT CAviMuxOutputPin::BreakConnect() {
    m_pStream.Reset();
    return CBaseOutputPin::BreakConnect();
}

HRESULT CAviMuxOutputPin::CheckMediaType(const CMediaType* pmt) {
    return *pmt->Type() == MEDIATYPE_Stream && *pmt->Subtype() == MEDIASUBTYPE_Avi ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT CAviMuxOutputPin::GetMediaType(int iPosition, CMediaType* pMediaType) {
    if (iPosition < 0) return E_INVALIDARG;
    if (iPosition > 0) return VFW_S_NO_MORE_ITEMS;
    pMediaType->InitMediaType();
    pMediaType->SetType(&MEDIATYPE_Stream);
    pMediaType->SetSubtype(&MEDIASUBTYPE_Avi);
    return S_OK;
}

HRESULT CAviMuxOutputPin::DecideBufferSize(IMemAllocator* pAlloc, ALLOCATOR_PROPERTIES* pProps) {
    // The file goes through IStream; the allocator only completes the connection.
    pProps->cBuffers = 1;
    pProps->cbBuffer = 16;
    if (pProps->cbAlign <= 0) pProps->cbAlign = 1;
    ALLOCATOR_PROPERTIES actual = {};
    return pAlloc->SetProperties(pProps, &actual);
}

}  // namespace standins
