// CEnumMediaTypes: IEnumMediaTypes over a CBasePin's GetMediaType list. Holds a reference on
// the pin (and so its filter); answers VFW_E_ENUM_OUT_OF_SYNC once the pin's type list
// changed since the enumerator was made or reset. Types are handed out in task memory.
// Threads: one user at a time.
#pragma once
#include <windows.h>
#include <dshow.h>

class CBasePin;

class CEnumMediaTypes : public IEnumMediaTypes {
public:
    CEnumMediaTypes(CBasePin* pPin, const CEnumMediaTypes* pClone);
    virtual ~CEnumMediaTypes();
    CEnumMediaTypes(const CEnumMediaTypes&) = delete;
    CEnumMediaTypes& operator=(const CEnumMediaTypes&) = delete;

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;

    STDMETHODIMP Next(ULONG cMediaTypes, AM_MEDIA_TYPE** ppMediaTypes, ULONG* pcFetched) override;
    STDMETHODIMP Skip(ULONG cMediaTypes) override;
    STDMETHODIMP Reset() override;
    STDMETHODIMP Clone(IEnumMediaTypes** ppEnum) override;

private:
    bool OutOfSync() const;

    LONG m_cRef = 1;
    CBasePin* m_pPin;  // add-ref'd for our lifetime
    int m_position = 0;
    LONG m_version;
};
