#include "CDownScalerFilter.h"

#include <dvdmedia.h>
#include <wrl/client.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "CDownScalerInputPin.h"
#include "CaptureImageToFile.h"
#include "StillImageBuffer.h"
#include "TraceLog.h"
#include "dshow/CTransformInputPin.h"
#include "dshow/CTransformOutputPin.h"
#include "dshow/MediaTypeUtil.h"

using Microsoft::WRL::ComPtr;

namespace {

// 40 lines of 1280 pixels, in pixels: the band left out at the top when cropping 800 to 720.
const DWORD kCropPixels = 51200;

// The format block of a video-info type, or NULL when the type has none of the right size.
const VIDEOINFOHEADER* VideoInfo(const AM_MEDIA_TYPE* pmt) {
    if (pmt->formattype != FORMAT_VideoInfo || !pmt->pbFormat || pmt->cbFormat < sizeof(VIDEOINFOHEADER))
        return nullptr;
    return reinterpret_cast<const VIDEOINFOHEADER*>(pmt->pbFormat);
}

const VIDEOINFOHEADER2* VideoInfo2(const AM_MEDIA_TYPE* pmt) {
    if (pmt->formattype != FORMAT_VideoInfo2 || !pmt->pbFormat || pmt->cbFormat < sizeof(VIDEOINFOHEADER2))
        return nullptr;
    return reinterpret_cast<const VIDEOINFOHEADER2*>(pmt->pbFormat);
}

// Every step after the type checks reads the header of a video-info type.
bool HasVideoInfoHeader(const AM_MEDIA_TYPE* pmt) {
    return VideoInfo(pmt) || VideoInfo2(pmt);
}

void TraceGeometry(const CMediaType* pmt, const char* pszSide) {
    if (const VIDEOINFOHEADER2* pVih2 = VideoInfo2(pmt)) {
        TraceLog("CDownScalerFilter::CheckTransform[VIDEOINFOHEADER2] %s %dx%d", pszSide, pVih2->bmiHeader.biWidth,
                 pVih2->bmiHeader.biHeight);
    } else if (const VIDEOINFOHEADER* pVih = VideoInfo(pmt)) {
        const BITMAPINFOHEADER& bih = pVih->bmiHeader;
        TraceLog("CDownScalerFilter::CheckTransform[BITMAPINFOHEADER] %s biSize=%d", pszSide, bih.biSize);
        TraceLog("CDownScalerFilter::CheckTransform[BITMAPINFOHEADER] %s %d x %d", pszSide, bih.biWidth, bih.biHeight);
        TraceLog("CDownScalerFilter::CheckTransform[BITMAPINFOHEADER] %s biBitCount=%d", pszSide, bih.biBitCount);
        TraceLog("CDownScalerFilter::CheckTransform[BITMAPINFOHEADER] %s biSizeImage=%d", pszSide, bih.biSizeImage);
    }
}

}  // namespace

CDownScalerFilter::CDownScalerFilter(const wchar_t* pName, IUnknown* pUnkOuter, HRESULT*)
    : CTransformFilter(pName, pUnkOuter, CLSID_DownScaler), frameInfo() {
    TraceLog("CDownScalerFilter::CDownScalerFilter[IN]");
    {
        // A new filter starts from a black last frame, also for the other filters of the process.
        CAutoLock lock(&g_csStillImageBuffer);
        std::memset(g_StillImageBuffer, 0, kStillImageBufferSize);
    }
    frameInfo.Overlay = g_StillImageBuffer;
    TraceLog("CDownScalerFilter::CDownScalerFilter[OUT]");
}

CDownScalerFilter::~CDownScalerFilter() {
    TraceLog("CDownScalerFilter::~CDownScalerFilter[IN]");
    TraceLog("CDownScalerFilter::~CDownScalerFilter[OUT]");
}

CUnknown* CDownScalerFilter::CreateInstance(IUnknown* pUnkOuter, HRESULT* phr) {
    TraceLog("CDownScalerFilter::CreateInstance[IN]");
    CDownScalerFilter* pFilter = new (std::nothrow) CDownScalerFilter(L"Kavrel Down Scaler", pUnkOuter, phr);
    if (!pFilter && phr) *phr = E_OUTOFMEMORY;
    // Each new filter object re-reads pexa.ini.
    ReadLogLevel();
    TraceLog("CDownScalerFilter::CreateInstance ================== Filter Starts ======================");
    TraceLog("CDownScalerFilter::CreateInstance[OUT]");
    return pFilter;
}

