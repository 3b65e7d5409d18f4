#include "CDownScalerInputPin.h"

#include "TraceLog.h"

CDownScalerInputPin::CDownScalerInputPin(const wchar_t* pObjectName, CTransformFilter* pFilter, HRESULT* phr,
                                         const wchar_t* pName)
    : CTransformInputPin(pObjectName, pFilter, phr, pName) {}

STDMETHODIMP CDownScalerInputPin::GetAllocator(IMemAllocator** ppAllocator) {
    TraceLog("CDownScalerInputPin::GetAllocator[IN]");
    if (!IsConnected()) {
        TraceLog("CDownScalerInputPin::GetAllocator[OUT] VFW_E_NOT_CONNECTED");
        return VFW_E_NOT_CONNECTED;
    }
    const HRESULT hr = CTransformInputPin::GetAllocator(ppAllocator);
    TraceLog("CDownScalerInputPin::GetAllocator[OUT] hr=0x%x", hr);
    return hr;
}

STDMETHODIMP CDownScalerInputPin::NotifyAllocator(IMemAllocator* pAllocator, BOOL bReadOnly) {
    TraceLog("CDownScalerInputPin::NotifyAllocator[IN]");
    const HRESULT hr = CTransformInputPin::NotifyAllocator(pAllocator, bReadOnly);
    TraceLog("CDownScalerInputPin::NotifyAllocator[OUT] hr=0x%x", hr);
    return hr;
}
