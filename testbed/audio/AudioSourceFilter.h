// AudioSourceFilter: the simulated microphone, an audio capture device as the system's audio
// input category shows it: one capture pin that records a tone (16-bit PCM) while the graph
// runs, and the input pins of its mixer lines ("Microphone", "Line In"), which a program may
// list but never connect.
//
// Threads: any thread may call; filter state under the filter lock (CSource's); the capture
// pin streams on its own worker thread, which waits on the LiveClock and never takes the
// filter lock.
#pragma once

#include <windows.h>
#include <dshow.h>

#include <dshow/CSource.h>

#include <memory>
#include <vector>

#include "LiveClock.h"

namespace testbed {

class AudioInputPin;

class AudioSourceFilter : public CSource {
public:
    static CUnknown* CreateInstance(IUnknown* pUnkOuter, HRESULT* phr);

    AudioSourceFilter(IUnknown* pUnkOuter, HRESULT* phr);
    ~AudioSourceFilter() override;

    // The capture pin first, then the input pins.
    int GetPinCount() override;
    CBasePin* GetPin(int n) override;

    STDMETHODIMP GetState(DWORD dwMilliSecsTimeout, FILTER_STATE* State) override;
    STDMETHODIMP Run(REFERENCE_TIME tStart) override;
    STDMETHODIMP Pause() override;
    STDMETHODIMP Stop() override;

    LiveClock& Clock() { return m_clock; }

private:
    LiveClock m_clock;
    std::vector<std::unique_ptr<AudioInputPin>> m_inputs;
};

}  // namespace testbed
