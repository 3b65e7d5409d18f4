// CDownScalerFilter: the down-scaler transform filter. Passes RGB24 and YUY2 video through by
// copying each frame into a new output sample, crops 1280x800 to 1280x720 on request, drops
// frames on request, and keeps each delivered frame in the process-wide still buffer, from
// which CaptureStillImage writes a BMP.
//
// Threads: the application's (or a graph editor's) user-interface thread creates, connects
// and controls the filter and calls IDownScaler and INullIPP; the upstream streaming thread
// calls Receive. Locks, in order: the base classes' receive lock, m_csDownScaler (settings;
// held across the frame copy, the still copy and Deliver, and by CaptureStillImage across the
// whole file write), then g_csStillImageBuffer. The crop and drop flags are single bytes read
// without a lock.
#pragma once
#include <windows.h>
#include <dshow.h>
#include <ocidl.h>

#include <atomic>

#include "StillFrameInfo.h"
#include "dshow/CCritSec.h"
#include "dshow/CMediaType.h"
#include "dshow/CTransformFilter.h"
#include "pexa/IDownScaler.h"
#include "pexa/INullIPP.h"

class CDownScalerFilter : public CTransformFilter, public INullIPP, public IDownScaler, public ISpecifyPropertyPages {
public:
    static CUnknown* CreateInstance(IUnknown* pUnkOuter, HRESULT* phr);
    ~CDownScalerFilter() override;

    DECLARE_IUNKNOWN
    HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    CBasePin* GetPin(int n) override;
    HRESULT CheckInputType(const CMediaType* mtIn) override;
    HRESULT CheckTransform(const CMediaType* mtIn, const CMediaType* mtOut) override;
    HRESULT DecideBufferSize(IMemAllocator* pAlloc, ALLOCATOR_PROPERTIES* pProperties) override;
    HRESULT GetMediaType(int iPosition, CMediaType* pMediaType) override;
    HRESULT Receive(IMediaSample* pSample) override;

    // INullIPP
    STDMETHODIMP put_MediaType(CMediaType* pmt) override;
    STDMETHODIMP get_MediaType(CMediaType** pmt) override;
    STDMETHODIMP get_UpstreamPin(IPin** pPin) override;
    STDMETHODIMP get_State(FILTER_STATE* pState) override;

    // IDownScaler
    STDMETHODIMP put_CropImage(BOOL bEnable) override;
    STDMETHODIMP get_CropImage(boolean* pbEnabled) override;
    STDMETHODIMP CaptureStillImage(BYTE* pBuffer, UINT cbBuffer, const WCHAR* pszPath) override;
    STDMETHODIMP put_DropFrames(BOOL bDrop) override;

    // ISpecifyPropertyPages
    STDMETHODIMP GetPages(CAUUID* pPages) override;

private:
    CDownScalerFilter(const wchar_t* pName, IUnknown* pUnkOuter, HRESULT* phr);

    BOOL CanPerformDownScaler(const CMediaType* pMediaType);
    // frameInfo's geometry from the header of the type GetMediaType offers.
    void RecordFrameGeometry(const BITMAPINFOHEADER& bih);
    HRESULT InitializeOutputSample(IMediaSample* pSample, IMediaSample** ppOutSample);
    HRESULT CopyAndDeliver(IMediaSample* pSample);
    void FixOverlayPitch();
    bool Cropping() const { return m_bEnableCropImage != 0 && m_bSourceIs1280x800; }

    CMediaType m_mtChosen;       // preferred type from put_MediaType
    CCritSec m_csDownScaler;     // settings lock
    StillFrameInfo frameInfo;    // geometry of the delivered frames
    WORD m_wBitCount = 24;       // bits per pixel of the crop offset
    std::atomic<BYTE> m_bEnableCropImage{0};
    bool m_bSourceIs1280x800 = false;  // set while connecting, read while streaming
    std::atomic<BYTE> m_bDropFrames{0};
};
