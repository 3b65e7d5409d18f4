// CSmartTeeOutputPin: an output of the Smart Tee (the "Capture" pin as it is; the preview pin
// derives from it). Connects only while the input is connected and only with the input's type.
// The samples it delivers are the input's own, so the allocator it agrees with the downstream
// pin (one buffer of the input's size) only satisfies the connection.
// Threads: connection calls from the graph's thread under the filter lock; Deliver from the
// upstream streaming thread.
#pragma once
#include "dshow/CBaseOutputPin.h"

namespace standins {

class CSmartTee;

class CSmartTeeOutputPin : public CBaseOutputPin {
public:
    CSmartTeeOutputPin(const wchar_t* pObjectName, CSmartTee* pTee, CCritSec* pLock, HRESULT* phr,
                       const wchar_t* pName);

    HRESULT CheckConnect(IPin* pPin) override;
    HRESULT CheckMediaType(const CMediaType* pmt) override;
    HRESULT GetMediaType(int iPosition, CMediaType* pMediaType) override;
    HRESULT DecideBufferSize(IMemAllocator* pAlloc, ALLOCATOR_PROPERTIES* pProps) override;

protected:
    CSmartTee* m_pTee;
};

}  // namespace standins
