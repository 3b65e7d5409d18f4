#include "GraphHelpers.h"

namespace pexatest {

ComPtr<IBaseFilter> NewDownScaler(CDownScalerFilter** ppFilter) {
    HRESULT hr = S_OK;
    CUnknown* pObj = CDownScalerFilter::CreateInstance(nullptr, &hr);
    ComPtr<IBaseFilter> filter;
    if (!pObj || FAILED(hr)) return filter;
    pObj->NonDelegatingQueryInterface(IID_PPV_ARGS(&filter));
    if (ppFilter) *ppFilter = static_cast<CDownScalerFilter*>(pObj);
    return filter;
}

TestGraph::TestGraph() {
    if (SUCCEEDED(::CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&m_graph))))
        m_graph.As(&m_control);
}

TestGraph::~TestGraph() {
    dshowtest::EmptyGraph(m_graph.Get());
}

HRESULT TestGraph::Add(IBaseFilter* pFilter, const wchar_t* pName) {
    if (!m_graph) return E_FAIL;
    return m_graph->AddFilter(pFilter, pName);
}

HRESULT TestGraph::Connect(IBaseFilter* from, IBaseFilter* to) {
    ComPtr<IPin> out = dshowtest::FindPin(from, PINDIR_OUTPUT);
    ComPtr<IPin> in = dshowtest::FindPin(to, PINDIR_INPUT);
    if (!out || !in) return E_FAIL;
    return ConnectPins(out.Get(), in.Get());
}

HRESULT TestGraph::ConnectPins(IPin* out, IPin* in) {
    return m_graph->ConnectDirect(out, in, nullptr);
}

HRESULT TestGraph::Run() {
    return m_control ? m_control->Run() : E_FAIL;
}

HRESULT TestGraph::Stop() {
    return m_control ? m_control->Stop() : E_FAIL;
}

}  // namespace pexatest
