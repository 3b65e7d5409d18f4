// The module-level routines of a filter DLL: entry, class objects and unloading.
#include <new>

#include "dshow/CClassFactory.h"
#include "dshow/CFactoryTemplate.h"
#include "dshow/CUnknown.h"

BOOL WINAPI DllEntryPoint(HINSTANCE hInstance, DWORD dwReason, LPVOID) {
    switch (dwReason) {
    case DLL_PROCESS_ATTACH:
        ::DisableThreadLibraryCalls(hInstance);
        g_hInst = hInstance;
        for (int i = 0; i < g_cTemplates; ++i)
            if (g_Templates[i].m_lpfnInit) g_Templates[i].m_lpfnInit(TRUE, g_Templates[i].m_ClsID);
        break;
    case DLL_PROCESS_DETACH:
        for (int i = 0; i < g_cTemplates; ++i)
            if (g_Templates[i].m_lpfnInit) g_Templates[i].m_lpfnInit(FALSE, g_Templates[i].m_ClsID);
        break;
    default:
        break;
    }
    return TRUE;
}

STDAPI DllGetClassObject(REFCLSID rClsID, REFIID riid, void** pv) {
    if (!pv) return E_POINTER;
    *pv = nullptr;
    if (riid != IID_IUnknown && riid != IID_IClassFactory) return E_NOINTERFACE;
    for (int i = 0; i < g_cTemplates; ++i) {
        if (!g_Templates[i].IsClassID(rClsID)) continue;
        CClassFactory* pFactory = new (std::nothrow) CClassFactory(&g_Templates[i]);
        if (!pFactory) return E_OUTOFMEMORY;
        pFactory->AddRef();
        *pv = static_cast<IClassFactory*>(pFactory);
        return S_OK;
    }
    return CLASS_E_CLASSNOTAVAILABLE;
}

// A host that still holds a class object may create through it at any time: the module stays.
STDAPI DllCanUnloadNow() {
    return (CUnknown::ObjectsActive() == 0 && CClassFactory::FactoriesActive() == 0 && !CClassFactory::IsLocked())
               ? S_OK
               : S_FALSE;
}
