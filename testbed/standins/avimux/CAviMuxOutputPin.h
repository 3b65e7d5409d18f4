// CAviMuxOutputPin: the AVI Mux's output "AVI Out" (MEDIATYPE_Stream, MEDIASUBTYPE_Avi). It
// connects only to a pin that offers IStream, which the mux writes the file through; a pin
// without one is refused (VFW_E_NO_TRANSPORT) instead of failing later.
// Threads: connection calls from the graph's thread under the filter lock.
#pragma once
#include <objidl.h>
#include <wrl/client.h>

#include "dshow/CBaseOutputPin.h"

namespace standins {

class CAviMux;

class CAviMuxOutputPin : public CBaseOutputPin {
public:
    CAviMuxOutputPin(CAviMux* pMux, CCritSec* pLock, HRESULT* phr);

    HRESULT CheckConnect(IPin* pPin) override;
    HRESULT BreakConnect() override;
    HRESULT CheckMediaType(const CMediaType* pmt) override;
    HRESULT GetMediaType(int iPosition, CMediaType* pMediaType) override;
    HRESULT DecideBufferSize(IMemAllocator* pAlloc, ALLOCATOR_PROPERTIES* pProps) override;

    // The downstream pin's stream, or NULL while unconnected.
    IStream* Stream() const { return m_pStream.Get(); }

private:
    Microsoft::WRL::ComPtr<IStream> m_pStream;
};

}  // namespace standins
