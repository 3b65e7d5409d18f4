#include "MallocSpy.h"

bool MallocSpy::Start() {
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_blocks.clear();
        m_thread = ::GetCurrentThreadId();
    }
    return SUCCEEDED(::CoRegisterMallocSpy(this));
}

void MallocSpy::Stop() {
    ::CoRevokeMallocSpy();
    std::lock_guard<std::mutex> lock(m_lock);
    m_thread = 0;
}

size_t MallocSpy::Outstanding() {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_blocks.size();
}

STDMETHODIMP MallocSpy::QueryInterface(REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IMallocSpy) {
        *ppv = static_cast<IMallocSpy*>(this);
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP_(void*) MallocSpy::PostAlloc(void* pActual) {
    if (pActual && Mine()) {
        std::lock_guard<std::mutex> lock(m_lock);
        m_blocks.insert(pActual);
    }
    return pActual;
}

STDMETHODIMP_(void*) MallocSpy::PreFree(void* pRequest, BOOL) {
    if (pRequest) {
        std::lock_guard<std::mutex> lock(m_lock);
        m_blocks.erase(pRequest);
    }
    return pRequest;
}

STDMETHODIMP_(SIZE_T) MallocSpy::PreRealloc(void* pRequest, SIZE_T cbRequest, void** ppNewRequest, BOOL) {
    if (pRequest) {
        std::lock_guard<std::mutex> lock(m_lock);
        m_blocks.erase(pRequest);
    }
    *ppNewRequest = pRequest;
    return cbRequest;
}

STDMETHODIMP_(void*) MallocSpy::PostRealloc(void* pActual, BOOL) {
    return PostAlloc(pActual);
}