HRESULT STDMETHODCALLTYPE CDownScalerFilter::NonDelegatingQueryInterface(REFIID riid, void** ppv) {
    TraceLog("CDownScalerFilter::NonDelegatingQueryInterface[IN]");
    HRESULT hr;
    if (!ppv)
        hr = E_POINTER;
    else if (riid == IID_INullIPP)
        hr = GetInterface(static_cast<INullIPP*>(this), ppv);
    else if (riid == IID_IDownScaler)
        hr = GetInterface(static_cast<IDownScaler*>(this), ppv);
    else if (riid == IID_ISpecifyPropertyPages)
        hr = GetInterface(static_cast<ISpecifyPropertyPages*>(this), ppv);
    else
        hr = CTransformFilter::NonDelegatingQueryInterface(riid, ppv);
    TraceLog("CDownScalerFilter::NonDelegatingQueryInterface[OUT] hr=0x%x", hr);
    return hr;
}

CBasePin* CDownScalerFilter::GetPin(int n) {
    TraceLog("CDownScalerFilter::GetPin[IN] %d", n);
    if (!m_pInput || !m_pOutput) {
        HRESULT hr = S_OK;
        m_pInput.reset(new (std::nothrow) CDownScalerInputPin(L"Kavrel Down Scaler input pin", this, &hr, L"Input"));
        if (!m_pInput || FAILED(hr)) {
            TraceLog("CDownScalerFilter::GetPin[ERROR] input pin hr=0x%x", hr);
            m_pInput.reset();
            TraceLog("CDownScalerFilter::GetPin[OUT] NULL");
            return nullptr;
        }
        m_pOutput.reset(new (std::nothrow) CTransformOutputPin(L"Kavrel Down Scaler output pin", this, &hr, L"Output"));
        if (!m_pOutput || FAILED(hr)) {
            TraceLog("CDownScalerFilter::GetPin[ERROR] output pin hr=0x%x", hr);
            m_pOutput.reset();
            m_pInput.reset();
            TraceLog("CDownScalerFilter::GetPin[OUT] NULL");
            return nullptr;
        }
    }
    CBasePin* pPin = nullptr;
    if (n == 0) pPin = m_pInput.get();
    if (n == 1) pPin = m_pOutput.get();
    TraceLog("CDownScalerFilter::GetPin[OUT]");
    return pPin;
}

BOOL CDownScalerFilter::CanPerformDownScaler(const CMediaType* pMediaType) {
    TraceLog("CDownScalerFilter::CanPerformDownScaler[IN]");
    if (*pMediaType->Type() == MEDIATYPE_Video) {
        if (*pMediaType->Subtype() == MEDIASUBTYPE_RGB24) {
            frameInfo.PixelFormat = kPixelFormatRGB24;
            TraceLog("CDownScalerFilter::CanPerformDownScaler IsEqualGUID(*pMediaType->Subtype(), "
                     "MEDIASUBTYPE_RGB24)!!! ===> TRUE");
            TraceLog("CDownScalerFilter::CanPerformDownScaler[OUT] TRUE");
            return TRUE;
        }
        if (*pMediaType->Subtype() == MEDIASUBTYPE_YUY2) {
            frameInfo.PixelFormat = kPixelFormatYUY2;
            TraceLog("CDownScalerFilter::CanPerformDownScaler IsEqualGUID(*pMediaType->Subtype(), "
                     "MEDIASUBTYPE_YUY2)!!! ===> TRUE");
            TraceLog("CDownScalerFilter::CanPerformDownScaler[OUT] TRUE");
            return TRUE;
        }
    }
    TraceLog("CDownScalerFilter::CanPerformDownScaler Exit!!! ===> FALSE");
    TraceLog("CDownScalerFilter::CanPerformDownScaler[OUT] FALSE");
    return FALSE;
}

