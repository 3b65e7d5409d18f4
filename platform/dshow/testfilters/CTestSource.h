// CTestSource: a push source for test graphs: one output pin ("Out") offering one video type
// and pushing frames from its worker thread (CSourceStream). Each frame is filled with
// PatternBytes(frame) unless a fill function is set, stamped with times and media times, then
// handed to an optional hook (which may change the sample or call into other filters) and
// delivered. After FrameCount frames (-1: until stopped) it sends EndOfStream.
//
// Threads: configure before the graph runs; results may be read while it streams.
#pragma once
#include <windows.h>
#include <dshow.h>
#include <wrl/client.h>

#include <functional>
#include <vector>

#include "dshow/CCritSec.h"
#include "dshow/CMediaType.h"
#include "dshow/CSource.h"
#include "dshow/CSourceStream.h"

namespace dshowtest {

// {5E6B3F0A-3C1D-4E5B-9A0E-1D2C3B4A5F60}, never registered.
extern const CLSID CLSID_TestSource;

class CTestSource : public CSource {
public:
    typedef std::function<void(int frame, IMediaSample* pSample)> FrameHook;
    typedef std::function<void(int frame, BYTE* p, LONG size)> FrameFill;

    // A new source with one reference, held by the ComPtr.
    static Microsoft::WRL::ComPtr<IBaseFilter> Create(const CMediaType& mt, CTestSource** ppSource);

    void SetFrameCount(int frames) { m_frames = frames; }
    void SetHook(FrameHook hook) { m_hook = std::move(hook); }
    void SetFill(FrameFill fill) { m_fill = std::move(fill); }
    void SetBufferCount(LONG buffers) { m_buffers = buffers; }

    // Deliver's answer for every delivered frame, in order.
    std::vector<HRESULT> DeliverResults();
    int FramesDelivered();
    IPin* OutputPin();
    const CMediaType& OutputPinType() const { return m_mt; }

private:
    class Stream;
    explicit CTestSource(HRESULT* phr);

    CMediaType m_mt;
    int m_frames = 1;
    LONG m_buffers = 2;
    FrameHook m_hook;
    FrameFill m_fill;
    CCritSec m_resultsLock;
    std::vector<HRESULT> m_results;
};

}  // namespace dshowtest
