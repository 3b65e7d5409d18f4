// MemoryPropertyBag: an IPropertyBag over a few strings, standing in for a device moniker's
// bag when a test loads a camera itself. Make it with Make(); one thread.
#pragma once

#include <windows.h>
#include <ocidl.h>
#include <wrl/client.h>

#include <map>
#include <string>

namespace testbed_test {

class MemoryPropertyBag : public IPropertyBag {
public:
    static Microsoft::WRL::ComPtr<IPropertyBag> Make(const std::map<std::wstring, std::wstring>& values);

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;
    // A missing name answers E_INVALIDARG, as a device's bag does.
    STDMETHODIMP Read(LPCOLESTR pszPropName, VARIANT* pVar, IErrorLog* pErrorLog) override;
    STDMETHODIMP Write(LPCOLESTR pszPropName, VARIANT* pVar) override;

private:
    explicit MemoryPropertyBag(std::map<std::wstring, std::wstring> values) : m_values(std::move(values)) {}
    virtual ~MemoryPropertyBag() = default;

    LONG m_ref = 1;
    std::map<std::wstring, std::wstring> m_values;
};

}  // namespace testbed_test
