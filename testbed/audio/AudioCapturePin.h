// AudioCapturePin: the microphone's capture pin: PCM, 44100 Hz, 16 bits, mono, in buffers of
// 100 ms stamped in stream time, each delivered once its 100 ms have been "recorded". It tells
// its category through IKsPropertySet.
// Threads: connection calls under the filter lock; buffers on the pin's worker thread.
#pragma once

#include <windows.h>
#include <dshow.h>
#include <mmreg.h>

#include <dshow/CSourceStream.h>

#include "FrameSchedule.h"
#include "ToneGenerator.h"

namespace testbed {

class AudioSourceFilter;

class AudioCapturePin : public CSourceStream, public IKsPropertySet {
public:
    static constexpr wchar_t kName[] = L"Capture";
    static constexpr DWORD kSampleRate = 44100;
    static constexpr WORD kChannels = 1;
    static constexpr WORD kBitsPerSample = 16;
    static constexpr DWORD kFramesPerBuffer = kSampleRate / 10;
    static constexpr double kToneFrequency = 440.0;

    AudioCapturePin(AudioSourceFilter* filter, HRESULT* phr);

    DECLARE_IUNKNOWN
    HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    // IKsPropertySet: the pin category
    STDMETHODIMP Set(REFGUID guidPropSet, DWORD dwPropID, LPVOID pInstanceData, DWORD cbInstanceData,
                     LPVOID pPropData, DWORD cbPropData) override;
    STDMETHODIMP Get(REFGUID guidPropSet, DWORD dwPropID, LPVOID pInstanceData, DWORD cbInstanceData,
                     LPVOID pPropData, DWORD cbPropData, DWORD* pcbReturned) override;
    STDMETHODIMP QuerySupported(REFGUID guidPropSet, DWORD dwPropID, DWORD* pTypeSupport) override;

    HRESULT GetMediaType(CMediaType* pMediaType) override;
    HRESULT DecideBufferSize(IMemAllocator* pAlloc, ALLOCATOR_PROPERTIES* pProps) override;

    static WAVEFORMATEX Format();

protected:
    HRESULT OnThreadCreate() override;
    HRESULT FillBuffer(IMediaSample* pSample) override;

private:
    AudioSourceFilter* m_source;
    // Worker thread only.
    FrameSchedule m_schedule{1};
    ToneGenerator m_tone{kSampleRate, kChannels, kToneFrequency, 0.5};
    bool m_discontinuity = true;
};

}  // namespace testbed