HRESULT CDownScalerFilter::CheckInputType(const CMediaType* mtIn) {
    TraceLog("CDownScalerFilter::CheckInputType[IN]");
    if (!mtIn) {
        TraceLog("CDownScalerFilter::CheckInputType[OUT] return E_POINTER");
        return E_POINTER;
    }
    if (!HasVideoInfoHeader(mtIn)) {
        TraceLog("CDownScalerFilter::CheckInputType[OUT] return E_INVALIDARG");
        return E_INVALIDARG;
    }
    if (CanPerformDownScaler(mtIn)) {
        TraceLog("CDownScalerFilter::CheckInputType[OUT] return NOERROR");
        return S_OK;
    }
    TraceLog("CDownScalerFilter::CheckInputType[OUT] return E_FAIL");
    return E_FAIL;
}

HRESULT CDownScalerFilter::CheckTransform(const CMediaType* mtIn, const CMediaType* mtOut) {
    TraceLog("CDownScalerFilter::CheckTransform[IN]");
    if (!mtIn || !mtOut) {
        TraceLog("CDownScalerFilter::CheckTransform[OUT] E_POINTER");
        return E_POINTER;
    }
    if (*mtOut->Type() != MEDIATYPE_Video || !HasVideoInfoHeader(mtOut)) {
        TraceLog("CDownScalerFilter::CheckTransform[OUT] VFW_E_TYPE_NOT_ACCEPTED");
        return VFW_E_TYPE_NOT_ACCEPTED;
    }
    TraceGeometry(mtIn, "[INPUT]");
    TraceGeometry(mtOut, "[OUTPUT]");
    if (CanPerformDownScaler(mtIn) && (m_bEnableCropImage != 0 || *mtIn == *mtOut)) {
        TraceLog("CDownScalerFilter::CheckTransform[OUT] NOERROR");
        return S_OK;
    }
    TraceLog("CDownScalerFilter::CheckTransform[OUT] E_FAIL");
    return E_FAIL;
}

HRESULT CDownScalerFilter::GetMediaType(int iPosition, CMediaType* pMediaType) {
    TraceLog("CDownScalerFilter::GetMediaType[IN]");
    if (!m_pInput || !m_pInput->IsConnected()) {
        TraceLog("CDownScalerFilter::GetMediaType[OUT]  not connected!!!");
        return E_UNEXPECTED;
    }
    if (iPosition < 0) {
        TraceLog("CDownScalerFilter::GetMediaType[OUT]  iPosition<0!!!");
        return E_INVALIDARG;
    }
    if (iPosition > 0) {
        TraceLog("CDownScalerFilter::GetMediaType[OUT]  iPosition>0!!!");
        return VFW_S_NO_MORE_ITEMS;
    }
    if (!pMediaType) {
        TraceLog("CDownScalerFilter::GetMediaType[OUT] E_POINTER");
        return E_POINTER;
    }
    CMediaType mt;
    HRESULT hr = mt.Set(m_pInput->CurrentMediaType());
    if (FAILED(hr)) {
        TraceLog("CDownScalerFilter::GetMediaType[OUT] hr=0x%x", hr);
        return hr;
    }

    if (const VIDEOINFOHEADER2* pVih2 = VideoInfo2(&mt)) {
        const BITMAPINFOHEADER& bih = pVih2->bmiHeader;
        TraceLog("CDownScalerFilter::GetMediaType[VIDEOINFOHEADER2] %dx%d", bih.biWidth, bih.biHeight);
        // Offered unchanged and never cropped; its frames still need their geometry, or they
        // would be delivered empty.
        RecordFrameGeometry(bih);
    } else if (VideoInfo(&mt)) {
        BITMAPINFOHEADER& bih = reinterpret_cast<VIDEOINFOHEADER*>(mt.Format())->bmiHeader;
        TraceLog("CDownScalerFilter::GetMediaType[BITMAPINFOHEADER] biSize=%d", bih.biSize);
        TraceLog("CDownScalerFilter::GetMediaType[BITMAPINFOHEADER] %d x %d", bih.biWidth, bih.biHeight);
        TraceLog("CDownScalerFilter::GetMediaType[BITMAPINFOHEADER] biBitCount=%d", bih.biBitCount);
        TraceLog("CDownScalerFilter::GetMediaType[BITMAPINFOHEADER] biSizeImage=%d", bih.biSizeImage);
        if (bih.biWidth == 1280 && bih.biHeight == 800) {
            m_bSourceIs1280x800 = true;
            if (m_bEnableCropImage != 0) {
                TraceLog("CDownScalerFilter::GetMediaType 1280x800 ===> 1280x720");
                bih.biHeight = 720;
                bih.biSizeImage = static_cast<DWORD>(bih.biBitCount / 8) * static_cast<DWORD>(bih.biWidth) * 720;
                m_wBitCount = bih.biBitCount;
                TraceLog("CDownScalerFilter::GetMediaType[BITMAPINFOHEADER] [1280x720] biSize=%d", bih.biSize);
            }
        }
        RecordFrameGeometry(bih);
    }
    hr = pMediaType->Set(mt);
    TraceLog("CDownScalerFilter::GetMediaType[OUT]");
    return hr;
}

