#include "CSmartTeeOutputPin.h"

#include "CSmartTee.h"

namespace standins {

CSmartTeeOutputPin::CSmartTeeOutputPin(const wchar_t* pObjectName, CSmartTee* pTee, CCritSec* pLock, HRESULT* phr,
                                       const wchar_t* pName)
    : CBaseOutputPin(pObjectName, pTee, pLock, phr, pName), m_pTee(pTee) {}

HRESULT CSmartTeeOutputPin::CheckConnect(IPin* pPin) {
    if (!m_pTee->InputType()) return VFW_E_NOT_CONNECTED;
    return CBaseOutputPin::CheckConnect(pPin);
}

HRESULT CSmartTeeOutputPin::CheckMediaType(const CMediaType* pmt) {
    const CMediaType* pInput = m_pTee->InputType();
    if (!pInput) return VFW_E_NOT_CONNECTED;
    return *pmt == *pInput ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT CSmartTeeOutputPin::GetMediaType(int iPosition, CMediaType* pMediaType) {
    const CMediaType* pInput = m_pTee->InputType();
    if (!pInput) return E_UNEXPECTED;
    if (iPosition < 0) return E_INVALIDARG;
    if (iPosition > 0) return VFW_S_NO_MORE_ITEMS;
    return pMediaType->Set(*pInput);
}

HRESULT CSmartTeeOutputPin::DecideBufferSize(IMemAllocator* pAlloc, ALLOCATOR_PROPERTIES* pProps) {
    ALLOCATOR_PROPERTIES input = {};
    if (m_pTee->InputAllocatorProperties(&input)) {
        pProps->cbBuffer = input.cbBuffer;
        pProps->cbAlign = input.cbAlign;
        pProps->cbPrefix = input.cbPrefix;
    } else {
        const CMediaType* pInput = m_pTee->InputType();
        pProps->cbBuffer = pInput && pInput->lSampleSize ? static_cast<LONG>(pInput->lSampleSize) : 1;
    }
    if (pProps->cbAlign <= 0) pProps->cbAlign = 1;
    pProps->cBuffers = 1;
    ALLOCATOR_PROPERTIES actual = {};
    HRESULT hr = pAlloc->SetProperties(pProps, &actual);
    if (FAILED(hr)) return hr;
    return actual.cBuffers < 1 || actual.cbBuffer < pProps->cbBuffer ? E_FAIL : S_OK;
}

}  // namespace standins
