#include "CPreviewSample.h"

#include <new>

#include "dshow/MediaTypeUtil.h"

namespace standins {

HRESULT CPreviewSample::Create(IMediaSample* pSource, IMediaSample** ppSample) {
    *ppSample = new (std::nothrow) CPreviewSample(pSource);
    return *ppSample ? S_OK : E_OUTOFMEMORY;
}

CPreviewSample::CPreviewSample(IMediaSample* pSource)
    : m_pSource(pSource),
      m_lActual(pSource->GetActualDataLength()),
      m_bSyncPoint(pSource->IsSyncPoint() == S_OK),
      m_bPreroll(pSource->IsPreroll() == S_OK),
      m_bDiscontinuity(pSource->IsDiscontinuity() == S_OK) {}

CPreviewSample::~CPreviewSample() {
    DeleteMediaType(m_pMediaType);
}

STDMETHODIMP CPreviewSample::QueryInterface(REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IMediaSample) {
        *ppv = static_cast<IMediaSample*>(this);
        AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) CPreviewSample::AddRef() {
    return static_cast<ULONG>(::InterlockedIncrement(&m_cRef));
}

STDMETHODIMP_(ULONG) CPreviewSample::Release() {
    const LONG cRef = ::InterlockedDecrement(&m_cRef);
    if (cRef == 0) delete this;  // gives the input sample back
    return static_cast<ULONG>(cRef);
}

STDMETHODIMP CPreviewSample::GetPointer(BYTE** ppBuffer) {
    return m_pSource->GetPointer(ppBuffer);
}

STDMETHODIMP_(LONG) CPreviewSample::GetSize() {
    return m_pSource->GetSize();
}

STDMETHODIMP CPreviewSample::GetTime(REFERENCE_TIME* pTimeStart, REFERENCE_TIME* pTimeEnd) {
    if (!pTimeStart || !pTimeEnd) return E_POINTER;
    if (!m_bTimeValid) return VFW_E_SAMPLE_TIME_NOT_SET;
    *pTimeStart = m_tStart;
    if (m_bStopValid) {
        *pTimeEnd = m_tStop;
        return S_OK;
    }
    *pTimeEnd = m_tStart + 1;
    return VFW_S_NO_STOP_TIME;
}

STDMETHODIMP CPreviewSample::SetTime(REFERENCE_TIME* pTimeStart, REFERENCE_TIME* pTimeEnd) {
    m_bTimeValid = pTimeStart != nullptr;
    m_bStopValid = pTimeStart && pTimeEnd;
    if (pTimeStart) m_tStart = *pTimeStart;
    if (pTimeStart && pTimeEnd) m_tStop = *pTimeEnd;
    return S_OK;
}

STDMETHODIMP CPreviewSample::IsSyncPoint() {
    return m_bSyncPoint ? S_OK : S_FALSE;
}

STDMETHODIMP CPreviewSample::SetSyncPoint(BOOL bIsSyncPoint) {
    m_bSyncPoint = bIsSyncPoint != FALSE;
    return S_OK;
}

STDMETHODIMP CPreviewSample::IsPreroll() {
    return m_bPreroll ? S_OK : S_FALSE;
}

STDMETHODIMP CPreviewSample::SetPreroll(BOOL bIsPreroll) {
    m_bPreroll = bIsPreroll != FALSE;
    return S_OK;
}

STDMETHODIMP_(LONG) CPreviewSample::GetActualDataLength() {
    return m_lActual;
}

STDMETHODIMP CPreviewSample::SetActualDataLength(LONG lLen) {
    if (lLen < 0 || lLen > m_pSource->GetSize()) return VFW_E_BUFFER_OVERFLOW;
    m_lActual = lLen;
    return S_OK;
}

STDMETHODIMP CPreviewSample::GetMediaType(AM_MEDIA_TYPE** ppMediaType) {
    if (!ppMediaType) return E_POINTER;
    if (!m_pMediaType) return m_pSource->GetMediaType(ppMediaType);
    *ppMediaType = CreateMediaType(m_pMediaType);
    return *ppMediaType ? S_OK : E_OUTOFMEMORY;
}

STDMETHODIMP CPreviewSample::SetMediaType(AM_MEDIA_TYPE* pMediaType) {
    DeleteMediaType(m_pMediaType);
    m_pMediaType = nullptr;
    if (!pMediaType) return S_OK;
    m_pMediaType = CreateMediaType(pMediaType);
    return m_pMediaType ? S_OK : E_OUTOFMEMORY;
}

STDMETHODIMP CPreviewSample::IsDiscontinuity() {
    return m_bDiscontinuity ? S_OK : S_FALSE;
}

STDMETHODIMP CPreviewSample::SetDiscontinuity(BOOL bDiscontinuity) {
    m_bDiscontinuity = bDiscontinuity != FALSE;
    return S_OK;
}

STDMETHODIMP CPreviewSample::GetMediaTime(LONGLONG* pTimeStart, LONGLONG* pTimeEnd) {
    if (!pTimeStart || !pTimeEnd) return E_POINTER;
    return VFW_E_MEDIA_TIME_NOT_SET;
}

STDMETHODIMP CPreviewSample::SetMediaTime(LONGLONG*, LONGLONG*) {
    return S_OK;  // preview samples carry no media times
}

}  // namespace standins