void CDownScalerFilter::RecordFrameGeometry(const BITMAPINFOHEADER& bih) {
    frameInfo.Width = bih.biWidth;
    frameInfo.Height = bih.biHeight;
    frameInfo.Pitch = (bih.biBitCount / 8) * bih.biWidth;
    frameInfo.ImageSize = bih.biSizeImage;
}

HRESULT CDownScalerFilter::DecideBufferSize(IMemAllocator* pAlloc, ALLOCATOR_PROPERTIES* pProperties) {
    TraceLog("CDownScalerFilter::DecideBufferSize[IN]");
    if (!m_pInput || !m_pInput->IsConnected()) {
        TraceLog("CDownScalerFilter::DecideBufferSize[OUT] [ERORR] IsConnected() E_UNEXPECTED");
        return E_UNEXPECTED;
    }
    if (!pAlloc || !pProperties) {
        TraceLog("CDownScalerFilter::DecideBufferSize[OUT] E_POINTER");
        return E_POINTER;
    }
    ComPtr<IMemAllocator> inputAllocator;
    HRESULT hr = m_pInput->GetAllocator(&inputAllocator);
    ALLOCATOR_PROPERTIES inProps = {};
    if (SUCCEEDED(hr)) hr = inputAllocator->GetProperties(&inProps);
    if (FAILED(hr)) {
        TraceLog("CDownScalerFilter::DecideBufferSize[OUT] hr=0x%x", hr);
        return hr;
    }
    TraceLog("CDownScalerFilter::DecideBufferSize InProps.cbBuffer=%d", inProps.cbBuffer);

    pProperties->cbBuffer = Cropping() ? static_cast<LONG>(frameInfo.ImageSize) : inProps.cbBuffer;
    TraceLog("CDownScalerFilter::DecideBufferSize pProperties.cbBuffer=%d", pProperties->cbBuffer);
    pProperties->cBuffers = 1;

    ALLOCATOR_PROPERTIES actual = {};
    hr = pAlloc->SetProperties(pProperties, &actual);
    if (FAILED(hr)) {
        TraceLog("CDownScalerFilter::DecideBufferSize[OUT] [ERORR] SetProperties() FAILURE!!!");
        return hr;
    }
    if (actual.cBuffers < pProperties->cBuffers || actual.cbBuffer < pProperties->cbBuffer) {
        TraceLog("CDownScalerFilter::DecideBufferSize[OUT] E_FAIL");
        return E_FAIL;
    }
    TraceLog("CDownScalerFilter::DecideBufferSize[OUT]");
    return S_OK;
}

HRESULT CDownScalerFilter::Receive(IMediaSample* pSample) {
    TraceLog("CDownScalerFilter::Receive[IN]");
    HRESULT hr;
    // Control data passes untouched, even while frames are dropped.
    if (m_pInput->SampleProps().dwStreamId != AM_STREAM_MEDIA)
        hr = m_pOutput->Deliver(pSample);
    else if (m_bDropFrames != 0)
        hr = S_OK;
    else
        hr = CopyAndDeliver(pSample);
    TraceLog("CDownScalerFilter::Receive[OUT] hr=0x%x", hr);
    return hr;
}

