// CSmartTeePreviewPin: the Smart Tee's "Preview" output. Offer never waits: it hands the
// worker a time-less CPreviewSample over the input sample when the worker is idle, and drops
// the preview of that sample otherwise. The worker delivers one sample at a time and passes
// the end of the stream on after the sample before it.
//
// Threads: Active and Inactive (which start and end the worker) on the graph's thread under
// the filter lock; Offer, OfferEndOfStream and the flushes on the upstream streaming thread;
// the worker delivers downstream and never takes the filter lock. m_slotLock guards the slot.
#pragma once
#include <windows.h>
#include <dshow.h>
#include <wrl/client.h>

#include <win/UniqueHandle.h>

#include "CSmartTeeOutputPin.h"
#include "dshow/CCritSec.h"

namespace standins {

class CSmartTeePreviewPin : public CSmartTeeOutputPin {
public:
    CSmartTeePreviewPin(CSmartTee* pTee, CCritSec* pLock, HRESULT* phr);
    ~CSmartTeePreviewPin() override;

    HRESULT Active() override;
    HRESULT Inactive() override;

    void Offer(IMediaSample* pSample);
    void OfferEndOfStream();
    HRESULT BeginFlushPreview();
    HRESULT EndFlushPreview();

private:
    static DWORD WINAPI ThreadProc(LPVOID pv);
    void Work();
    void StopWorker();

    CCritSec m_slotLock;
    Microsoft::WRL::ComPtr<IMediaSample> m_pPending;  // the next sample to preview
    bool m_bBusy = false;          // a sample is pending or being delivered
    bool m_bEndOfStream = false;   // the end of the stream is to be passed on
    bool m_bRunning = false;       // the worker takes samples
    bool m_bFlushing = false;
    bool m_bStop = false;          // the worker is to end
    win::UniqueHandle m_hWake;     // auto reset: something is in the slot, or stop
    win::UniqueHandle m_hThread;
};

}  // namespace standins
