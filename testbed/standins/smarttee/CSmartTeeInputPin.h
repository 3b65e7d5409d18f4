// CSmartTeeInputPin: the Smart Tee's input. Takes any media type (the application sends video
// and audio through Smart Tees) that the connected outputs still carry, and hands every
// accepted sample and stream call to the filter.
// Threads: connection calls from the graph's thread under the filter lock; Receive and the
// stream calls from the upstream streaming thread.
#pragma once
#include "dshow/CBaseInputPin.h"

namespace standins {

class CSmartTee;

class CSmartTeeInputPin : public CBaseInputPin {
public:
    CSmartTeeInputPin(CSmartTee* pTee, CCritSec* pLock, HRESULT* phr);

    HRESULT CheckMediaType(const CMediaType* pmt) override;

    STDMETHODIMP Receive(IMediaSample* pSample) override;
    STDMETHODIMP EndOfStream() override;
    STDMETHODIMP BeginFlush() override;
    STDMETHODIMP EndFlush() override;
    STDMETHODIMP NewSegment(REFERENCE_TIME tStart, REFERENCE_TIME tStop, double dRate) override;

    // The allocator's properties; false while the upstream pin has not chosen one.
    bool AllocatorProperties(ALLOCATOR_PROPERTIES* pProps);

private:
    CSmartTee* m_pTee;
};

}  // namespace standins
