// Variant: a VARIANT that clears itself (frees a BSTR, releases an interface) when it goes.
#pragma once
#include <windows.h>
#include <oleauto.h>

namespace win {

class Variant {
public:
    Variant() { ::VariantInit(&m_v); }
    ~Variant() { ::VariantClear(&m_v); }
    Variant(const Variant&) = delete;
    Variant& operator=(const Variant&) = delete;

    // A VT_BSTR copy of text; check IsBstr() for an allocation failure.
    explicit Variant(const wchar_t* text) {
        ::VariantInit(&m_v);
        m_v.bstrVal = ::SysAllocString(text);
        if (m_v.bstrVal) m_v.vt = VT_BSTR;
    }

    VARIANT* Get() { return &m_v; }
    const VARIANT* Get() const { return &m_v; }
    // Cleared, for an out-parameter; vt may be preset afterwards (IPropertyBag::Read).
    VARIANT* Receive() {
        ::VariantClear(&m_v);
        return &m_v;
    }
    bool IsBstr() const { return m_v.vt == VT_BSTR && m_v.bstrVal != nullptr; }
    const wchar_t* Bstr() const { return IsBstr() ? m_v.bstrVal : L""; }

private:
    VARIANT m_v;
};

}  // namespace win
