#include "CFileWriter.h"

#include <cstring>
#include <new>

#include "CFileWriterInputPin.h"
#include "dshow/MediaTypeUtil.h"

namespace standins {

namespace {

// A write that failed for lack of room is reported the way a storage does.
HRESULT WriteFailure(DWORD error) {
    if (error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL) return STG_E_MEDIUMFULL;
    return error ? HRESULT_FROM_WIN32(error) : STG_E_WRITEFAULT;
}

}  // namespace

CUnknown* CFileWriter::CreateInstance(IUnknown* pUnkOuter, HRESULT* phr) {
    HRESULT hr = S_OK;
    CFileWriter* pWriter = new (std::nothrow) CFileWriter(pUnkOuter, &hr);
    if (!pWriter) hr = E_OUTOFMEMORY;
    if (FAILED(hr)) {
        delete pWriter;
        if (phr) *phr = hr;
        return nullptr;
    }
    return pWriter;
}

CFileWriter::CFileWriter(IUnknown* pUnkOuter, HRESULT* phr)
    : CBaseFilter(L"File Writer", pUnkOuter, &m_csFilter, CLSID_FileWriter) {
    m_pPin.reset(new (std::nothrow) CFileWriterInputPin(this, &m_csFilter, phr));
    if (!m_pPin) *phr = E_OUTOFMEMORY;
}

CFileWriter::~CFileWriter() {
    CloseFile();
}

HRESULT STDMETHODCALLTYPE CFileWriter::NonDelegatingQueryInterface(REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    if (riid == IID_IFileSinkFilter || riid == IID_IFileSinkFilter2)
        return GetInterface(static_cast<IFileSinkFilter2*>(this), ppv);
    if (riid == IID_IAMFilterMiscFlags) return GetInterface(static_cast<IAMFilterMiscFlags*>(this), ppv);
    return CBaseFilter::NonDelegatingQueryInterface(riid, ppv);
}

CBasePin* CFileWriter::GetPin(int n) {
    return n == 0 ? m_pPin.get() : nullptr;
}

STDMETHODIMP CFileWriter::Pause() {
    CAutoLock lock(&m_csFilter);
    if (m_State == State_Stopped) {
        HRESULT hr = OpenFile();
        if (FAILED(hr)) return hr;
        m_pPin->ResetPosition();
    }
    return CBaseFilter::Pause();
}

STDMETHODIMP CFileWriter::Stop() {
    CAutoLock lock(&m_csFilter);
    HRESULT hr = CBaseFilter::Stop();
    CloseIfUnused();
    return hr;
}

void CFileWriter::CloseIfUnused() {
    CAutoLock lock(&m_csFile);
    // A mux upstream still completes its file through the stream after we stopped.
    if (m_State == State_Stopped && !m_bStreamDirty) CloseFile();
}

HRESULT CFileWriter::OpenFile() {
    CAutoLock lock(&m_csFile);
    CloseFile();
    if (m_fileName.empty()) return VFW_E_NOT_CONNECTED;
    const DWORD disposition = (m_dwMode & AM_FILE_OVERWRITE) ? CREATE_ALWAYS : OPEN_ALWAYS;
    HANDLE h = ::CreateFileW(m_fileName.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, disposition,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return HRESULT_FROM_WIN32(::GetLastError());
    m_hFile.Reset(h);
    m_bStreamDirty = false;
    m_bFailureSent = false;
    return S_OK;
}

void CFileWriter::CloseFile() {
    CAutoLock lock(&m_csFile);
    m_hFile.Reset();
    m_bStreamDirty = false;
}

bool CFileWriter::FirstFailureLocked() {
    if (m_bFailureSent) return false;
    m_bFailureSent = true;
    return true;
}

HRESULT CFileWriter::WriteAt(uint64_t offset, const void* pData, ULONG cb, ULONG* pcbWritten, bool bStream) {
    *pcbWritten = 0;
    HRESULT hr = S_OK;
    bool report = false;
    {
        CAutoLock lock(&m_csFile);
        if (!m_hFile) return E_UNEXPECTED;
        if (bStream) m_bStreamDirty = true;
        LARGE_INTEGER pos;
        pos.QuadPart = static_cast<LONGLONG>(offset);
        DWORD written = 0;
        if (!::SetFilePointerEx(m_hFile.Get(), pos, nullptr, FILE_BEGIN))
            hr = WriteFailure(::GetLastError());
        else if (!::WriteFile(m_hFile.Get(), pData, cb, &written, nullptr))
            hr = WriteFailure(::GetLastError());
        else if (written != cb)
            hr = STG_E_MEDIUMFULL;
        *pcbWritten = written;
        report = FAILED(hr) && FirstFailureLocked();
    }
    // Outside the file lock: the graph may act on the event at once.
    if (report) NotifyEvent(EC_ERRORABORT, hr, 0);
    return hr;
}

HRESULT CFileWriter::ReadAt(uint64_t offset, void* pData, ULONG cb, ULONG* pcbRead) {
    *pcbRead = 0;
    CAutoLock lock(&m_csFile);
    if (!m_hFile) return E_UNEXPECTED;
    LARGE_INTEGER pos;
    pos.QuadPart = static_cast<LONGLONG>(offset);
    DWORD read = 0;
    if (!::SetFilePointerEx(m_hFile.Get(), pos, nullptr, FILE_BEGIN) || !::ReadFile(m_hFile.Get(), pData, cb, &read, nullptr))
        return HRESULT_FROM_WIN32(::GetLastError());
    *pcbRead = read;
    return read == cb ? S_OK : S_FALSE;
}

HRESULT CFileWriter::SetFileSize(uint64_t size) {
    HRESULT hr = S_OK;
    bool report = false;
    {
        CAutoLock lock(&m_csFile);
        if (!m_hFile) return E_UNEXPECTED;
        m_bStreamDirty = true;
        LARGE_INTEGER pos;
        pos.QuadPart = static_cast<LONGLONG>(size);
        if (!::SetFilePointerEx(m_hFile.Get(), pos, nullptr, FILE_BEGIN) || !::SetEndOfFile(m_hFile.Get())) {
            hr = WriteFailure(::GetLastError());
            report = FirstFailureLocked();
        }
    }
    if (report) NotifyEvent(EC_ERRORABORT, hr, 0);
    return hr;
}

HRESULT CFileWriter::FileSize(uint64_t* pSize) {
    CAutoLock lock(&m_csFile);
    if (!m_hFile) return E_UNEXPECTED;
    LARGE_INTEGER size;
    if (!::GetFileSizeEx(m_hFile.Get(), &size)) return HRESULT_FROM_WIN32(::GetLastError());
    *pSize = static_cast<uint64_t>(size.QuadPart);
    return S_OK;
}

HRESULT CFileWriter::CommitStream() {
    CAutoLock lock(&m_csFile);
    if (!m_hFile) return E_UNEXPECTED;
    HRESULT hr = ::FlushFileBuffers(m_hFile.Get()) ? S_OK : HRESULT_FROM_WIN32(::GetLastError());
    m_bStreamDirty = false;
    if (m_State == State_Stopped) CloseFile();
    return hr;
}

HRESULT CFileWriter::CopyFileName(LPOLESTR* ppsz) {
    CAutoLock lock(&m_csFilter);
    const size_t cb = (m_fileName.size() + 1) * sizeof(wchar_t);
    *ppsz = static_cast<LPOLESTR>(::CoTaskMemAlloc(cb));
    if (!*ppsz) return E_OUTOFMEMORY;
    std::memcpy(*ppsz, m_fileName.c_str(), cb);
    return S_OK;
}

STDMETHODIMP CFileWriter::SetFileName(LPCOLESTR pszFileName, const AM_MEDIA_TYPE* pmt) {
    if (!pszFileName) return E_POINTER;
    const size_t length = wcslen(pszFileName);
    if (length == 0 || length >= 32767) return E_INVALIDARG;
    CAutoLock lock(&m_csFilter);
    if (m_State != State_Stopped) return VFW_E_WRONG_STATE;
    try {
        m_fileName = pszFileName;
    } catch (...) {
        return E_OUTOFMEMORY;
    }
    if (!pmt) {
        m_mtFile.InitMediaType();
        return S_OK;
    }
    return m_mtFile.Set(*pmt);
}

STDMETHODIMP CFileWriter::GetCurFile(LPOLESTR* ppszFileName, AM_MEDIA_TYPE* pmt) {
    if (!ppszFileName) return E_POINTER;
    *ppszFileName = nullptr;
    {
        CAutoLock lock(&m_csFilter);
        if (m_fileName.empty()) {
            if (pmt) std::memset(pmt, 0, sizeof(*pmt));
            return S_FALSE;  // no file yet
        }
    }
    HRESULT hr = CopyFileName(ppszFileName);
    if (FAILED(hr)) return hr;
    if (pmt) {
        CAutoLock lock(&m_csFilter);
        hr = CopyMediaType(pmt, &m_mtFile);
        if (FAILED(hr)) {
            ::CoTaskMemFree(*ppszFileName);
            *ppszFileName = nullptr;
        }
    }
    return hr;
}

STDMETHODIMP CFileWriter::SetMode(DWORD dwFlags) {
    if (dwFlags & ~static_cast<DWORD>(AM_FILE_OVERWRITE)) return E_INVALIDARG;
    CAutoLock lock(&m_csFilter);
    m_dwMode = dwFlags;
    return S_OK;
}

STDMETHODIMP CFileWriter::GetMode(DWORD* pdwFlags) {
    if (!pdwFlags) return E_POINTER;
    CAutoLock lock(&m_csFilter);
    *pdwFlags = m_dwMode;
    return S_OK;
}

}  // namespace standins
