// CClassFactory: the IClassFactory that DllGetClassObject hands out for one template entry.
// A factory that exists keeps the module loaded, as any object of the module does, and so do
// LockServer's locks: both count towards DllCanUnloadNow. Threads: any (interlocked counts).
#pragma once
#include <windows.h>
#include <unknwn.h>

#include "dshow/CFactoryTemplate.h"

class CClassFactory : public IClassFactory {
public:
    explicit CClassFactory(const CFactoryTemplate* pTemplate);
    virtual ~CClassFactory();
    CClassFactory(const CClassFactory&) = delete;
    CClassFactory& operator=(const CClassFactory&) = delete;

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;

    STDMETHODIMP CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** pv) override;
    STDMETHODIMP LockServer(BOOL fLock) override;

    // LockServer(TRUE) calls not yet undone.
    static bool IsLocked();
    // Factories of this module that exist now.
    static LONG FactoriesActive();

private:
    LONG m_cRef = 0;
    const CFactoryTemplate* m_pTemplate;
};
