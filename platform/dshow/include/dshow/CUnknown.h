// CUnknown: the COM object base of the layer, with a non-delegating IUnknown so that an
// object can be aggregated. The object's public IUnknown methods (DECLARE_IUNKNOWN) go to
// its owner: the aggregating outer object, or its own non-delegating IUnknown.
//
// Every CUnknown counts itself in a module-wide total that DllCanUnloadNow reads.
// Threads: AddRef and Release may come from any thread (interlocked counts).
#pragma once
#include <windows.h>
#include <unknwn.h>

struct INonDelegatingUnknown {
    virtual HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID riid, void** ppv) = 0;
    virtual ULONG STDMETHODCALLTYPE NonDelegatingAddRef() = 0;
    virtual ULONG STDMETHODCALLTYPE NonDelegatingRelease() = 0;
};

class CUnknown : public INonDelegatingUnknown {
public:
    // pName is a debugging name (not copied); pUnkOuter is the aggregating object or NULL.
    CUnknown(const wchar_t* pName, IUnknown* pUnkOuter);
    virtual ~CUnknown();
    CUnknown(const CUnknown&) = delete;
    CUnknown& operator=(const CUnknown&) = delete;

    HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID riid, void** ppv) override;
    ULONG STDMETHODCALLTYPE NonDelegatingAddRef() override;
    ULONG STDMETHODCALLTYPE NonDelegatingRelease() override;

    IUnknown* GetOwner() const { return m_pUnknown; }
    const wchar_t* Name() const { return m_pName; }

    // Objects of this module that exist now (DllCanUnloadNow).
    static LONG ObjectsActive();

protected:
    LONG m_cRef = 0;  // only through Interlocked* calls

private:
    const wchar_t* m_pName;
    IUnknown* m_pUnknown;  // the owner; never add-ref'd (it owns us)
};

// Hands out pUnk as the interface asked for, with one reference added.
HRESULT GetInterface(IUnknown* pUnk, void** ppv);

// The public IUnknown of a class derived from CUnknown and from COM interfaces.
#define DECLARE_IUNKNOWN                                                                       \
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {                           \
        return GetOwner()->QueryInterface(riid, ppv);                                          \
    }                                                                                          \
    STDMETHODIMP_(ULONG) AddRef() override { return GetOwner()->AddRef(); }                    \
    STDMETHODIMP_(ULONG) Release() override { return GetOwner()->Release(); }
