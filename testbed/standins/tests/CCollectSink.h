// CCollectSink: a sink for test graphs whose input pin ("In") takes any media type (or only
// one major type) and records what arrives: each sample's size, times and data, the end of
// the stream, and the connection type. A renderer (IAMFilterMiscFlags), so its end of stream
// counts towards the graph's completion.
// Threads: configure before connecting; Receive and EndOfStream on the upstream streaming
// thread; the read and wait methods from any thread.
#pragma once
#include <windows.h>
#include <dshow.h>
#include <wrl/client.h>

#include <memory>
#include <string>
#include <vector>

#include <win/UniqueHandle.h>

#include "dshow/CBaseFilter.h"
#include "dshow/CBaseInputPin.h"
#include "dshow/CCritSec.h"
#include "dshow/CMediaType.h"

namespace standinstest {

struct CollectedSample {
    LONG lActual;
    HRESULT hrTime;
    REFERENCE_TIME tStart;
    REFERENCE_TIME tStop;
    std::string data;
};

class CCollectSink : public CBaseFilter, public IAMFilterMiscFlags {
public:
    static Microsoft::WRL::ComPtr<IBaseFilter> Create(CCollectSink** ppSink);

    DECLARE_IUNKNOWN
    HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) GetMiscFlags() override { return AM_FILTER_MISC_FLAGS_IS_RENDERER; }

    int GetPinCount() override { return 1; }
    CBasePin* GetPin(int n) override;
    IPin* InputPin();

    void AcceptOnly(const GUID& majorType) { m_major = majorType; }
    std::vector<CollectedSample> Samples();
    CMediaType ConnectionType();
    bool WaitForEndOfStream(DWORD ms);

private:
    class Pin;
    CCollectSink();
    ~CCollectSink() override;

    CCritSec m_lock;
    CCritSec m_dataLock;
    std::unique_ptr<Pin> m_pPin;
    GUID m_major = GUID_NULL;
    std::vector<CollectedSample> m_samples;
    win::UniqueHandle m_hEndOfStream;
};

}  // namespace standinstest
