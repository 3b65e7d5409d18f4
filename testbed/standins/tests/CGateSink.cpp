#include "CGateSink.h"

#include <new>

namespace standinstest {

namespace {
const CLSID CLSID_GateSink = {0x7d1c0e21, 0x52a4, 0x4d0b, {0x8e, 0x61, 0x2b, 0x90, 0x4f, 0x3c, 0x11, 0x07}};
}

class CGateSink::Pin : public CBaseInputPin {
public:
    Pin(CGateSink* pSink, HRESULT* phr) : CBaseInputPin(L"Gate sink pin", pSink, &pSink->m_lock, phr, L"In"), m_pSink(pSink) {}

    HRESULT CheckMediaType(const CMediaType*) override { return S_OK; }

    STDMETHODIMP Receive(IMediaSample* pSample) override {
        HRESULT hr = CBaseInputPin::Receive(pSample);
        if (hr != S_OK) return hr;
        ++m_pSink->m_received;
        ::WaitForSingleObject(m_pSink->m_hGate.Get(), INFINITE);
        return S_OK;
    }

private:
    CGateSink* m_pSink;
};

CGateSink::CGateSink()
    : CBaseFilter(L"Gate sink", nullptr, &m_lock, CLSID_GateSink), m_hGate(::CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}

CGateSink::~CGateSink() = default;

Microsoft::WRL::ComPtr<IBaseFilter> CGateSink::Create(CGateSink** ppSink) {
    auto* pSink = new (std::nothrow) CGateSink();
    Microsoft::WRL::ComPtr<IBaseFilter> filter;
    if (!pSink) return filter;
    pSink->NonDelegatingQueryInterface(IID_PPV_ARGS(&filter));
    HRESULT hr = S_OK;
    pSink->m_pPin.reset(new (std::nothrow) Pin(pSink, &hr));
    if (ppSink) *ppSink = pSink;
    return filter;
}

CBasePin* CGateSink::GetPin(int n) {
    return n == 0 ? m_pPin.get() : nullptr;
}

}  // namespace standinstest
