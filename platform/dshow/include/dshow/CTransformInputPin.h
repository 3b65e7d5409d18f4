// CTransformInputPin: the input pin of a CTransformFilter. Type checks and connection steps go
// to the filter; Receive holds the filter's receive lock while the base pin records the
// sample's properties and the filter handles it.
// Threads: connection calls from the graph's thread; Receive, EndOfStream and the flushes
// from the upstream streaming thread.
#pragma once
#include "dshow/CBaseInputPin.h"

class CTransformFilter;

class CTransformInputPin : public CBaseInputPin {
public:
    CTransformInputPin(const wchar_t* pObjectName, CTransformFilter* pTransformFilter, HRESULT* phr,
                       const wchar_t* pName);

    HRESULT CheckConnect(IPin* pPin) override;
    HRESULT BreakConnect() override;
    HRESULT CompleteConnect(IPin* pReceivePin) override;
    HRESULT CheckMediaType(const CMediaType* mtIn) override;
    HRESULT SetMediaType(const CMediaType* mt) override;

    STDMETHODIMP Receive(IMediaSample* pSample) override;
    STDMETHODIMP EndOfStream() override;
    STDMETHODIMP BeginFlush() override;
    STDMETHODIMP EndFlush() override;
    STDMETHODIMP NewSegment(REFERENCE_TIME tStart, REFERENCE_TIME tStop, double dRate) override;

protected:
    CTransformFilter* m_pTransformFilter;
};
