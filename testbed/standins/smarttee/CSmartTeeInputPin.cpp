#include "CSmartTeeInputPin.h"

#include "CSmartTee.h"

namespace standins {

CSmartTeeInputPin::CSmartTeeInputPin(CSmartTee* pTee, CCritSec* pLock, HRESULT* phr)
    : CBaseInputPin(L"Smart Tee input pin", pTee, pLock, phr, L"Input"), m_pTee(pTee) {}

HRESULT CSmartTeeInputPin::CheckMediaType(const CMediaType* pmt) {
    if (*pmt->Type() == GUID_NULL) return VFW_E_TYPE_NOT_ACCEPTED;
    // The outputs pass the input's buffers on: they cannot carry another type.
    if (m_pTee->OutputsRefuse(pmt)) return VFW_E_TYPE_NOT_ACCEPTED;
    return S_OK;
}

STDMETHODIMP CSmartTeeInputPin::Receive(IMediaSample* pSample) {
    HRESULT hr = CBaseInputPin::Receive(pSample);
    if (hr != S_OK) return hr;
    return m_pTee->Deliver(pSample, m_SampleProps.dwStreamId == AM_STREAM_MEDIA);
}

STDMETHODIMP CSmartTeeInputPin::EndOfStream() {
    HRESULT hr = CheckStreaming();
    if (hr != S_OK) return hr;
    return m_pTee->DeliverEndOfStream();
}

STDMETHODIMP CSmartTeeInputPin::BeginFlush() {
    CBaseInputPin::BeginFlush();
    return m_pTee->DeliverBeginFlush();
}

STDMETHODIMP CSmartTeeInputPin::EndFlush() {
    m_pTee->DeliverEndFlush();
    return CBaseInputPin::EndFlush();
}

STDMETHODIMP CSmartTeeInputPin::NewSegment(REFERENCE_TIME tStart, REFERENCE_TIME tStop, double dRate) {
    CBasePin::NewSegment(tStart, tStop, dRate);
    return m_pTee->DeliverNewSegment(tStart, tStop, dRate);
}

bool CSmartTeeInputPin::AllocatorProperties(ALLOCATOR_PROPERTIES* pProps) {
    CAutoLock lock(m_pLock);
    return m_pAllocator && SUCCEEDED(m_pAllocator->GetProperties(pProps)) && pProps->cbBuffer > 0;
}

}  // namespace standins
