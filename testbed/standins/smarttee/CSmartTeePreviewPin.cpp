#include "CSmartTeePreviewPin.h"

#include "CPreviewSample.h"
#include "CSmartTee.h"

using Microsoft::WRL::ComPtr;

namespace standins {

CSmartTeePreviewPin::CSmartTeePreviewPin(CSmartTee* pTee, CCritSec* pLock, HRESULT* phr)
    : CSmartTeeOutputPin(L"Smart Tee preview pin", pTee, pLock, phr, L"Preview"),
      m_hWake(::CreateEventW(nullptr, FALSE, FALSE, nullptr)) {
    if (!m_hWake && phr) *phr = HRESULT_FROM_WIN32(::GetLastError());
}

CSmartTeePreviewPin::~CSmartTeePreviewPin() {
    StopWorker();
}

HRESULT CSmartTeePreviewPin::Active() {
    HRESULT hr = CSmartTeeOutputPin::Active();
    if (FAILED(hr)) return hr;
    if (m_hThread) return S_OK;
    {
        CAutoLock lock(&m_slotLock);
        m_bStop = false;
        m_bBusy = false;
        m_bEndOfStream = false;
        m_bFlushing = false;
        m_bRunning = true;
    }
    DWORD id = 0;
    m_hThread.Reset(::CreateThread(nullptr, 0, ThreadProc, this, 0, &id));
    if (!m_hThread) {
        hr = HRESULT_FROM_WIN32(::GetLastError());
        CAutoLock lock(&m_slotLock);
        m_bRunning = false;
        return hr;
    }
    return S_OK;
}

HRESULT CSmartTeePreviewPin::Inactive() {
    // The graph stops downstream filters first, so a delivery under way has returned or will.
    StopWorker();
    return CSmartTeeOutputPin::Inactive();
}

void CSmartTeePreviewPin::StopWorker() {
    {
        CAutoLock lock(&m_slotLock);
        m_bRunning = false;
        m_bStop = true;
        m_pPending.Reset();  // gives the input buffer back
    }
    if (!m_hThread) return;
    ::SetEvent(m_hWake.Get());
    ::WaitForSingleObject(m_hThread.Get(), INFINITE);
    m_hThread.Reset();
}

void CSmartTeePreviewPin::Offer(IMediaSample* pSample) {
    CAutoLock lock(&m_slotLock);
    if (!m_bRunning || m_bFlushing || m_bBusy) return;  // falling behind: this one is not previewed
    if (FAILED(CPreviewSample::Create(pSample, m_pPending.ReleaseAndGetAddressOf()))) return;
    m_bBusy = true;
    ::SetEvent(m_hWake.Get());
}

void CSmartTeePreviewPin::OfferEndOfStream() {
    CAutoLock lock(&m_slotLock);
    if (!m_bRunning || m_bFlushing) return;
    m_bEndOfStream = true;
    ::SetEvent(m_hWake.Get());
}

HRESULT CSmartTeePreviewPin::BeginFlushPreview() {
    {
        CAutoLock lock(&m_slotLock);
        m_bFlushing = true;
        m_pPending.Reset();
        m_bEndOfStream = false;
    }
    return DeliverBeginFlush();  // also ends a delivery that waits downstream
}

HRESULT CSmartTeePreviewPin::EndFlushPreview() {
    HRESULT hr = DeliverEndFlush();
    CAutoLock lock(&m_slotLock);
    m_bFlushing = false;
    return hr;
}

DWORD WINAPI CSmartTeePreviewPin::ThreadProc(LPVOID pv) {
    static_cast<CSmartTeePreviewPin*>(pv)->Work();
    return 0;
}

void CSmartTeePreviewPin::Work() {
    for (;;) {
        ::WaitForSingleObject(m_hWake.Get(), INFINITE);
        for (;;) {
            ComPtr<IMediaSample> sample;
            bool endOfStream = false;
            {
                CAutoLock lock(&m_slotLock);
                if (m_bStop) return;
                sample.Swap(m_pPending);
                endOfStream = m_bEndOfStream;
                m_bEndOfStream = false;
                if (!sample && !endOfStream) {
                    m_bBusy = false;
                    break;
                }
            }
            if (sample) {
                Deliver(sample.Get());  // what the preview does with it is no concern of the capture
                sample.Reset();
                // Ready for the next sample even before an end of stream queued behind this one.
                CAutoLock lock(&m_slotLock);
                if (!m_pPending) m_bBusy = false;
            }
            if (endOfStream) DeliverEndOfStream();
        }
    }
}

}  // namespace standins
