#include "CSmartTee.h"

#include <new>

#include "CSmartTeeInputPin.h"
#include "CSmartTeeOutputPin.h"
#include "CSmartTeePreviewPin.h"

namespace standins {

CUnknown* CSmartTee::CreateInstance(IUnknown* pUnkOuter, HRESULT* phr) {
    HRESULT hr = S_OK;
    CSmartTee* pTee = new (std::nothrow) CSmartTee(pUnkOuter, &hr);
    if (!pTee) hr = E_OUTOFMEMORY;
    if (FAILED(hr)) {
        delete pTee;
        if (phr) *phr = hr;
        return nullptr;
    }
    return pTee;
}

CSmartTee::CSmartTee(IUnknown* pUnkOuter, HRESULT* phr)
    : CBaseFilter(L"Smart Tee", pUnkOuter, &m_csFilter, CLSID_SmartTee) {
    m_pInput.reset(new (std::nothrow) CSmartTeeInputPin(this, &m_csFilter, phr));
    m_pCapture.reset(new (std::nothrow) CSmartTeeOutputPin(L"Smart Tee capture pin", this, &m_csFilter, phr, L"Capture"));
    m_pPreview.reset(new (std::nothrow) CSmartTeePreviewPin(this, &m_csFilter, phr));
    if (!m_pInput || !m_pCapture || !m_pPreview) *phr = E_OUTOFMEMORY;
}

CSmartTee::~CSmartTee() = default;

CBasePin* CSmartTee::GetPin(int n) {
    switch (n) {
    case 0: return m_pInput.get();
    case 1: return m_pCapture.get();
    case 2: return m_pPreview.get();
    default: return nullptr;
    }
}

const CMediaType* CSmartTee::InputType() const {
    return m_pInput->IsConnected() ? &m_pInput->CurrentMediaType() : nullptr;
}

bool CSmartTee::InputAllocatorProperties(ALLOCATOR_PROPERTIES* pProps) {
    return m_pInput->AllocatorProperties(pProps);
}

bool CSmartTee::OutputsRefuse(const CMediaType* pmt) const {
    for (const CSmartTeeOutputPin* pPin : {static_cast<CSmartTeeOutputPin*>(m_pCapture.get()),
                                           static_cast<CSmartTeeOutputPin*>(m_pPreview.get())})
        if (pPin->IsConnected() && pPin->CurrentMediaType() != *pmt) return true;
    return false;
}

HRESULT CSmartTee::Deliver(IMediaSample* pSample, bool bMedia) {
    // The preview never waits, so it goes first and may run alongside the capture delivery.
    if (bMedia && m_pPreview->IsConnected()) m_pPreview->Offer(pSample);
    if (!m_pCapture->IsConnected()) return S_OK;
    return m_pCapture->Deliver(pSample);
}

HRESULT CSmartTee::DeliverEndOfStream() {
    if (m_pPreview->IsConnected()) m_pPreview->OfferEndOfStream();
    if (!m_pCapture->IsConnected()) return S_OK;
    return m_pCapture->DeliverEndOfStream();
}

HRESULT CSmartTee::DeliverBeginFlush() {
    if (m_pPreview->IsConnected()) m_pPreview->BeginFlushPreview();
    if (!m_pCapture->IsConnected()) return S_OK;
    return m_pCapture->DeliverBeginFlush();
}

HRESULT CSmartTee::DeliverEndFlush() {
    if (m_pPreview->IsConnected()) m_pPreview->EndFlushPreview();
    if (!m_pCapture->IsConnected()) return S_OK;
    return m_pCapture->DeliverEndFlush();
}

HRESULT CSmartTee::DeliverNewSegment(REFERENCE_TIME tStart, REFERENCE_TIME tStop, double dRate) {
    if (m_pPreview->IsConnected()) m_pPreview->DeliverNewSegment(tStart, tStop, dRate);
    if (!m_pCapture->IsConnected()) return S_OK;
    return m_pCapture->DeliverNewSegment(tStart, tStop, dRate);
}

}  // namespace standins
