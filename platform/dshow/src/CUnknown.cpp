#include "dshow/CUnknown.h"

namespace {
LONG g_cActiveObjects = 0;
}

CUnknown::CUnknown(const wchar_t* pName, IUnknown* pUnkOuter)
    : m_pName(pName),
      // INonDelegatingUnknown has IUnknown's layout: the usual way to make it our own owner.
      m_pUnknown(pUnkOuter ? pUnkOuter : reinterpret_cast<IUnknown*>(static_cast<INonDelegatingUnknown*>(this))) {
    ::InterlockedIncrement(&g_cActiveObjects);
}

CUnknown::~CUnknown() {
    ::InterlockedDecrement(&g_cActiveObjects);
}

LONG CUnknown::ObjectsActive() {
    return ::InterlockedCompareExchange(&g_cActiveObjects, 0, 0);
}

HRESULT STDMETHODCALLTYPE CUnknown::NonDelegatingQueryInterface(REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    if (riid == IID_IUnknown)
        return GetInterface(reinterpret_cast<IUnknown*>(static_cast<INonDelegatingUnknown*>(this)), ppv);
    *ppv = nullptr;
    return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE CUnknown::NonDelegatingAddRef() {
    return static_cast<ULONG>(::InterlockedIncrement(&m_cRef));
}

ULONG STDMETHODCALLTYPE CUnknown::NonDelegatingRelease() {
    LONG cRef = ::InterlockedDecrement(&m_cRef);
    if (cRef == 0) {
        // Guard against a re-entrant release from the destructor (an aggregated object
        // releasing an interface it holds on us).
        m_cRef = 1;
        delete this;
        return 0;
    }
    return static_cast<ULONG>(cRef);
}

HRESULT GetInterface(IUnknown* pUnk, void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = pUnk;
    pUnk->AddRef();
    return S_OK;
}
