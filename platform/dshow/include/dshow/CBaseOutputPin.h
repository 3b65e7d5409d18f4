// CBaseOutputPin: an output pin that delivers to an IMemInputPin. On connection it agrees an
// allocator with the downstream pin (DecideAllocator: the downstream pin's own allocator
// first, else a CMemAllocator of ours, sized by the derived DecideBufferSize), commits it
// when the filter becomes active and decommits it when it stops.
//
// Threads: connection and state calls from the graph's thread under the filter lock;
// GetDeliveryBuffer and the Deliver calls from the filter's streaming thread.
#pragma once
#include <windows.h>
#include <dshow.h>
#include <wrl/client.h>

#include "dshow/CBasePin.h"

class CBaseOutputPin : public CBasePin {
public:
    CBaseOutputPin(const wchar_t* pObjectName, CBaseFilter* pFilter, CCritSec* pLock, HRESULT* phr,
                   const wchar_t* pName);
    ~CBaseOutputPin() override;

    // Sets the buffer count and size the pin needs on pAlloc (SetProperties) and checks the answer.
    virtual HRESULT DecideBufferSize(IMemAllocator* pAlloc, ALLOCATOR_PROPERTIES* pProps) = 0;
    virtual HRESULT DecideAllocator(IMemInputPin* pPin, IMemAllocator** ppAlloc);
    virtual HRESULT InitAllocator(IMemAllocator** ppAlloc);

    virtual HRESULT GetDeliveryBuffer(IMediaSample** ppSample, REFERENCE_TIME* pStartTime,
                                      REFERENCE_TIME* pEndTime, DWORD dwFlags);
    virtual HRESULT Deliver(IMediaSample* pSample);
    virtual HRESULT DeliverEndOfStream();
    virtual HRESULT DeliverBeginFlush();
    virtual HRESULT DeliverEndFlush();
    virtual HRESULT DeliverNewSegment(REFERENCE_TIME tStart, REFERENCE_TIME tStop, double dRate);

    HRESULT CheckConnect(IPin* pPin) override;
    HRESULT CompleteConnect(IPin* pReceivePin) override;
    HRESULT BreakConnect() override;
    HRESULT Active() override;
    HRESULT Inactive() override;

    // IPin: an output pin receives no stream calls.
    STDMETHODIMP EndOfStream() override;
    STDMETHODIMP BeginFlush() override;
    STDMETHODIMP EndFlush() override;

    IMemAllocator* Allocator() const { return m_pAllocator.Get(); }

protected:
    Microsoft::WRL::ComPtr<IMemAllocator> m_pAllocator;
    Microsoft::WRL::ComPtr<IMemInputPin> m_pInputPin;
};
