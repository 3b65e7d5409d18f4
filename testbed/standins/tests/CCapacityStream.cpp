#include "CCapacityStream.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace standinstest {

CCapacityStream* CCapacityStream::Create(uint64_t capacity) {
    return new (std::nothrow) CCapacityStream(capacity);
}

STDMETHODIMP CCapacityStream::QueryInterface(REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IStream || riid == IID_ISequentialStream) {
        *ppv = static_cast<IStream*>(this);
        AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) CCapacityStream::AddRef() {
    return static_cast<ULONG>(::InterlockedIncrement(&m_cRef));
}

STDMETHODIMP_(ULONG) CCapacityStream::Release() {
    const LONG cRef = ::InterlockedDecrement(&m_cRef);
    if (cRef == 0) delete this;
    return static_cast<ULONG>(cRef);
}

STDMETHODIMP CCapacityStream::Read(void* pv, ULONG cb, ULONG* pcbRead) {
    const uint64_t available = m_pos < m_data.size() ? m_data.size() - m_pos : 0;
    const ULONG n = static_cast<ULONG>(std::min<uint64_t>(cb, available));
    if (n) std::memcpy(pv, m_data.data() + m_pos, n);
    m_pos += n;
    if (pcbRead) *pcbRead = n;
    return n == cb ? S_OK : S_FALSE;
}

STDMETHODIMP CCapacityStream::Write(const void* pv, ULONG cb, ULONG* pcbWritten) {
    const uint64_t room = m_pos < m_capacity ? m_capacity - m_pos : 0;
    const ULONG n = static_cast<ULONG>(std::min<uint64_t>(cb, room));
    if (m_pos + n > m_data.size()) m_data.resize(static_cast<size_t>(m_pos + n));
    if (n) std::memcpy(m_data.data() + m_pos, pv, n);
    m_pos += n;
    if (pcbWritten) *pcbWritten = n;
    return n == cb ? S_OK : STG_E_MEDIUMFULL;
}

STDMETHODIMP CCapacityStream::Seek(LARGE_INTEGER dlibMove, DWORD dwOrigin, ULARGE_INTEGER* plibNewPosition) {
    LONGLONG base = 0;
    if (dwOrigin == STREAM_SEEK_CUR) base = static_cast<LONGLONG>(m_pos);
    else if (dwOrigin == STREAM_SEEK_END) base = static_cast<LONGLONG>(m_data.size());
    else if (dwOrigin != STREAM_SEEK_SET) return STG_E_INVALIDFUNCTION;
    const LONGLONG pos = base + dlibMove.QuadPart;
    if (pos < 0) return STG_E_INVALIDFUNCTION;
    m_pos = static_cast<uint64_t>(pos);
    if (plibNewPosition) plibNewPosition->QuadPart = m_pos;
    return S_OK;
}

STDMETHODIMP CCapacityStream::SetSize(ULARGE_INTEGER libNewSize) {
    if (libNewSize.QuadPart > m_capacity) return STG_E_MEDIUMFULL;
    m_data.resize(static_cast<size_t>(libNewSize.QuadPart));
    return S_OK;
}

STDMETHODIMP CCapacityStream::Commit(DWORD) {
    ++m_commits;
    return S_OK;
}

STDMETHODIMP CCapacityStream::Stat(STATSTG* pstatstg, DWORD) {
    if (!pstatstg) return E_POINTER;
    *pstatstg = STATSTG{};
    pstatstg->type = STGTY_STREAM;
    pstatstg->cbSize.QuadPart = m_data.size();
    return S_OK;
}

}  // namespace standinstest
