#include "dshow/CMemAllocator.h"

#include <new>

CMemAllocator::CMemAllocator(const wchar_t* pName, IUnknown* pUnkOuter, HRESULT* phr)
    : CUnknown(pName, pUnkOuter), m_hWake(::CreateSemaphoreW(nullptr, 0, MAXLONG, nullptr)) {
    if (!m_hWake && phr) *phr = HRESULT_FROM_WIN32(::GetLastError());
}

void CMemAllocator::WakeWaitersLocked(LONG count) {
    if (count > m_cWaiting) count = m_cWaiting;
    if (count <= 0) return;
    m_cWaiting -= count;
    ::ReleaseSemaphore(m_hWake.Get(), count, nullptr);
}

CMemAllocator::~CMemAllocator() {
    // Samples hold references on us, so none can be out now.
    FreeLocked();
}

CUnknown* CMemAllocator::CreateInstance(IUnknown* pUnkOuter, HRESULT* phr) {
    CUnknown* p = new (std::nothrow) CMemAllocator(L"CMemAllocator", pUnkOuter, phr);
    if (!p && phr) *phr = E_OUTOFMEMORY;
    return p;
}

HRESULT CMemAllocator::Create(IMemAllocator** ppAlloc) {
    *ppAlloc = nullptr;
    HRESULT hr = S_OK;
    CUnknown* pNew = CreateInstance(nullptr, &hr);
    if (!pNew) return hr;
    if (FAILED(hr)) {
        delete pNew;
        return hr;
    }
    // The new object's first reference comes with this query.
    hr = pNew->NonDelegatingQueryInterface(IID_PPV_ARGS(ppAlloc));
    if (FAILED(hr)) delete pNew;
    return hr;
}

HRESULT STDMETHODCALLTYPE CMemAllocator::NonDelegatingQueryInterface(REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    if (riid == IID_IMemAllocator) return GetInterface(static_cast<IMemAllocator*>(this), ppv);
    return CUnknown::NonDelegatingQueryInterface(riid, ppv);
}

STDMETHODIMP CMemAllocator::SetProperties(ALLOCATOR_PROPERTIES* pRequest, ALLOCATOR_PROPERTIES* pActual) {
    if (!pRequest || !pActual) return E_POINTER;
    CAutoLock lock(&m_lock);
    if (m_bCommitted) return VFW_E_ALREADY_COMMITTED;
    if (!AllBuffersFreeLocked()) return VFW_E_BUFFERS_OUTSTANDING;
    const LONG align = pRequest->cbAlign;
    if (align <= 0 || (align & (align - 1)) != 0) return VFW_E_BADALIGN;
    if (pRequest->cBuffers < 0 || pRequest->cbBuffer < 0 || pRequest->cbPrefix < 0) return E_INVALIDARG;
    if (m_props.cBuffers != pRequest->cBuffers || m_props.cbBuffer != pRequest->cbBuffer ||
        m_props.cbAlign != pRequest->cbAlign || m_props.cbPrefix != pRequest->cbPrefix)
        FreeLocked();  // memory of the old size is of no further use
    m_props = *pRequest;
    *pActual = m_props;
    return S_OK;
}

STDMETHODIMP CMemAllocator::GetProperties(ALLOCATOR_PROPERTIES* pProps) {
    if (!pProps) return E_POINTER;
    CAutoLock lock(&m_lock);
    *pProps = m_props;
    return S_OK;
}

