// CSmartTee: the Smart Tee as Windows has it. One input pin ("Input") and two output pins:
// "Capture" (output 0) passes every input sample itself on, and "Preview" (output 1) gets the
// same buffer without a copy and without time stamps, on a thread of its own, and only while
// it keeps up: a sample that arrives while the preview is still busy with the previous one is
// not previewed. So one upstream buffer is enough, and a slow preview never holds up the
// capture stream. Both outputs carry the input's media type.
//
// Threads: the graph's thread connects and changes state (filter lock m_csFilter); the
// upstream streaming thread calls Deliver and the stream calls; the preview pin's worker
// delivers the preview.
#pragma once
#include <windows.h>
#include <dshow.h>

#include <memory>

#include "dshow/CBaseFilter.h"
#include "dshow/CCritSec.h"
#include "dshow/CMediaType.h"

namespace standins {

class CSmartTeeInputPin;
class CSmartTeeOutputPin;
class CSmartTeePreviewPin;

class CSmartTee : public CBaseFilter {
public:
    static CUnknown* CreateInstance(IUnknown* pUnkOuter, HRESULT* phr);
    ~CSmartTee() override;

    int GetPinCount() override { return 3; }
    CBasePin* GetPin(int n) override;

    // The input's connection type, or NULL while the input is not connected.
    const CMediaType* InputType() const;
    // The buffer properties of the input's allocator; false while there is none.
    bool InputAllocatorProperties(ALLOCATOR_PROPERTIES* pProps);
    // True when an output pin is connected with a type other than pmt.
    bool OutputsRefuse(const CMediaType* pmt) const;

    // Upstream streaming thread, for a sample the input pin accepted.
    HRESULT Deliver(IMediaSample* pSample, bool bMedia);
    HRESULT DeliverEndOfStream();
    HRESULT DeliverBeginFlush();
    HRESULT DeliverEndFlush();
    HRESULT DeliverNewSegment(REFERENCE_TIME tStart, REFERENCE_TIME tStop, double dRate);

private:
    CSmartTee(IUnknown* pUnkOuter, HRESULT* phr);

    CCritSec m_csFilter;
    std::unique_ptr<CSmartTeeInputPin> m_pInput;
    std::unique_ptr<CSmartTeeOutputPin> m_pCapture;
    std::unique_ptr<CSmartTeePreviewPin> m_pPreview;
};

}  // namespace standins
