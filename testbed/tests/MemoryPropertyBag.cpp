#include "MemoryPropertyBag.h"

namespace testbed_test {

Microsoft::WRL::ComPtr<IPropertyBag> MemoryPropertyBag::Make(const std::map<std::wstring, std::wstring>& values) {
    Microsoft::WRL::ComPtr<IPropertyBag> bag;
    bag.Attach(new MemoryPropertyBag(values));
    return bag;
}

STDMETHODIMP MemoryPropertyBag::QueryInterface(REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IPropertyBag) {
        *ppv = static_cast<IPropertyBag*>(this);
        AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) MemoryPropertyBag::AddRef() {
    return static_cast<ULONG>(::InterlockedIncrement(&m_ref));
}

STDMETHODIMP_(ULONG) MemoryPropertyBag::Release() {
    const LONG ref = ::InterlockedDecrement(&m_ref);
    if (ref == 0) delete this;
    return static_cast<ULONG>(ref);
}

STDMETHODIMP MemoryPropertyBag::Read(LPCOLESTR pszPropName, VARIANT* pVar, IErrorLog*) {
    if (!pszPropName || !pVar) return E_POINTER;
    auto it = m_values.find(pszPropName);
    if (it == m_values.end()) return E_INVALIDARG;
    BSTR text = ::SysAllocString(it->second.c_str());
    if (!text) return E_OUTOFMEMORY;
    pVar->vt = VT_BSTR;
    pVar->bstrVal = text;
    return S_OK;
}

STDMETHODIMP MemoryPropertyBag::Write(LPCOLESTR, VARIANT*) {
    return E_NOTIMPL;
}

}  // namespace testbed_test