HRESULT CDownScalerFilter::CopyAndDeliver(IMediaSample* pSample) {
    CAutoLock lock(&m_csDownScaler);
    TraceLog("CDownScalerFilter::CopyAndDeliver[IN]");

    REFERENCE_TIME tStart = 0, tStop = 0;
    const HRESULT hrTime = pSample->GetTime(&tStart, &tStop);
    LONGLONG mStart = 0, mStop = 0;
    const bool mediaTimeRead = SUCCEEDED(pSample->GetMediaTime(&mStart, &mStop));
    BYTE* pIn = nullptr;
    if (FAILED(pSample->GetPointer(&pIn))) pIn = nullptr;

    ComPtr<IMediaSample> out;
    if (FAILED(InitializeOutputSample(pSample, &out))) {
        TraceLog("CDownScalerFilter::CopyAndDeliver[OUT] no output sample: the frame is lost");
        return S_OK;
    }
    BYTE* pOut = nullptr;
    if (FAILED(out->GetPointer(&pOut))) pOut = nullptr;
    const LONG outLength = out->GetActualDataLength();

    // Never read past the input's data, whatever the agreed geometry says.
    const DWORD offset = Cropping() ? static_cast<DWORD>(m_wBitCount / 8) * kCropPixels : 0;
    const LONG inLength = pSample->GetActualDataLength();
    const DWORD available = (pIn && inLength > 0 && static_cast<DWORD>(inLength) > offset)
                                ? static_cast<DWORD>(inLength) - offset : 0;
    const BYTE* pRead = pIn ? pIn + offset : nullptr;

    if (pOut && outLength > 0) {
        const DWORD n = std::min({static_cast<DWORD>(outLength), frameInfo.ImageSize, available});
        if (n) std::memcpy(pOut, pRead, n);
    }
    {
        CAutoLock still(&g_csStillImageBuffer);
        const DWORD n = std::min({frameInfo.ImageSize, available, kStillImageBufferSize});
        if (n) std::memcpy(g_StillImageBuffer, pRead, n);
    }

    if (SUCCEEDED(hrTime)) out->SetTime(&tStart, hrTime == VFW_S_NO_STOP_TIME ? nullptr : &tStop);
    if (mediaTimeRead) out->SetMediaTime(&mStart, &mStop);
    out->SetActualDataLength(static_cast<LONG>(frameInfo.ImageSize));

    m_pOutput->Deliver(out.Get());  // a refusal downstream is not upstream's business
    TraceLog("CDownScalerFilter::CopyAndDeliver[OUT]");
    return S_OK;
}

HRESULT CDownScalerFilter::InitializeOutputSample(IMediaSample* pSample, IMediaSample** ppOutSample) {
    TraceLog("CDownScalerFilter::InitializeOutputSample[IN]");
    *ppOutSample = nullptr;
    const AM_SAMPLE2_PROPERTIES& props = m_pInput->SampleProps();
    DWORD flags = m_bSampleSkipped ? AM_GBF_PREVFRAMESKIPPED : 0;
    if (!(props.dwSampleFlags & AM_SAMPLE_SPLICEPOINT)) flags |= AM_GBF_NOTASYNCPOINT;
    ComPtr<IMediaSample> out;
    HRESULT hr = m_pOutput->GetDeliveryBuffer(&out, nullptr, nullptr, flags);
    if (FAILED(hr)) {
        TraceLog("CDownScalerFilter::InitializeOutputSample[ERROR] GetDeliveryBuffer hr=0x%x", hr);
        TraceLog("CDownScalerFilter::InitializeOutputSample[OUT] hr=0x%x", hr);
        return hr;
    }

    // The downstream filter changed the format: adopt it (frames keep the agreed geometry).
    UniqueMediaType changed;
    if (out->GetMediaType(changed.Receive()) == S_OK && changed) {
        CMediaType mt;
        if (SUCCEEDED(mt.Set(*changed.Get()))) m_pOutput->SetMediaType(&mt);
        FixOverlayPitch();
    }

    ComPtr<IMediaSample2> out2;
    if (SUCCEEDED(out.As(&out2))) {
        const DWORD cb = offsetof(AM_SAMPLE2_PROPERTIES, dwStreamId);  // up to the time stamps: 32 bytes
        AM_SAMPLE2_PROPERTIES outProps = {};
        hr = out2->GetProperties(cb, reinterpret_cast<BYTE*>(&outProps));
        if (SUCCEEDED(hr)) {
            outProps.cbData = cb;
            outProps.dwTypeSpecificFlags = 0;
            outProps.dwSampleFlags = (outProps.dwSampleFlags & AM_SAMPLE_TYPECHANGED) |
                                     (props.dwSampleFlags & ~static_cast<DWORD>(AM_SAMPLE_TYPECHANGED));
            outProps.tStart = props.tStart;
            outProps.tStop = props.tStop;
            out2->SetProperties(cb, reinterpret_cast<const BYTE*>(&outProps));
        }
        if (props.dwSampleFlags & AM_SAMPLE_DATADISCONTINUITY) m_bSampleSkipped = false;
    } else {
        if (props.dwSampleFlags & AM_SAMPLE_SPLICEPOINT) out->SetSyncPoint(TRUE);
        if (props.dwSampleFlags & AM_SAMPLE_DATADISCONTINUITY) {
            out->SetDiscontinuity(TRUE);
            m_bSampleSkipped = false;
        }
    }
    *ppOutSample = out.Detach();
    TraceLog("CDownScalerFilter::InitializeOutputSample[OUT]");
    return S_OK;
}

