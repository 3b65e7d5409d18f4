// CTransformOutputPin: the output pin of a CTransformFilter. Connects only after the input pin;
// its types, type checks and buffer sizes are the filter's.
// Threads: connection calls from the graph's thread; delivery from the streaming thread.
#pragma once
#include "dshow/CBaseOutputPin.h"

class CTransformFilter;

class CTransformOutputPin : public CBaseOutputPin {
public:
    CTransformOutputPin(const wchar_t* pObjectName, CTransformFilter* pTransformFilter, HRESULT* phr,
                        const wchar_t* pName);

    HRESULT CheckConnect(IPin* pPin) override;
    HRESULT BreakConnect() override;
    HRESULT CompleteConnect(IPin* pReceivePin) override;
    HRESULT CheckMediaType(const CMediaType* mtOut) override;
    HRESULT SetMediaType(const CMediaType* pmt) override;
    HRESULT GetMediaType(int iPosition, CMediaType* pMediaType) override;
    HRESULT DecideBufferSize(IMemAllocator* pAlloc, ALLOCATOR_PROPERTIES* pProp) override;

protected:
    CTransformFilter* m_pTransformFilter;
};
