// A test source, the down-scaler filter and a recording sink in one Wine filter graph.
#pragma once
#include <windows.h>

#include <win/ComInit.h>

#include "CDownScalerFilter.h"
#include "CTestSink.h"
#include "CTestSource.h"
#include "GraphHelpers.h"

namespace pexatest {

class FilterRig {
public:
    explicit FilterRig(const CMediaType& sourceType);

    HRESULT ConnectSourceToFilter() { return graph.Connect(source.Get(), filter.Get()); }
    HRESULT ConnectFilterToSink() { return graph.Connect(filter.Get(), sink.Get()); }
    HRESULT ConnectAll();
    // Runs the graph until the source's `frames` frames reached the sink's end of stream.
    bool RunFrames(int frames);

    win::ComInit com;
    CDownScalerFilter* pFilter = nullptr;
    ComPtr<IBaseFilter> filter;
    dshowtest::CTestSource* pSource = nullptr;
    ComPtr<IBaseFilter> source;
    dshowtest::CTestSink* pSink = nullptr;
    ComPtr<IBaseFilter> sink;
    TestGraph graph;  // last: emptied before the filters go
};

}  // namespace pexatest