void CDownScalerFilter::FixOverlayPitch() {
    TraceLog("CDownScalerFilter::FixOverlayPitch[IN]");
}

STDMETHODIMP CDownScalerFilter::put_MediaType(CMediaType* pmt) {
    TraceLog("CDownScalerFilter::put_MediaType[IN]");
    CAutoLock lock(&m_csDownScaler);
    if (!pmt) {
        // No type: no particular type is preferred any more. The connection stays as it is.
        m_mtChosen.InitMediaType();
        TraceLog("CDownScalerFilter::put_MediaType[OUT] preference forgotten");
        return S_OK;
    }
    if (m_State == State_Running) {
        TraceLog("CDownScalerFilter::put_MediaType[OUT] E_UNEXPECTED");
        return E_UNEXPECTED;
    }
    if (m_pInput && m_pInput->IsConnected() && m_pInput->GetConnected()->QueryAccept(pmt) != S_OK) {
        ::MessageBoxW(nullptr, L"Upstream filter cannot provide this type", L"Format Selection",
                      MB_ICONEXCLAMATION | MB_OK);
        TraceLog("CDownScalerFilter::put_MediaType[OUT] VFW_E_TYPE_NOT_ACCEPTED");
        return VFW_E_TYPE_NOT_ACCEPTED;
    }
    if (m_pOutput && m_pOutput->IsConnected() && m_pOutput->GetConnected()->QueryAccept(pmt) != S_OK) {
        ::MessageBoxW(nullptr, L"Downstream filter cannot accept this type", L"Format Selection",
                      MB_ICONEXCLAMATION | MB_OK);
        TraceLog("CDownScalerFilter::put_MediaType[OUT] VFW_E_TYPE_NOT_ACCEPTED");
        return VFW_E_TYPE_NOT_ACCEPTED;
    }
    HRESULT hr = m_mtChosen.Set(*pmt);
    if (FAILED(hr)) {
        TraceLog("CDownScalerFilter::put_MediaType[OUT] hr=0x%x", hr);
        return hr;
    }
    if (m_pInput && m_pInput->IsConnected() && m_pInput->CurrentMediaType() != m_mtChosen && m_pGraph) {
        // With the type, so that the input really connects with the chosen one; graphs
        // without ReconnectEx reconnect with a type of the upstream pin's choice.
        ComPtr<IFilterGraph2> graph2;
        if (SUCCEEDED(m_pGraph->QueryInterface(IID_PPV_ARGS(&graph2))))
            hr = graph2->ReconnectEx(m_pInput.get(), &m_mtChosen);
        else
            hr = m_pGraph->Reconnect(m_pInput.get());
        TraceLog("CDownScalerFilter::put_MediaType reconnect hr=0x%x", hr);
    }
    TraceLog("CDownScalerFilter::put_MediaType[OUT]");
    return S_OK;
}

STDMETHODIMP CDownScalerFilter::get_MediaType(CMediaType** pmt) {
    TraceLog("CDownScalerFilter::get_MediaType[IN]");
    if (!pmt) {
        TraceLog("CDownScalerFilter::get_MediaType[OUT] E_POINTER");
        return E_POINTER;
    }
    CAutoLock lock(&m_csDownScaler);
    *pmt = &m_mtChosen;
    TraceLog("CDownScalerFilter::get_MediaType[OUT]");
    return S_OK;
}

