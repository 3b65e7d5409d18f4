// CDownScalerInputPin: the down scaler's input pin; a CTransformInputPin whose GetAllocator
// refuses while unconnected. Threads: as CTransformInputPin.
#pragma once
#include "dshow/CTransformInputPin.h"

class CDownScalerInputPin : public CTransformInputPin {
public:
    CDownScalerInputPin(const wchar_t* pObjectName, CTransformFilter* pFilter, HRESULT* phr, const wchar_t* pName);

    STDMETHODIMP GetAllocator(IMemAllocator** ppAllocator) override;
    STDMETHODIMP NotifyAllocator(IMemAllocator* pAllocator, BOOL bReadOnly) override;
};
