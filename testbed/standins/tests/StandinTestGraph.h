// Small helpers of the stand-ins' graph tests: new stand-in objects without COM registration,
// pins by name, and taking every filter out of a graph at the end.
#pragma once
#include <windows.h>
#include <dshow.h>
#include <wrl/client.h>

#include "GraphUtil.h"
#include "dshow/CUnknown.h"

namespace standinstest {

template <typename I>
Microsoft::WRL::ComPtr<I> NewObject(CUnknown* (*create)(IUnknown*, HRESULT*)) {
    HRESULT hr = S_OK;
    CUnknown* pObject = create(nullptr, &hr);
    Microsoft::WRL::ComPtr<I> result;
    if (pObject) pObject->NonDelegatingQueryInterface(IID_PPV_ARGS(&result));
    return result;
}

inline Microsoft::WRL::ComPtr<IPin> NamedPin(IBaseFilter* pFilter, const wchar_t* name) {
    Microsoft::WRL::ComPtr<IPin> pin;
    if (pFilter) pFilter->FindPin(name, &pin);
    return pin;
}

using dshowtest::EmptyGraph;
int FilterCount(IGraphBuilder* pGraph);

}  // namespace standinstest
