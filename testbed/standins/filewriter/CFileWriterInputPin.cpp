#include "CFileWriterInputPin.h"

#include "CFileWriter.h"

namespace standins {

CFileWriterInputPin::CFileWriterInputPin(CFileWriter* pWriter, CCritSec* pLock, HRESULT* phr)
    : CBaseInputPin(L"File Writer input pin", pWriter, pLock, phr, L"in"), m_pWriter(pWriter) {}

HRESULT STDMETHODCALLTYPE CFileWriterInputPin::NonDelegatingQueryInterface(REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    if (riid == IID_IStream || riid == IID_ISequentialStream) return GetInterface(static_cast<IStream*>(this), ppv);
    return CBaseInputPin::NonDelegatingQueryInterface(riid, ppv);
}

HRESULT CFileWriterInputPin::CheckMediaType(const CMediaType* pmt) {
    return *pmt->Type() == GUID_NULL ? VFW_E_TYPE_NOT_ACCEPTED : S_OK;
}

HRESULT CFileWriterInputPin::BreakConnect() {
    HRESULT hr = CBaseInputPin::BreakConnect();
    m_pWriter->CloseIfUnused();
    return hr;
}

STDMETHODIMP CFileWriterInputPin::Receive(IMediaSample* pSample) {
    HRESULT hr = CBaseInputPin::Receive(pSample);
    if (hr != S_OK) return hr;
    BYTE* p = nullptr;
    hr = pSample->GetPointer(&p);
    if (FAILED(hr)) return hr;
    const LONG length = pSample->GetActualDataLength();
    if (length <= 0) return S_OK;
    REFERENCE_TIME start = 0, stop = 0;
    const uint64_t offset = SUCCEEDED(pSample->GetTime(&start, &stop)) && start >= 0 ? static_cast<uint64_t>(start) : m_sampleEnd;
    ULONG written = 0;
    hr = m_pWriter->WriteAt(offset, p, static_cast<ULONG>(length), &written, false);
    m_sampleEnd = offset + written;
    return hr;
}

STDMETHODIMP CFileWriterInputPin::EndOfStream() {
    HRESULT hr = CheckStreaming();
    if (hr != S_OK) return hr;
    // A renderer: the graph's run completes when every renderer has had its end of stream.
    m_pWriter->NotifyEvent(EC_COMPLETE, S_OK, 0);
    return S_OK;
}

STDMETHODIMP CFileWriterInputPin::Read(void* pv, ULONG cb, ULONG* pcbRead) {
    if (!pv) return STG_E_INVALIDPOINTER;
    ULONG read = 0;
    HRESULT hr = m_pWriter->ReadAt(m_position, pv, cb, &read);
    m_position += read;
    if (pcbRead) *pcbRead = read;
    return hr;
}

STDMETHODIMP CFileWriterInputPin::Write(const void* pv, ULONG cb, ULONG* pcbWritten) {
    if (!pv) return STG_E_INVALIDPOINTER;
    ULONG written = 0;
    HRESULT hr = m_pWriter->WriteAt(m_position, pv, cb, &written, true);
    m_position += written;
    if (pcbWritten) *pcbWritten = written;
    return hr;
}

STDMETHODIMP CFileWriterInputPin::Seek(LARGE_INTEGER dlibMove, DWORD dwOrigin, ULARGE_INTEGER* plibNewPosition) {
    LONGLONG base = 0;
    if (dwOrigin == STREAM_SEEK_CUR) {
        base = static_cast<LONGLONG>(m_position);
    } else if (dwOrigin == STREAM_SEEK_END) {
        uint64_t size = 0;
        HRESULT hr = m_pWriter->FileSize(&size);
        if (FAILED(hr)) return hr;
        base = static_cast<LONGLONG>(size);
    } else if (dwOrigin != STREAM_SEEK_SET) {
        return STG_E_INVALIDFUNCTION;
    }
    const LONGLONG position = base + dlibMove.QuadPart;
    if (position < 0) return STG_E_INVALIDFUNCTION;
    m_position = static_cast<uint64_t>(position);
    if (plibNewPosition) plibNewPosition->QuadPart = m_position;
    return S_OK;
}

STDMETHODIMP CFileWriterInputPin::SetSize(ULARGE_INTEGER libNewSize) {
    return m_pWriter->SetFileSize(libNewSize.QuadPart);
}

STDMETHODIMP CFileWriterInputPin::Commit(DWORD) {
    return m_pWriter->CommitStream();
}

STDMETHODIMP CFileWriterInputPin::Stat(STATSTG* pstatstg, DWORD grfStatFlag) {
    if (!pstatstg) return STG_E_INVALIDPOINTER;
    *pstatstg = STATSTG{};
    pstatstg->type = STGTY_STREAM;
    uint64_t size = 0;
    HRESULT hr = m_pWriter->FileSize(&size);
    if (FAILED(hr)) return hr;
    pstatstg->cbSize.QuadPart = size;
    pstatstg->grfMode = STGM_READWRITE;
    if (!(grfStatFlag & STATFLAG_NONAME)) return m_pWriter->CopyFileName(&pstatstg->pwcsName);
    return S_OK;
}

}  // namespace standins
