// CFileWriterInputPin: the File Writer's input ("in"). Takes any media type. Received samples
// are written at the byte offset their start time gives (after the previous one when they have
// none); the pin's IStream gives a mux direct, positioned access to the file.
// Threads: connection calls from the graph's thread; Receive and the IStream methods from the
// upstream filter's threads, one caller at a time for the stream position.
#pragma once
#include <windows.h>
#include <objidl.h>

#include <cstdint>

#include "dshow/CBaseInputPin.h"

namespace standins {

class CFileWriter;

class CFileWriterInputPin : public CBaseInputPin, public IStream {
public:
    CFileWriterInputPin(CFileWriter* pWriter, CCritSec* pLock, HRESULT* phr);

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override { return CBaseInputPin::QueryInterface(riid, ppv); }
    STDMETHODIMP_(ULONG) AddRef() override { return CBaseInputPin::AddRef(); }
    STDMETHODIMP_(ULONG) Release() override { return CBaseInputPin::Release(); }
    HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    HRESULT CheckMediaType(const CMediaType* pmt) override;
    HRESULT BreakConnect() override;
    STDMETHODIMP Receive(IMediaSample* pSample) override;
    STDMETHODIMP EndOfStream() override;

    // IStream
    STDMETHODIMP Read(void* pv, ULONG cb, ULONG* pcbRead) override;
    STDMETHODIMP Write(const void* pv, ULONG cb, ULONG* pcbWritten) override;
    STDMETHODIMP Seek(LARGE_INTEGER dlibMove, DWORD dwOrigin, ULARGE_INTEGER* plibNewPosition) override;
    STDMETHODIMP SetSize(ULARGE_INTEGER libNewSize) override;
    STDMETHODIMP CopyTo(IStream*, ULARGE_INTEGER, ULARGE_INTEGER*, ULARGE_INTEGER*) override { return E_NOTIMPL; }
    STDMETHODIMP Commit(DWORD grfCommitFlags) override;
    STDMETHODIMP Revert() override { return E_NOTIMPL; }
    STDMETHODIMP LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return STG_E_INVALIDFUNCTION; }
    STDMETHODIMP UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return STG_E_INVALIDFUNCTION; }
    STDMETHODIMP Stat(STATSTG* pstatstg, DWORD grfStatFlag) override;
    STDMETHODIMP Clone(IStream**) override { return E_NOTIMPL; }

    // A new run starts writing samples at the file's beginning.
    void ResetPosition() { m_position = 0; m_sampleEnd = 0; }

private:
    CFileWriter* m_pWriter;
    uint64_t m_position = 0;   // the IStream position
    uint64_t m_sampleEnd = 0;  // where a sample without a time goes
};

}  // namespace standins
