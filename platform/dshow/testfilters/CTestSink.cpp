#include "CTestSink.h"

#include <new>

using Microsoft::WRL::ComPtr;

namespace dshowtest {

const CLSID CLSID_TestSink = {0x5e6b3f0b, 0x3c1d, 0x4e5b, {0x9a, 0x0e, 0x1d, 0x2c, 0x3b, 0x4a, 0x5f, 0x61}};

class CTestSink::Pin : public CBaseInputPin {
public:
    Pin(CTestSink* pSink, HRESULT* phr) : CBaseInputPin(L"Test sink pin", pSink, &pSink->m_lock, phr, L"In"), m_pSink(pSink) {}

    HRESULT CheckMediaType(const CMediaType* pmt) override {
        if (*pmt->Type() != MEDIATYPE_Video) return E_FAIL;
        if (*pmt->FormatType() != FORMAT_VideoInfo && *pmt->FormatType() != FORMAT_VideoInfo2) return E_FAIL;
        if (m_pSink->m_accept.empty()) return S_OK;
        for (const GUID& g : m_pSink->m_accept)
            if (g == *pmt->Subtype()) return S_OK;
        return E_FAIL;
    }

    STDMETHODIMP NotifyAllocator(IMemAllocator* pAllocator, BOOL bReadOnly) override {
        HRESULT hr = CBaseInputPin::NotifyAllocator(pAllocator, bReadOnly);
        if (SUCCEEDED(hr)) {
            CAutoLock lock(&m_pSink->m_dataLock);
            pAllocator->GetProperties(&m_pSink->m_allocProps);
        }
        return hr;
    }

    STDMETHODIMP Receive(IMediaSample* pSample) override {
        HRESULT hr = CBaseInputPin::Receive(pSample);
        if (hr != S_OK) return hr;
        ReceivedSample r = {};
        r.pIdentity = pSample;
        r.dwStreamId = m_SampleProps.dwStreamId;
        r.dwSampleFlags = m_SampleProps.dwSampleFlags;
        r.hrTime = pSample->GetTime(&r.tStart, &r.tStop);
        r.bMediaTime = SUCCEEDED(pSample->GetMediaTime(&r.llMediaStart, &r.llMediaStop));
        r.lActual = pSample->GetActualDataLength();
        r.lSize = pSample->GetSize();
        BYTE* p = nullptr;
        if (SUCCEEDED(pSample->GetPointer(&p)) && p && r.lActual > 0) {
            size_t n = static_cast<size_t>(r.lActual);
            if (n > m_pSink->m_keepBytes) n = m_pSink->m_keepBytes;
            try {
                r.data.assign(reinterpret_cast<const char*>(p), n);
            } catch (...) {
                return E_OUTOFMEMORY;
            }
        }
        {
            CAutoLock lock(&m_pSink->m_dataLock);
            try {
                m_pSink->m_samples.push_back(std::move(r));
            } catch (...) {
                return E_OUTOFMEMORY;
            }
            if (m_pSink->m_bWaiting) ::SetEvent(m_pSink->m_hSampleArrived.Get());
        }
        return m_pSink->m_receiveResult;
    }

    STDMETHODIMP EndOfStream() override {
        ::SetEvent(m_pSink->m_hEndOfStream.Get());
        return S_OK;
    }

private:
    CTestSink* m_pSink;
};

CTestSink::CTestSink()
    : CBaseFilter(L"Test sink", nullptr, &m_lock, CLSID_TestSink),
      m_hEndOfStream(::CreateEventW(nullptr, TRUE, FALSE, nullptr)),
      m_hSampleArrived(::CreateEventW(nullptr, FALSE, FALSE, nullptr)) {}

CTestSink::~CTestSink() = default;

ComPtr<IBaseFilter> CTestSink::Create(CTestSink** ppSink) {
    auto* pSink = new (std::nothrow) CTestSink();
    if (!pSink) return nullptr;
    ComPtr<IBaseFilter> filter;
    pSink->NonDelegatingQueryInterface(IID_PPV_ARGS(&filter));
    HRESULT hr = S_OK;
    pSink->m_pPin.reset(new (std::nothrow) Pin(pSink, &hr));
    if (ppSink) *ppSink = pSink;
    return filter;
}

CBasePin* CTestSink::GetPin(int n) {
    return n == 0 ? m_pPin.get() : nullptr;
}

IPin* CTestSink::InputPin() {
    return m_pPin.get();
}

std::vector<ReceivedSample> CTestSink::Samples() {
    CAutoLock lock(&m_dataLock);
    return m_samples;
}

bool CTestSink::WaitForEndOfStream(DWORD ms) {
    return ::WaitForSingleObject(m_hEndOfStream.Get(), ms) == WAIT_OBJECT_0;
}

bool CTestSink::WaitForSamples(size_t count, DWORD ms) {
    const ULONGLONG deadline = ::GetTickCount64() + ms;
    for (;;) {
        {
            CAutoLock lock(&m_dataLock);
            m_bWaiting = m_samples.size() < count;
            if (!m_bWaiting) return true;
        }
        const ULONGLONG now = ::GetTickCount64();
        if (now >= deadline) return false;
        ::WaitForSingleObject(m_hSampleArrived.Get(), static_cast<DWORD>(deadline - now));
    }
}

ALLOCATOR_PROPERTIES CTestSink::AllocatorProperties() {
    CAutoLock lock(&m_dataLock);
    return m_allocProps;
}

}  // namespace dshowtest
