// RecordingSink: a test renderer with one input pin that takes video (YUY2, MJPG) or audio and
// records every sample: time stamps, flags, length, arrival time, the frame number read from a
// YUY2 picture, and the bytes of audio samples. It renders at once, without waiting for the
// clock, so what it records is what the source sent when it sent it.
// Threads: connections on the graph's thread; Receive on the upstream streaming thread; the
// test reads the record from its own thread (a lock of the record's own).
#pragma once

#include <windows.h>
#include <dshow.h>
#include <wrl/client.h>

#include <dshow/CBaseFilter.h>
#include <dshow/CBaseInputPin.h>

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace testbed_test {

struct RecordedSample {
    bool hasTime = false;
    REFERENCE_TIME start = 0;
    REFERENCE_TIME stop = 0;
    bool discontinuity = false;
    long length = 0;
    ULONGLONG arrivalMs = 0;    // GetTickCount64 at Receive
    bool numbered = false;      // a YUY2 frame whose number could be read
    uint32_t frameNumber = 0;
    bool jpeg = false;          // an MJPG frame from start-of-image to end-of-image marker
    std::vector<uint8_t> audio; // audio samples only
};

class RecordingSink : public CBaseFilter {
public:
    // A new sink for this major type; `sink` receives the object behind the interface.
    static Microsoft::WRL::ComPtr<IBaseFilter> Make(REFGUID majorType, RecordingSink** sink);

    int GetPinCount() override { return 1; }
    CBasePin* GetPin(int n) override;

    std::vector<RecordedSample> Samples() const;
    CMediaType ConnectedType() const;
    bool GotEndOfStream() const;
    // True once at least `count` samples arrived; false after `timeoutMs`.
    bool WaitForSamples(size_t count, DWORD timeoutMs) const;
    void Clear();
    // The graph's stream time now; false while the graph does not run.
    bool StreamTimeNow(REFERENCE_TIME* now);

private:
    class InputPin : public CBaseInputPin {
    public:
        InputPin(RecordingSink* sink, HRESULT* phr);
        HRESULT CheckMediaType(const CMediaType* pmt) override;
        STDMETHODIMP Receive(IMediaSample* pSample) override;
        STDMETHODIMP EndOfStream() override;

    private:
        RecordingSink* m_sink;
    };

    RecordingSink(REFGUID majorType, HRESULT* phr);
    void Record(IMediaSample* sample);

    GUID m_majorType;
    CCritSec m_filterLock;
    std::unique_ptr<InputPin> m_pin;

    mutable std::mutex m_recordLock;
    mutable std::condition_variable m_recorded;
    std::vector<RecordedSample> m_samples;
    bool m_endOfStream = false;
};

}  // namespace testbed_test
