// Helpers of the filter's tests: a Wine filter graph holding test filters and the filter.
#pragma once
#include <windows.h>
#include <dshow.h>
#include <wrl/client.h>

#include "CDownScalerFilter.h"
#include "GraphUtil.h"

namespace pexatest {

using Microsoft::WRL::ComPtr;

// A new down-scaler filter object (through its creation function, as the class factory does).
ComPtr<IBaseFilter> NewDownScaler(CDownScalerFilter** ppFilter);

// Wine's filter graph manager with the filters the test adds; stopped and emptied at the end.
class TestGraph {
public:
    TestGraph();
    ~TestGraph();
    TestGraph(const TestGraph&) = delete;
    TestGraph& operator=(const TestGraph&) = delete;

    HRESULT Add(IBaseFilter* pFilter, const wchar_t* pName);
    // The first output pin of `from` to the first input pin of `to`, with no type given.
    HRESULT Connect(IBaseFilter* from, IBaseFilter* to);
    HRESULT ConnectPins(IPin* out, IPin* in);
    HRESULT Run();
    HRESULT Stop();
    IGraphBuilder* Graph() const { return m_graph.Get(); }

private:
    ComPtr<IGraphBuilder> m_graph;
    ComPtr<IMediaControl> m_control;
};

}  // namespace pexatest
