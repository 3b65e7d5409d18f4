#include "CTestSource.h"

#include <new>

#include "VideoTypes.h"

using Microsoft::WRL::ComPtr;

namespace dshowtest {

const CLSID CLSID_TestSource = {0x5e6b3f0a, 0x3c1d, 0x4e5b, {0x9a, 0x0e, 0x1d, 0x2c, 0x3b, 0x4a, 0x5f, 0x60}};

class CTestSource::Stream : public CSourceStream {
public:
    Stream(HRESULT* phr, CTestSource* pSource) : CSourceStream(L"Test source pin", phr, pSource, L"Out"), m_pOwner(pSource) {}

    using CSourceStream::GetMediaType;
    HRESULT GetMediaType(int iPosition, CMediaType* pmt) override {
        if (iPosition < 0) return E_INVALIDARG;
        if (iPosition == 0) return pmt->Set(m_pOwner->m_mt);
        if (static_cast<size_t>(iPosition) > m_pOwner->m_more.size()) return VFW_S_NO_MORE_ITEMS;
        return pmt->Set(m_pOwner->m_more[static_cast<size_t>(iPosition) - 1]);
    }

    HRESULT CheckMediaType(const CMediaType* pmt) override {
        for (const CMediaType& refused : m_pOwner->m_refused)
            if (*pmt == refused) return E_FAIL;
        if (*pmt == m_pOwner->m_mt) return S_OK;
        for (const CMediaType& offered : m_pOwner->m_more)
            if (*pmt == offered) return S_OK;
        return E_FAIL;
    }

    HRESULT DecideBufferSize(IMemAllocator* pAlloc, ALLOCATOR_PROPERTIES* pProps) override {
        pProps->cBuffers = m_pOwner->m_buffers;
        pProps->cbBuffer = static_cast<LONG>(m_mt.lSampleSize);
        ALLOCATOR_PROPERTIES actual = {};
        HRESULT hr = pAlloc->SetProperties(pProps, &actual);
        if (FAILED(hr)) return hr;
        return actual.cbBuffer < pProps->cbBuffer ? E_FAIL : S_OK;
    }

    HRESULT Deliver(IMediaSample* pSample) override {
        HRESULT hr = CSourceStream::Deliver(pSample);
        CAutoLock lock(&m_pOwner->m_resultsLock);
        m_pOwner->m_results.push_back(hr);
        return hr;
    }

protected:
    HRESULT OnThreadStartPlay() override {
        m_frame = 0;
        return S_OK;
    }

    HRESULT FillBuffer(IMediaSample* pSample) override {
        if (m_pOwner->m_frames >= 0 && m_frame >= m_pOwner->m_frames) return S_FALSE;
        BYTE* p = nullptr;
        HRESULT hr = pSample->GetPointer(&p);
        if (FAILED(hr)) return hr;
        const LONG size = static_cast<LONG>(m_mt.lSampleSize);
        if (m_pOwner->m_fill)
            m_pOwner->m_fill(m_frame, p, size);
        else
            FillPattern(m_frame, p, static_cast<size_t>(size));
        pSample->SetActualDataLength(size);
        REFERENCE_TIME tStart = m_frame * 333333LL, tStop = (m_frame + 1) * 333333LL;
        pSample->SetTime(&tStart, &tStop);
        LONGLONG mStart = m_frame, mStop = m_frame + 1;
        pSample->SetMediaTime(&mStart, &mStop);
        pSample->SetSyncPoint(TRUE);
        if (m_pOwner->m_hook) m_pOwner->m_hook(m_frame, pSample);
        ++m_frame;
        return S_OK;
    }

private:
    CTestSource* m_pOwner;
    int m_frame = 0;
};

CTestSource::CTestSource(HRESULT* phr) : CSource(L"Test source", nullptr, CLSID_TestSource, phr) {}

ComPtr<IBaseFilter> CTestSource::Create(const CMediaType& mt, CTestSource** ppSource) {
    HRESULT hr = S_OK;
    auto* pSource = new (std::nothrow) CTestSource(&hr);
    if (!pSource) return nullptr;
    ComPtr<IBaseFilter> filter;
    pSource->NonDelegatingQueryInterface(IID_PPV_ARGS(&filter));
    pSource->m_mt = mt;
    new (std::nothrow) Stream(&hr, pSource);  // owned by the source from here on
    if (ppSource) *ppSource = pSource;
    return filter;
}

std::vector<HRESULT> CTestSource::DeliverResults() {
    CAutoLock lock(&m_resultsLock);
    return m_results;
}

int CTestSource::FramesDelivered() {
    CAutoLock lock(&m_resultsLock);
    return static_cast<int>(m_results.size());
}

IPin* CTestSource::OutputPin() {
    return GetPin(0);
}

}  // namespace dshowtest