HRESULT CMemAllocator::AllocateLocked() {
    auto roundUp = [](ULONGLONG v, ULONGLONG a) { return (v + a - 1) / a * a; };
    const ULONGLONG align = static_cast<ULONGLONG>(m_props.cbAlign);
    const ULONGLONG head = roundUp(static_cast<ULONGLONG>(m_props.cbPrefix), align);
    const ULONGLONG stride = head + roundUp(static_cast<ULONGLONG>(m_props.cbBuffer), align);
    const ULONGLONG total = stride * static_cast<ULONGLONG>(m_props.cBuffers);
    if (total > static_cast<ULONGLONG>(SIZE_MAX / 2)) return E_OUTOFMEMORY;

    std::unique_ptr<BYTE, AlignedFree> memory(
        static_cast<BYTE*>(_aligned_malloc(static_cast<size_t>(total), static_cast<size_t>(align))));
    if (!memory) return E_OUTOFMEMORY;
    std::vector<std::unique_ptr<CMediaSample>> samples;
    std::vector<CMediaSample*> free;
    try {
        for (LONG i = 0; i < m_props.cBuffers; ++i) {
            BYTE* p = memory.get() + stride * static_cast<ULONGLONG>(i) + head;
            samples.emplace_back(new CMediaSample(this, p, m_props.cbBuffer));
            free.push_back(samples.back().get());
        }
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    m_pMemory = std::move(memory);
    m_samples = std::move(samples);
    m_free = std::move(free);
    return S_OK;
}

void CMemAllocator::FreeLocked() {
    m_free.clear();
    m_samples.clear();
    m_pMemory.reset();
}

STDMETHODIMP CMemAllocator::Commit() {
    CAutoLock lock(&m_lock);
    if (m_props.cBuffers <= 0 || m_props.cbBuffer <= 0) return VFW_E_SIZENOTSET;
    if (m_bCommitted) return S_OK;
    if (!m_pMemory) {
        HRESULT hr = AllocateLocked();
        if (FAILED(hr)) return hr;
    }
    m_bCommitted = true;
    return S_OK;
}

STDMETHODIMP CMemAllocator::Decommit() {
    CAutoLock lock(&m_lock);
    if (!m_bCommitted) return S_OK;
    m_bCommitted = false;
    WakeWaitersLocked(m_cWaiting);  // they all return VFW_E_NOT_COMMITTED
    if (AllBuffersFreeLocked()) FreeLocked();
    return S_OK;
}

STDMETHODIMP CMemAllocator::GetBuffer(IMediaSample** ppBuffer, REFERENCE_TIME* pStartTime,
                                      REFERENCE_TIME* pEndTime, DWORD dwFlags) {
    if (!ppBuffer) return E_POINTER;
    *ppBuffer = nullptr;
    CMediaSample* pSample = nullptr;
    for (;;) {
        {
            CAutoLock lock(&m_lock);
            if (!m_bCommitted) return VFW_E_NOT_COMMITTED;
            if (!m_free.empty()) {
                pSample = m_free.back();
                m_free.pop_back();
                break;
            }
            if (dwFlags & AM_GBF_NOWAIT) return VFW_E_TIMEOUT;
            ++m_cWaiting;
        }
        ::WaitForSingleObject(m_hWake.Get(), INFINITE);
    }
    GetOwner()->AddRef();  // released when the sample comes back
    pSample->Prepare();
    if (pStartTime) pSample->SetTime(pStartTime, pEndTime);
    *ppBuffer = pSample;
    return S_OK;
}

STDMETHODIMP CMemAllocator::ReleaseBuffer(IMediaSample* pBuffer) {
    if (!pBuffer) return E_POINTER;
    {
        CAutoLock lock(&m_lock);
        CMediaSample* pSample = nullptr;
        for (const auto& s : m_samples)
            if (static_cast<IMediaSample*>(s.get()) == pBuffer) pSample = s.get();
        for (CMediaSample* f : m_free)
            if (f == pSample) pSample = nullptr;
        if (!pSample) return E_INVALIDARG;  // not one of ours, or already back
        m_free.push_back(pSample);
        WakeWaitersLocked(1);
        if (!m_bCommitted && AllBuffersFreeLocked()) FreeLocked();
    }
    // Last, and outside the lock: this may be the final reference on the allocator.
    GetOwner()->Release();
    return S_OK;
}
