// CTestSink: a sink filter for test graphs with one input pin ("In") that accepts any video
// type with a video-info format (or only the subtypes it is told) and records what arrives:
// every sample's properties and data, the end of the stream, and the allocator it was given.
//
// Threads: configure before connecting; Receive and EndOfStream come on the upstream
// streaming thread; the Wait and read methods may be called from any thread.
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

namespace dshowtest {

extern const CLSID CLSID_TestSink;

struct ReceivedSample {
    IMediaSample* pIdentity;  // for comparison only; not held
    DWORD dwStreamId;
    DWORD dwSampleFlags;
    HRESULT hrTime;
    REFERENCE_TIME tStart;
    REFERENCE_TIME tStop;
    bool bMediaTime;
    LONGLONG llMediaStart;
    LONGLONG llMediaStop;
    LONG lActual;
    LONG lSize;
    std::string data;  // the first lActual bytes (up to the keep limit)
};

class CTestSink : public CBaseFilter {
public:
    static Microsoft::WRL::ComPtr<IBaseFilter> Create(CTestSink** ppSink);

    int GetPinCount() override { return 1; }
    CBasePin* GetPin(int n) override;

    // Only these subtypes are accepted (none given: any video type).
    void AcceptOnly(std::vector<GUID> subtypes) { m_accept = std::move(subtypes); }
    // What Receive answers after recording (S_OK by default).
    void SetReceiveResult(HRESULT hr) { m_receiveResult = hr; }
    void SetKeepBytes(size_t n) { m_keepBytes = n; }

    std::vector<ReceivedSample> Samples();
    bool WaitForEndOfStream(DWORD ms);
    bool WaitForSamples(size_t count, DWORD ms);
    ALLOCATOR_PROPERTIES AllocatorProperties();
    IPin* InputPin();

private:
    class Pin;
    CTestSink();
    ~CTestSink() override;

    CCritSec m_lock;
    CCritSec m_dataLock;
    std::unique_ptr<Pin> m_pPin;
    std::vector<GUID> m_accept;
    HRESULT m_receiveResult = S_OK;
    size_t m_keepBytes = static_cast<size_t>(-1);
    std::vector<ReceivedSample> m_samples;
    ALLOCATOR_PROPERTIES m_allocProps = {};
    win::UniqueHandle m_hEndOfStream;
    win::UniqueHandle m_hSampleArrived;
    bool m_bWaiting = false;  // under m_dataLock: someone waits for samples (spares the event call)
};

}  // namespace dshowtest
