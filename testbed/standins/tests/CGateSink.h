// CGateSink: a sink for test graphs whose input pin ("In") takes any type and holds each
// sample in Receive until the gate is opened: a preview renderer that falls behind.
// Threads: Open and Received from any thread; Receive on the upstream streaming thread.
#pragma once
#include <windows.h>
#include <dshow.h>
#include <wrl/client.h>

#include <atomic>
#include <memory>

#include <win/UniqueHandle.h>

#include "dshow/CBaseFilter.h"
#include "dshow/CBaseInputPin.h"
#include "dshow/CCritSec.h"

namespace standinstest {

class CGateSink : public CBaseFilter {
public:
    static Microsoft::WRL::ComPtr<IBaseFilter> Create(CGateSink** ppSink);

    int GetPinCount() override { return 1; }
    CBasePin* GetPin(int n) override;

    void Open() { ::SetEvent(m_hGate.Get()); }
    int Received() const { return m_received; }

private:
    class Pin;
    CGateSink();
    ~CGateSink() override;

    CCritSec m_lock;
    std::unique_ptr<Pin> m_pPin;
    win::UniqueHandle m_hGate;
    std::atomic<int> m_received{0};
};

}  // namespace standinstest
