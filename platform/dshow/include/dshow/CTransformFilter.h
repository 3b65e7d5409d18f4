// CTransformFilter: a filter with one input and one output pin that turns each input sample
// into an output sample. Derived filters give the type checks (CheckInputType,
// CheckTransform), the output type list (GetMediaType), the output buffers
// (DecideBufferSize) and either Transform or their own Receive.
//
// Locks, in the order they may be taken: m_csReceive (held by the input pin around the
// filter's Receive and EndOfStream on the streaming thread), then m_csFilter (the filter
// lock: state, connections; graph thread). Stop takes m_csFilter, decommits the input, then
// waits for m_csReceive so that no Receive is under way when StopStreaming runs.
#pragma once
#include <windows.h>
#include <dshow.h>

#include <memory>

#include "dshow/CBaseFilter.h"
#include "dshow/CCritSec.h"
#include "dshow/CMediaType.h"

class CTransformInputPin;
class CTransformOutputPin;

class CTransformFilter : public CBaseFilter {
public:
    CTransformFilter(const wchar_t* pName, IUnknown* pUnkOuter, REFCLSID clsid);
    ~CTransformFilter() override;

    int GetPinCount() override { return 2; }
    // Makes both pins on first use; 0 is the input, 1 the output.
    CBasePin* GetPin(int n) override;

    STDMETHODIMP Stop() override;
    STDMETHODIMP Pause() override;

    // What a derived filter gives.
    virtual HRESULT CheckInputType(const CMediaType* mtIn) = 0;
    virtual HRESULT CheckTransform(const CMediaType* mtIn, const CMediaType* mtOut) = 0;
    virtual HRESULT DecideBufferSize(IMemAllocator* pAlloc, ALLOCATOR_PROPERTIES* pProperties) = 0;
    virtual HRESULT GetMediaType(int iPosition, CMediaType* pMediaType) = 0;
    // S_OK delivers pOut; S_FALSE drops the frame (the next output sample is marked as
    // following a skipped one). Needed only when Receive is not overridden.
    virtual HRESULT Transform(IMediaSample* pIn, IMediaSample* pOut);

    // Streaming thread, under m_csReceive, for a sample the input pin accepted.
    virtual HRESULT Receive(IMediaSample* pSample);
    virtual HRESULT EndOfStream();
    virtual HRESULT BeginFlush();
    virtual HRESULT EndFlush();
    virtual HRESULT NewSegment(REFERENCE_TIME tStart, REFERENCE_TIME tStop, double dRate);

    // Called around streaming (stopped to paused, and back), with the filter lock held.
    virtual HRESULT StartStreaming();
    virtual HRESULT StopStreaming();

    // Connection hooks of both pins.
    virtual HRESULT SetMediaType(PIN_DIRECTION direction, const CMediaType* pmt);
    virtual HRESULT CheckConnect(PIN_DIRECTION dir, IPin* pPin);
    virtual HRESULT BreakConnect(PIN_DIRECTION dir);
    virtual HRESULT CompleteConnect(PIN_DIRECTION direction, IPin* pReceivePin);

    CTransformInputPin* InputPin() const { return m_pInput.get(); }
    CTransformOutputPin* OutputPin() const { return m_pOutput.get(); }

protected:
    // An output sample for pSample, with its times and flags; NULL and the failure otherwise.
    HRESULT InitializeOutputSample(IMediaSample* pSample, IMediaSample** ppOutSample);

    friend class CTransformInputPin;
    friend class CTransformOutputPin;

    CCritSec m_csFilter;
    CCritSec m_csReceive;
    bool m_bEOSDelivered = false;
    bool m_bSampleSkipped = false;  // streaming thread only
    bool m_bQualityChanged = false;
    std::unique_ptr<CTransformInputPin> m_pInput;
    std::unique_ptr<CTransformOutputPin> m_pOutput;
};
