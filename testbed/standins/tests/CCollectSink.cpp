#include "CCollectSink.h"

#include <new>

namespace standinstest {

namespace {
const CLSID CLSID_CollectSink = {0x7d1c0e22, 0x52a4, 0x4d0b, {0x8e, 0x61, 0x2b, 0x90, 0x4f, 0x3c, 0x11, 0x08}};
}

class CCollectSink::Pin : public CBaseInputPin {
public:
    Pin(CCollectSink* pSink, HRESULT* phr) : CBaseInputPin(L"Collect sink pin", pSink, &pSink->m_lock, phr, L"In"), m_pSink(pSink) {}

    HRESULT CheckMediaType(const CMediaType* pmt) override {
        if (m_pSink->m_major != GUID_NULL && *pmt->Type() != m_pSink->m_major) return VFW_E_TYPE_NOT_ACCEPTED;
        return S_OK;
    }

    STDMETHODIMP Receive(IMediaSample* pSample) override {
        HRESULT hr = CBaseInputPin::Receive(pSample);
        if (hr != S_OK) return hr;
        CollectedSample s = {};
        s.lActual = pSample->GetActualDataLength();
        s.hrTime = pSample->GetTime(&s.tStart, &s.tStop);
        BYTE* p = nullptr;
        try {
            if (SUCCEEDED(pSample->GetPointer(&p)) && p && s.lActual > 0)
                s.data.assign(reinterpret_cast<const char*>(p), static_cast<size_t>(s.lActual));
            CAutoLock lock(&m_pSink->m_dataLock);
            m_pSink->m_samples.push_back(std::move(s));
        } catch (...) {
            return E_OUTOFMEMORY;
        }
        return S_OK;
    }

    STDMETHODIMP EndOfStream() override {
        ::SetEvent(m_pSink->m_hEndOfStream.Get());
        m_pSink->NotifyEvent(EC_COMPLETE, S_OK, 0);
        return S_OK;
    }

private:
    CCollectSink* m_pSink;
};

CCollectSink::CCollectSink()
    : CBaseFilter(L"Collect sink", nullptr, &m_lock, CLSID_CollectSink),
      m_hEndOfStream(::CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}

CCollectSink::~CCollectSink() = default;

Microsoft::WRL::ComPtr<IBaseFilter> CCollectSink::Create(CCollectSink** ppSink) {
    auto* pSink = new (std::nothrow) CCollectSink();
    Microsoft::WRL::ComPtr<IBaseFilter> filter;
    if (!pSink) return filter;
    pSink->NonDelegatingQueryInterface(IID_PPV_ARGS(&filter));
    HRESULT hr = S_OK;
    pSink->m_pPin.reset(new (std::nothrow) Pin(pSink, &hr));
    if (ppSink) *ppSink = pSink;
    return filter;
}

HRESULT STDMETHODCALLTYPE CCollectSink::NonDelegatingQueryInterface(REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    if (riid == IID_IAMFilterMiscFlags) return GetInterface(static_cast<IAMFilterMiscFlags*>(this), ppv);
    return CBaseFilter::NonDelegatingQueryInterface(riid, ppv);
}

CBasePin* CCollectSink::GetPin(int n) {
    return n == 0 ? m_pPin.get() : nullptr;
}

IPin* CCollectSink::InputPin() {
    return m_pPin.get();
}

std::vector<CollectedSample> CCollectSink::Samples() {
    CAutoLock lock(&m_dataLock);
    return m_samples;
}

CMediaType CCollectSink::ConnectionType() {
    CAutoLock lock(&m_lock);
    return m_pPin->CurrentMediaType();
}

bool CCollectSink::WaitForEndOfStream(DWORD ms) {
    return ::WaitForSingleObject(m_hEndOfStream.Get(), ms) == WAIT_OBJECT_0;
}

}  // namespace standinstest
