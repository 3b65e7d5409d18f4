// ComInit: a COM-initialisation scope. Uninitialises only when its own CoInitializeEx
// succeeded (S_OK or S_FALSE); a thread already in another apartment keeps it.
#pragma once
#include <objbase.h>

namespace win {

class ComInit {
public:
    explicit ComInit(DWORD dwCoInit = COINIT_APARTMENTTHREADED) : m_hr(::CoInitializeEx(nullptr, dwCoInit)) {}
    ~ComInit() {
        if (SUCCEEDED(m_hr)) ::CoUninitialize();
    }
    ComInit(const ComInit&) = delete;
    ComInit& operator=(const ComInit&) = delete;

    HRESULT Result() const { return m_hr; }

private:
    HRESULT m_hr;
};

}  // namespace win
