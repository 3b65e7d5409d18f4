#include "StandinTestGraph.h"

#include <vector>

using Microsoft::WRL::ComPtr;

namespace standinstest {

namespace {
std::vector<ComPtr<IBaseFilter>> Filters(IGraphBuilder* pGraph) {
    std::vector<ComPtr<IBaseFilter>> filters;
    ComPtr<IEnumFilters> e;
    if (SUCCEEDED(pGraph->EnumFilters(&e))) {
        ComPtr<IBaseFilter> f;
        while (e->Next(1, f.ReleaseAndGetAddressOf(), nullptr) == S_OK) filters.push_back(f);
    }
    return filters;
}
}  // namespace

int FilterCount(IGraphBuilder* pGraph) {
    return static_cast<int>(Filters(pGraph).size());
}

}  // namespace standinstest
