#include "GraphUtil.h"

#include <vector>

using Microsoft::WRL::ComPtr;

namespace dshowtest {

ComPtr<IPin> FindPin(IBaseFilter* pFilter, PIN_DIRECTION dir, int index) {
    ComPtr<IEnumPins> pins;
    ComPtr<IPin> pin;
    if (FAILED(pFilter->EnumPins(&pins))) return nullptr;
    while (pins->Next(1, pin.ReleaseAndGetAddressOf(), nullptr) == S_OK) {
        PIN_DIRECTION d;
        if (SUCCEEDED(pin->QueryDirection(&d)) && d == dir && index-- == 0) return pin;
    }
    return nullptr;
}

void EmptyGraph(IGraphBuilder* pGraph) {
    if (!pGraph) return;
    ComPtr<IMediaControl> control;
    if (SUCCEEDED(pGraph->QueryInterface(IID_PPV_ARGS(&control)))) control->Stop();
    std::vector<ComPtr<IBaseFilter>> filters;
    ComPtr<IEnumFilters> e;
    if (SUCCEEDED(pGraph->EnumFilters(&e))) {
        ComPtr<IBaseFilter> f;
        while (e->Next(1, f.ReleaseAndGetAddressOf(), nullptr) == S_OK) filters.push_back(f);
    }
    for (auto& f : filters) pGraph->RemoveFilter(f.Get());
}

}  // namespace dshowtest
