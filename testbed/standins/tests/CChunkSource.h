// CChunkSource: a push source for test graphs with one output pin ("Capture") of any media
// type: it delivers Count chunks in buffers of ChunkBytes, chunk n filled by the fill function
// (which gives its length) or with ChunkBytes(stream, n), stamped [n, n + 1) x ChunkTime, then
// ends the stream. Its pin
// can tell a pin category (IKsPropertySet), as a capture device's does, and optionally pace
// the chunks in real time.
// Threads: configure before the graph runs; the pin's worker delivers.
#pragma once
#include <windows.h>
#include <dshow.h>
#include <wrl/client.h>

#include <functional>

#include "dshow/CMediaType.h"
#include "dshow/CSource.h"

namespace standinstest {

class CChunkSource : public CSource {
public:
    typedef std::function<LONG(int n, BYTE* p, LONG capacity)> Fill;

    static Microsoft::WRL::ComPtr<IBaseFilter> Create(const CMediaType& mt, LONG chunkBytes, REFERENCE_TIME chunkTime,
                                                      CChunkSource** ppSource);

    void SetCount(int count) { m_count = count; }
    void SetFill(Fill fill) { m_fill = std::move(fill); }
    void SetCategory(const GUID& category) { m_category = category; }
    void SetStreamNumber(unsigned stream) { m_stream = stream; }
    void SetRealTime(bool realTime) { m_realTime = realTime; }
    IPin* OutputPin();

private:
    class Stream;
    explicit CChunkSource(HRESULT* phr);

    CMediaType m_mt;
    LONG m_chunkBytes = 0;
    REFERENCE_TIME m_chunkTime = 0;
    int m_count = 1;
    Fill m_fill;
    GUID m_category = GUID_NULL;
    unsigned m_stream = 0;
    bool m_realTime = false;
};

}  // namespace standinstest