STDMETHODIMP CDownScalerFilter::get_UpstreamPin(IPin** pPin) {
    TraceLog("CDownScalerFilter::get_UpstreamPin[IN]");
    if (!pPin) {
        TraceLog("CDownScalerFilter::get_UpstreamPin[OUT] E_POINTER");
        return E_POINTER;
    }
    CAutoLock lock(&m_csDownScaler);
    *pPin = (m_pInput && m_pInput->IsConnected()) ? m_pInput->GetConnected() : nullptr;
    if (*pPin) (*pPin)->AddRef();
    TraceLog("CDownScalerFilter::get_UpstreamPin[OUT]");
    return S_OK;
}

STDMETHODIMP CDownScalerFilter::get_State(FILTER_STATE* pState) {
    TraceLog("CDownScalerFilter::get_State[IN]");
    if (!pState) {
        TraceLog("CDownScalerFilter::get_State[OUT] E_POINTER");
        return E_POINTER;
    }
    CAutoLock lock(&m_csDownScaler);
    *pState = m_State;
    TraceLog("CDownScalerFilter::get_State[OUT] %d", static_cast<int>(*pState));
    return S_OK;
}

STDMETHODIMP CDownScalerFilter::put_CropImage(BOOL bEnable) {
    TraceLog("CDownScalerFilter::put_CropImage[IN]");
    const BYTE b = static_cast<BYTE>(bEnable & 0xFF);
    m_bEnableCropImage = b;
    TraceLog("CDownScalerFilter::put_CropImage m_bEnableCropImage=%d", b);
    TraceLog("CDownScalerFilter::put_CropImage[OUT]");
    return S_OK;
}

STDMETHODIMP CDownScalerFilter::get_CropImage(boolean* pbEnabled) {
    TraceLog("CDownScalerFilter::get_CropImage[IN]");
    if (!pbEnabled) {
        TraceLog("CDownScalerFilter::get_CropImage[OUT] E_POINTER");
        return E_POINTER;
    }
    *pbEnabled = m_bEnableCropImage;
    TraceLog("CDownScalerFilter::get_CropImage[OUT]");
    return S_OK;
}

STDMETHODIMP CDownScalerFilter::CaptureStillImage(BYTE* pBuffer, UINT cbBuffer, const WCHAR* pszPath) {
    // The streaming thread waits while the picture is taken: it is never mixed from two frames.
    CAutoLock lock(&m_csDownScaler);
    CAutoLock still(&g_csStillImageBuffer);
    TraceLog("CDownScalerFilter::CaptureStillImage[IN]");
    if (pBuffer) {
        const DWORD n = std::min({static_cast<DWORD>(cbBuffer), frameInfo.ImageSize, kStillImageBufferSize});
        std::memcpy(pBuffer, g_StillImageBuffer, n);
    }
    CaptureImageToFile(frameInfo, pszPath);
    TraceLog("CDownScalerFilter::CaptureStillImage[OUT]");
    return S_OK;
}

STDMETHODIMP CDownScalerFilter::put_DropFrames(BOOL bDrop) {
    CAutoLock lock(&m_csDownScaler);
    TraceLog("CDownScalerFilter::put_DropFrames[IN]");
    m_bDropFrames = static_cast<BYTE>(bDrop & 0xFF);
    TraceLog("CDownScalerFilter::put_DropFrames m_bDropFrames=%d", static_cast<int>(m_bDropFrames));
    TraceLog("CDownScalerFilter::put_DropFrames[OUT]");
    return S_OK;
}

STDMETHODIMP CDownScalerFilter::GetPages(CAUUID* pPages) {
    TraceLog("CDownScalerFilter::GetPages[IN]");
    if (!pPages) {
        TraceLog("CDownScalerFilter::GetPages[OUT] E_POINTER");
        return E_POINTER;
    }
    pPages->cElems = 0;
    pPages->pElems = static_cast<GUID*>(::CoTaskMemAlloc(sizeof(GUID)));
    if (!pPages->pElems) {
        TraceLog("CDownScalerFilter::GetPages[OUT] E_OUTOFMEMORY");
        return E_OUTOFMEMORY;
    }
    pPages->cElems = 1;
    pPages->pElems[0] = CLSID_DownScalerPropertyPage;
    TraceLog("CDownScalerFilter::GetPages[OUT]");
    return S_OK;
}
