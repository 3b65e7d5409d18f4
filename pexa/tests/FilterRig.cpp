#include "FilterRig.h"

namespace pexatest {

FilterRig::FilterRig(const CMediaType& sourceType) : com(COINIT_APARTMENTTHREADED) {
    filter = NewDownScaler(&pFilter);
    source = dshowtest::CTestSource::Create(sourceType, &pSource);
    sink = dshowtest::CTestSink::Create(&pSink);
    graph.Add(source.Get(), L"Source");
    graph.Add(filter.Get(), L"Down Scaler");
    graph.Add(sink.Get(), L"Sink");
}

HRESULT FilterRig::ConnectAll() {
    HRESULT hr = ConnectSourceToFilter();
    if (FAILED(hr)) return hr;
    return ConnectFilterToSink();
}

bool FilterRig::RunFrames(int frames) {
    pSource->SetFrameCount(frames);
    if (FAILED(graph.Run())) return false;
    const bool ended = pSink->WaitForEndOfStream(30000);
    graph.Stop();
    return ended;
}

}  // namespace pexatest
