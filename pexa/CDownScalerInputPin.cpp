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
    return CTransformInputPin::GetAllocator(ppAllocator);
}

STDMETHODIMP CDownScalerInputPin::NotifyAllocator(IMemAllocator* pAllocator, BOOL bReadOnly) {
    return CTransformInputPin::NotifyAllocator(pAllocator, bReadOnly);
}
