#include "dshow/CClassFactory.h"

#include "dshow/CUnknown.h"

namespace {
LONG g_cServerLocks = 0;
LONG g_cFactories = 0;
}

CClassFactory::CClassFactory(const CFactoryTemplate* pTemplate) : m_pTemplate(pTemplate) {
    ::InterlockedIncrement(&g_cFactories);
}

CClassFactory::~CClassFactory() {
    ::InterlockedDecrement(&g_cFactories);
}

STDMETHODIMP CClassFactory::QueryInterface(REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IClassFactory) {
        *ppv = static_cast<IClassFactory*>(this);
        AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) CClassFactory::AddRef() {
    return static_cast<ULONG>(::InterlockedIncrement(&m_cRef));
}

STDMETHODIMP_(ULONG) CClassFactory::Release() {
    LONG cRef = ::InterlockedDecrement(&m_cRef);
    if (cRef == 0) delete this;
    return static_cast<ULONG>(cRef);
}

STDMETHODIMP CClassFactory::CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** pv) {
    if (!pv) return E_POINTER;
    *pv = nullptr;
    // An aggregated object hands its owner only its non-delegating IUnknown.
    if (pUnkOuter && riid != IID_IUnknown) return CLASS_E_NOAGGREGATION;

    HRESULT hr = S_OK;
    CUnknown* pObj = m_pTemplate->CreateInstance(pUnkOuter, &hr);
    if (!pObj) return FAILED(hr) ? hr : E_OUTOFMEMORY;
    if (FAILED(hr)) {
        delete pObj;
        return hr;
    }
    // Hold the object while we ask it, so a failed query frees it.
    pObj->NonDelegatingAddRef();
    hr = pObj->NonDelegatingQueryInterface(riid, pv);
    pObj->NonDelegatingRelease();
    return hr;
}

STDMETHODIMP CClassFactory::LockServer(BOOL fLock) {
    if (fLock)
        ::InterlockedIncrement(&g_cServerLocks);
    else
        ::InterlockedDecrement(&g_cServerLocks);
    return S_OK;
}

bool CClassFactory::IsLocked() {
    return ::InterlockedCompareExchange(&g_cServerLocks, 0, 0) > 0;
}

LONG CClassFactory::FactoriesActive() {
    return ::InterlockedCompareExchange(&g_cFactories, 0, 0);
}
