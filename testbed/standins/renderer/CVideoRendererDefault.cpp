#include "CVideoRendererDefault.h"

#include <dshow.h>

#include <new>

namespace standins {

CUnknown* CVideoRendererDefault::CreateInstance(IUnknown* pUnkOuter, HRESULT* phr) {
    HRESULT hr = S_OK;
    CVideoRendererDefault* pRenderer = new (std::nothrow) CVideoRendererDefault(pUnkOuter, &hr);
    if (!pRenderer) hr = E_OUTOFMEMORY;
    if (FAILED(hr)) {
        delete pRenderer;
        if (phr) *phr = hr;
        return nullptr;
    }
    return pRenderer;
}

CVideoRendererDefault::CVideoRendererDefault(IUnknown* pUnkOuter, HRESULT* phr)
    : CUnknown(L"Video Renderer Default", pUnkOuter) {
    *phr = ::CoCreateInstance(CLSID_VideoRenderer, GetOwner(), CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&m_pInner));
}

HRESULT STDMETHODCALLTYPE CVideoRendererDefault::NonDelegatingQueryInterface(REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    if (riid == IID_IUnknown) return CUnknown::NonDelegatingQueryInterface(riid, ppv);
    return m_pInner->QueryInterface(riid, ppv);
}

}  // namespace standins
