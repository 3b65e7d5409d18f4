// CFileWriter: the File Writer. Writes what its input pin receives into the file named through
// IFileSinkFilter(2): samples at the byte offset of their start time, or, for a mux that
// lays out its own file (the AVI mux), through the IStream of the input pin. The file is
// created (AM_FILE_OVERWRITE) or opened and written over (mode 0, the default) when the filter
// pauses; a name that cannot be opened fails the pause and with it the graph's Run.
//
// The graph stops the writer before the mux upstream, and the mux completes its file while it
// stops. So while an IStream client has written since its last Commit, stopping leaves the
// file open; the client's Commit closes it (or the next pause, a disconnection, the end of the
// filter). A write that fails (a full disk) sends EC_ERRORABORT once per run and fails; the
// client may still complete the part written.
//
// Threads: the graph's thread sets the name and changes state (filter lock m_csFilter); the
// upstream streaming threads write; m_csFile guards the file and is taken after the filter
// lock.
#pragma once
#include <windows.h>
#include <dshow.h>

#include <cstdint>
#include <memory>
#include <string>

#include <win/UniqueHandle.h>

#include "dshow/CBaseFilter.h"
#include "dshow/CCritSec.h"
#include "dshow/CMediaType.h"

namespace standins {

class CFileWriterInputPin;

class CFileWriter : public CBaseFilter, public IFileSinkFilter2, public IAMFilterMiscFlags {
public:
    static CUnknown* CreateInstance(IUnknown* pUnkOuter, HRESULT* phr);
    ~CFileWriter() override;

    DECLARE_IUNKNOWN
    HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    int GetPinCount() override { return 1; }
    CBasePin* GetPin(int n) override;

    STDMETHODIMP Stop() override;
    STDMETHODIMP Pause() override;

    // IFileSinkFilter
    STDMETHODIMP SetFileName(LPCOLESTR pszFileName, const AM_MEDIA_TYPE* pmt) override;
    STDMETHODIMP GetCurFile(LPOLESTR* ppszFileName, AM_MEDIA_TYPE* pmt) override;
    // IFileSinkFilter2
    STDMETHODIMP SetMode(DWORD dwFlags) override;
    STDMETHODIMP GetMode(DWORD* pdwFlags) override;
    // IAMFilterMiscFlags: a renderer, whose end of stream completes the graph's run.
    STDMETHODIMP_(ULONG) GetMiscFlags() override { return AM_FILTER_MISC_FLAGS_IS_RENDERER; }

    // The file, for the input pin. Every call fails with E_UNEXPECTED while no file is open.
    HRESULT WriteAt(uint64_t offset, const void* pData, ULONG cb, ULONG* pcbWritten, bool bStream);
    HRESULT ReadAt(uint64_t offset, void* pData, ULONG cb, ULONG* pcbRead);
    HRESULT SetFileSize(uint64_t size);
    HRESULT FileSize(uint64_t* pSize);
    // An IStream client has completed its writing: flushes, and closes a file the filter no
    // longer needs.
    HRESULT CommitStream();
    // The name of the current file (task memory), for IStream::Stat.
    HRESULT CopyFileName(LPOLESTR* ppsz);
    void CloseIfUnused();

private:
    explicit CFileWriter(IUnknown* pUnkOuter, HRESULT* phr);
    HRESULT OpenFile();
    void CloseFile();
    // True the first time in a run (EC_ERRORABORT goes out once); under m_csFile.
    bool FirstFailureLocked();

    CCritSec m_csFilter;
    CCritSec m_csFile;
    std::unique_ptr<CFileWriterInputPin> m_pPin;
    std::wstring m_fileName;
    CMediaType m_mtFile;
    DWORD m_dwMode = 0;
    // Under m_csFile:
    win::UniqueHandle m_hFile;
    bool m_bStreamDirty = false;   // an IStream client wrote since the file opened or its last commit
    bool m_bFailureSent = false;   // EC_ERRORABORT went out in this run
};

}  // namespace standins
