// CTestSource: a push source for test graphs: one output pin ("Out") offering one video type
// (or a list of them, the first being the type it was created with) and pushing frames from
// its worker thread (CSourceStream). Types it is told to refuse are still listed but refused
// by its type check (as a camera lists a format it cannot deliver at the moment). Each frame is filled with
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
    // Types listed after the one of Create.
    void AddOfferedType(const CMediaType& mt) { m_more.push_back(mt); }
    // Listed, but refused by CheckMediaType and QueryAccept.
    void RefuseType(const CMediaType& mt) { m_refused.push_back(mt); }

    // Deliver's answer for every delivered frame, in order.
    std::vector<HRESULT> DeliverResults();
    int FramesDelivered();
    IPin* OutputPin();
    const CMediaType& OutputPinType() const { return m_mt; }

private:
    class Stream;
    explicit CTestSource(HRESULT* phr);

    CMediaType m_mt;
    std::vector<CMediaType> m_more;
    std::vector<CMediaType> m_refused;
    int m_frames = 1;
    LONG m_buffers = 2;
    FrameHook m_hook;
    FrameFill m_fill;
    CCritSec m_resultsLock;
    std::vector<HRESULT> m_results;
};

}  // namespace dshowtest
