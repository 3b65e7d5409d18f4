// CEnumPins: IEnumPins over a CBaseFilter's pins. Holds a reference on the filter; answers
// VFW_E_ENUM_OUT_OF_SYNC once the filter's pins changed since the enumerator was made or reset.
// Threads: one user at a time, as with every COM enumerator.
#pragma once
#include <windows.h>
#include <dshow.h>

class CBaseFilter;

class CEnumPins : public IEnumPins {
public:
    // pClone: the enumerator to copy the position from, or NULL to start at the first pin.
    CEnumPins(CBaseFilter* pFilter, const CEnumPins* pClone);
    virtual ~CEnumPins();
    CEnumPins(const CEnumPins&) = delete;
    CEnumPins& operator=(const CEnumPins&) = delete;

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;

    STDMETHODIMP Next(ULONG cPins, IPin** ppPins, ULONG* pcFetched) override;
    STDMETHODIMP Skip(ULONG cPins) override;
    STDMETHODIMP Reset() override;
    STDMETHODIMP Clone(IEnumPins** ppEnum) override;

private:
    bool OutOfSync() const;

    LONG m_cRef = 1;
    CBaseFilter* m_pFilter;  // add-ref'd for our lifetime
    int m_position = 0;
    LONG m_version;
};
