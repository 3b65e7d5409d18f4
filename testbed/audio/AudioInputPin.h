// AudioInputPin: one mixer line of the microphone ("Microphone", "Line In"). Capture devices
// show their inputs as input pins; nothing ever connects to them, and they refuse every type.
// Threads: the graph's thread, under the filter lock.
#pragma once

#include <windows.h>
#include <dshow.h>

#include <dshow/CBasePin.h>

namespace testbed {

class AudioInputPin : public CBasePin {
public:
    AudioInputPin(CBaseFilter* filter, CCritSec* lock, HRESULT* phr, const wchar_t* name);

    HRESULT CheckMediaType(const CMediaType* pmt) override;
    HRESULT GetMediaType(int iPosition, CMediaType* pMediaType) override;
    STDMETHODIMP BeginFlush() override;
    STDMETHODIMP EndFlush() override;
};

}  // namespace testbed
