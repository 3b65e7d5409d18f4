#include "CChunkSource.h"

#include <cstring>
#include <new>
#include <vector>

#include "AviTestFiles.h"
#include "dshow/CBasePin.h"
#include "dshow/CSourceStream.h"

using Microsoft::WRL::ComPtr;

namespace standinstest {

namespace {
const CLSID CLSID_ChunkSource = {0x7d1c0e23, 0x52a4, 0x4d0b, {0x8e, 0x61, 0x2b, 0x90, 0x4f, 0x3c, 0x11, 0x09}};
}

class CChunkSource::Stream : public CSourceStream, public IKsPropertySet {
public:
    Stream(HRESULT* phr, CChunkSource* pSource) : CSourceStream(L"Chunk source pin", phr, pSource, L"Capture"), m_pOwner(pSource) {}

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override { return CSourceStream::QueryInterface(riid, ppv); }
    STDMETHODIMP_(ULONG) AddRef() override { return CSourceStream::AddRef(); }
    STDMETHODIMP_(ULONG) Release() override { return CSourceStream::Release(); }
    HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID riid, void** ppv) override {
        if (riid == IID_IKsPropertySet && m_pOwner->m_category != GUID_NULL)
            return GetInterface(static_cast<IKsPropertySet*>(this), ppv);
        return CSourceStream::NonDelegatingQueryInterface(riid, ppv);
    }

    using CSourceStream::GetMediaType;
    HRESULT GetMediaType(CMediaType* pmt) override { return pmt->Set(m_pOwner->m_mt); }

    HRESULT DecideBufferSize(IMemAllocator* pAlloc, ALLOCATOR_PROPERTIES* pProps) override {
        pProps->cBuffers = 2;
        pProps->cbBuffer = m_pOwner->m_chunkBytes;
        ALLOCATOR_PROPERTIES actual = {};
        HRESULT hr = pAlloc->SetProperties(pProps, &actual);
        if (FAILED(hr)) return hr;
        return actual.cbBuffer < pProps->cbBuffer ? E_FAIL : S_OK;
    }

    // IKsPropertySet: the pin category only.
    STDMETHODIMP Set(REFGUID, DWORD, LPVOID, DWORD, LPVOID, DWORD) override { return E_PROP_ID_UNSUPPORTED; }
    STDMETHODIMP Get(REFGUID set, DWORD id, LPVOID, DWORD, LPVOID pData, DWORD cbData, DWORD* pcbReturned) override {
        if (set != AMPROPSETID_Pin || id != AMPROPERTY_PIN_CATEGORY) return E_PROP_ID_UNSUPPORTED;
        if (pcbReturned) *pcbReturned = sizeof(GUID);
        if (!pData) return S_OK;
        if (cbData < sizeof(GUID)) return E_UNEXPECTED;
        *static_cast<GUID*>(pData) = m_pOwner->m_category;
        return S_OK;
    }
    STDMETHODIMP QuerySupported(REFGUID set, DWORD id, DWORD* pSupport) override {
        if (set != AMPROPSETID_Pin || id != AMPROPERTY_PIN_CATEGORY) return E_PROP_ID_UNSUPPORTED;
        if (pSupport) *pSupport = KSPROPERTY_SUPPORT_GET;
        return S_OK;
    }

protected:
    HRESULT OnThreadStartPlay() override {
        m_n = 0;
        m_start = ::GetTickCount64();
        return S_OK;
    }

    HRESULT FillBuffer(IMediaSample* pSample) override {
        if (m_n >= m_pOwner->m_count) return S_FALSE;
        if (m_pOwner->m_realTime) {
            const ULONGLONG due = m_start + static_cast<ULONGLONG>(m_n * m_pOwner->m_chunkTime / 10000);
            const ULONGLONG now = ::GetTickCount64();
            if (due > now) ::Sleep(static_cast<DWORD>(due - now));
        }
        BYTE* p = nullptr;
        HRESULT hr = pSample->GetPointer(&p);
        if (FAILED(hr)) return hr;
        LONG size = m_pOwner->m_chunkBytes;
        if (m_pOwner->m_fill) {
            size = m_pOwner->m_fill(m_n, p, size);
        } else {
            const std::vector<BYTE> bytes = ChunkBytes(m_pOwner->m_stream, m_n, static_cast<size_t>(size));
            std::memcpy(p, bytes.data(), bytes.size());
        }
        pSample->SetActualDataLength(size);
        REFERENCE_TIME start = m_n * m_pOwner->m_chunkTime, stop = (m_n + 1) * m_pOwner->m_chunkTime;
        pSample->SetTime(&start, &stop);
        pSample->SetSyncPoint(TRUE);
        ++m_n;
        return S_OK;
    }

private:
    CChunkSource* m_pOwner;
    int m_n = 0;
    ULONGLONG m_start = 0;
};

CChunkSource::CChunkSource(HRESULT* phr) : CSource(L"Chunk source", nullptr, CLSID_ChunkSource, phr) {}

ComPtr<IBaseFilter> CChunkSource::Create(const CMediaType& mt, LONG chunkBytes, REFERENCE_TIME chunkTime,
                                         CChunkSource** ppSource) {
    HRESULT hr = S_OK;
    auto* pSource = new (std::nothrow) CChunkSource(&hr);
    ComPtr<IBaseFilter> filter;
    if (!pSource) return filter;
    pSource->NonDelegatingQueryInterface(IID_PPV_ARGS(&filter));
    pSource->m_mt = mt;
    pSource->m_chunkBytes = chunkBytes;
    pSource->m_chunkTime = chunkTime;
    new (std::nothrow) Stream(&hr, pSource);  // owned by the source from here on
    if (ppSource) *ppSource = pSource;
    return filter;
}

IPin* CChunkSource::OutputPin() {
    return GetPin(0);
}

}  // namespace standinstest
