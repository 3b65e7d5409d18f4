// CapturePin: the camera's capture pin. It offers the personality's formats through
// IAMStreamConfig (a format set there is the only one it connects with afterwards), tells its
// category (PIN_CATEGORY_CAPTURE) through IKsPropertySet, and while the graph runs pushes
// numbered frames of the current format at its frame rate, stamped in stream time.
//
// Threads: connection, format and state calls on the graph's or the caller's thread under the
// filter lock; frames on the pin's worker thread (CSourceStream), which enters COM for the JPEG
// encoder and never takes the filter lock.
#pragma once

#include <windows.h>
#include <dshow.h>

#include <dshow/CSourceStream.h>

#include <atomic>
#include <vector>

#include "FrameSchedule.h"
#include "FrameWriter.h"
#include "VideoFormat.h"

namespace testbed {

class CameraFilter;

class CapturePin : public CSourceStream, public IAMStreamConfig, public IKsPropertySet {
public:
    static constexpr wchar_t kName[] = L"Capture";

    // Registers itself with the filter, which owns it.
    CapturePin(CameraFilter* filter, std::vector<VideoFormat> formats, HRESULT* phr);

    DECLARE_IUNKNOWN
    HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    // IAMStreamConfig
    STDMETHODIMP SetFormat(AM_MEDIA_TYPE* pmt) override;
    STDMETHODIMP GetFormat(AM_MEDIA_TYPE** ppmt) override;
    STDMETHODIMP GetNumberOfCapabilities(int* piCount, int* piSize) override;
    STDMETHODIMP GetStreamCaps(int iIndex, AM_MEDIA_TYPE** ppmt, BYTE* pSCC) override;

    // IKsPropertySet: the pin category
    STDMETHODIMP Set(REFGUID guidPropSet, DWORD dwPropID, LPVOID pInstanceData, DWORD cbInstanceData,
                     LPVOID pPropData, DWORD cbPropData) override;
    STDMETHODIMP Get(REFGUID guidPropSet, DWORD dwPropID, LPVOID pInstanceData, DWORD cbInstanceData,
                     LPVOID pPropData, DWORD cbPropData, DWORD* pcbReturned) override;
    STDMETHODIMP QuerySupported(REFGUID guidPropSet, DWORD dwPropID, DWORD* pTypeSupport) override;

    // Media types: before a format is set, every format with the current one first; after, only it.
    HRESULT GetMediaType(int iPosition, CMediaType* pMediaType) override;
    HRESULT CheckMediaType(const CMediaType* pMediaType) override;
    HRESULT SetMediaType(const CMediaType* pMediaType) override;
    HRESULT DecideBufferSize(IMemAllocator* pAlloc, ALLOCATOR_PROPERTIES* pProps) override;

protected:
    HRESULT OnThreadCreate() override;
    HRESULT OnThreadDestroy() override;
    HRESULT FillBuffer(IMediaSample* pSample) override;

private:
    // The type of format `index` at `interval` (0: its default).
    HRESULT MakeMediaType(size_t index, REFERENCE_TIME interval, CMediaType* type) const;
    // SetFormat's work: the format taken (the pin reconnected when connected), or the refusal.
    HRESULT ApplyFormat(const AM_MEDIA_TYPE& requested);
    // Index and interval of a type this pin takes now; false when it takes no such type.
    bool Accepts(const AM_MEDIA_TYPE& type, size_t* index, REFERENCE_TIME* interval) const;

    CameraFilter* m_camera;
    const std::vector<VideoFormat> m_formats;
    // The current format: written under the filter lock while stopped, read by the worker.
    size_t m_current = 0;
    REFERENCE_TIME m_interval = 0;
    bool m_formatSet = false;

    // Worker thread only.
    HRESULT m_comResult = E_FAIL;
    FrameWriter m_writer;
    FrameSchedule m_schedule{1};
    bool m_discontinuity = true;
};

}  // namespace testbed
