#include "dshow/CSource.h"

#include <new>

#include "dshow/CSourceStream.h"

CSource::CSource(const wchar_t* pName, IUnknown* pUnkOuter, REFCLSID clsid, HRESULT*)
    : CBaseFilter(pName, pUnkOuter, &m_cStateLock, clsid) {}

CSource::~CSource() = default;

int CSource::GetPinCount() {
    CAutoLock lock(&m_cStateLock);
    return static_cast<int>(m_streams.size());
}

CBasePin* CSource::GetPin(int n) {
    CAutoLock lock(&m_cStateLock);
    if (n < 0 || n >= static_cast<int>(m_streams.size())) return nullptr;
    return m_streams[static_cast<size_t>(n)].get();
}

HRESULT CSource::AddPin(CSourceStream* pStream) {
    CAutoLock lock(&m_cStateLock);
    try {
        m_streams.emplace_back(pStream);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    IncrementPinVersion();
    return S_OK;
}

HRESULT CSource::RemovePin(CSourceStream* pStream) {
    CAutoLock lock(&m_cStateLock);
    for (auto it = m_streams.begin(); it != m_streams.end(); ++it) {
        if (it->get() == pStream) {
            m_streams.erase(it);
            IncrementPinVersion();
            return S_OK;
        }
    }
    return S_FALSE;
}
