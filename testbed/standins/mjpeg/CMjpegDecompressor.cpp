#include "CMjpegDecompressor.h"

#include <cstring>
#include <new>

#include "ColourConversion.h"
#include "VideoFormat.h"
#include "dshow/CTransformInputPin.h"
#include "dshow/CTransformOutputPin.h"

using Microsoft::WRL::ComPtr;

namespace standins {

namespace {

const LONG kMaxDimension = 8192;

}  // namespace

CUnknown* CMjpegDecompressor::CreateInstance(IUnknown* pUnkOuter, HRESULT* phr) {
    HRESULT hr = S_OK;
    CMjpegDecompressor* pFilter = new (std::nothrow) CMjpegDecompressor(pUnkOuter, &hr);
    if (!pFilter) hr = E_OUTOFMEMORY;
    if (FAILED(hr)) {
        delete pFilter;
        if (phr) *phr = hr;
        return nullptr;
    }
    return pFilter;
}

CMjpegDecompressor::CMjpegDecompressor(IUnknown* pUnkOuter, HRESULT* phr)
    : CTransformFilter(L"MJPEG Decompressor", pUnkOuter, CLSID_MjpegDec) {
    *phr = ::CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&m_pFactory));
}

HRESULT CMjpegDecompressor::CheckInputType(const CMediaType* mtIn) {
    const BITMAPINFOHEADER* bih = VideoInfoBitmap(mtIn);
    if (*mtIn->Type() != MEDIATYPE_Video || !bih) return VFW_E_TYPE_NOT_ACCEPTED;
    if (*mtIn->Subtype() != MEDIASUBTYPE_MJPG && bih->biCompression != MAKEFOURCC('M', 'J', 'P', 'G'))
        return VFW_E_TYPE_NOT_ACCEPTED;
    if (bih->biWidth <= 0 || bih->biWidth > kMaxDimension || bih->biHeight == 0 || bih->biHeight < -kMaxDimension ||
        bih->biHeight > kMaxDimension)
        return VFW_E_TYPE_NOT_ACCEPTED;
    return S_OK;
}

HRESULT CMjpegDecompressor::GetMediaType(int iPosition, CMediaType* pMediaType) {
    if (!m_pInput || !m_pInput->IsConnected()) return E_UNEXPECTED;
    if (iPosition < 0) return E_INVALIDARG;
    const CMediaType& in = m_pInput->CurrentMediaType();
    const VIDEOINFOHEADER& vihIn = *reinterpret_cast<const VIDEOINFOHEADER*>(in.Format());
    const LONG width = vihIn.bmiHeader.biWidth;
    const LONG height = AbsHeight(vihIn.bmiHeader);
    // RGB24 first; YUY2 only for even widths.
    if (iPosition > 1 || (iPosition == 1 && width % 2)) return VFW_S_NO_MORE_ITEMS;
    const bool rgb = iPosition == 0;

    pMediaType->InitMediaType();
    pMediaType->SetType(&MEDIATYPE_Video);
    pMediaType->SetSubtype(rgb ? &MEDIASUBTYPE_RGB24 : &MEDIASUBTYPE_YUY2);
    pMediaType->SetFormatType(&FORMAT_VideoInfo);
    auto* vih = reinterpret_cast<VIDEOINFOHEADER*>(pMediaType->AllocFormatBuffer(sizeof(VIDEOINFOHEADER)));
    if (!vih) return E_OUTOFMEMORY;
    vih->AvgTimePerFrame = vihIn.AvgTimePerFrame;
    BITMAPINFOHEADER& bih = vih->bmiHeader;
    bih.biSize = sizeof(bih);
    bih.biWidth = width;
    bih.biHeight = height;
    bih.biPlanes = 1;
    bih.biBitCount = rgb ? 24 : 16;
    bih.biCompression = rgb ? BI_RGB : MAKEFOURCC('Y', 'U', 'Y', '2');
    bih.biSizeImage = static_cast<DWORD>((rgb ? RgbStride(width, 24) : width * 2) * height);
    vih->dwBitRate = static_cast<DWORD>(vihIn.AvgTimePerFrame > 0 ? bih.biSizeImage * 8ll * 10000000 / vihIn.AvgTimePerFrame : 0);
    pMediaType->SetSampleSize(bih.biSizeImage);
    pMediaType->SetTemporalCompression(FALSE);
    return S_OK;
}

HRESULT CMjpegDecompressor::CheckTransform(const CMediaType* mtIn, const CMediaType* mtOut) {
    const BITMAPINFOHEADER* in = VideoInfoBitmap(mtIn);
    const BITMAPINFOHEADER* out = VideoInfoBitmap(mtOut);
    if (!in || !out || *mtOut->Type() != MEDIATYPE_Video) return VFW_E_TYPE_NOT_ACCEPTED;
    const LONG height = AbsHeight(*in);
    const bool rgb = *mtOut->Subtype() == MEDIASUBTYPE_RGB24 && out->biBitCount == 24 && out->biCompression == BI_RGB;
    const bool yuy2 = *mtOut->Subtype() == MEDIASUBTYPE_YUY2 && in->biWidth % 2 == 0;
    if (!rgb && !yuy2) return VFW_E_TYPE_NOT_ACCEPTED;
    if (out->biWidth != in->biWidth || (out->biHeight != height && out->biHeight != -height)) return VFW_E_TYPE_NOT_ACCEPTED;
    return S_OK;
}

HRESULT CMjpegDecompressor::DecideBufferSize(IMemAllocator* pAlloc, ALLOCATOR_PROPERTIES* pProperties) {
    if (!m_pOutput || !m_pOutput->IsConnected()) return E_UNEXPECTED;
    const BITMAPINFOHEADER* bih = VideoInfoBitmap(&m_pOutput->CurrentMediaType());
    if (!bih) return E_UNEXPECTED;
    const LONG height = AbsHeight(*bih);
    const LONG size = bih->biBitCount == 24 ? RgbStride(bih->biWidth, 24) * height : bih->biWidth * 2 * height;
    pProperties->cBuffers = 1;
    pProperties->cbBuffer = size;
    if (pProperties->cbAlign <= 0) pProperties->cbAlign = 1;
    ALLOCATOR_PROPERTIES actual = {};
    HRESULT hr = pAlloc->SetProperties(pProperties, &actual);
    if (FAILED(hr)) return hr;
    return actual.cBuffers < 1 || actual.cbBuffer < size ? E_FAIL : S_OK;
}

bool CMjpegDecompressor::Decode(const BYTE* pData, LONG length, LONG width, LONG height) {
    ComPtr<IWICStream> stream;
    ComPtr<IWICBitmapDecoder> decoder;
    ComPtr<IWICBitmapFrameDecode> frame;
    ComPtr<IWICFormatConverter> converter;
    UINT w = 0, h = 0;
    HRESULT hr = m_pFactory->CreateStream(&stream);
    if (SUCCEEDED(hr)) hr = stream->InitializeFromMemory(const_cast<BYTE*>(pData), static_cast<DWORD>(length));
    if (SUCCEEDED(hr)) hr = m_pFactory->CreateDecoderFromStream(stream.Get(), nullptr, WICDecodeMetadataCacheOnDemand, &decoder);
    if (SUCCEEDED(hr)) hr = decoder->GetFrame(0, &frame);
    if (SUCCEEDED(hr)) hr = frame->GetSize(&w, &h);
    if (FAILED(hr) || w != static_cast<UINT>(width) || h != static_cast<UINT>(height)) return false;
    if (SUCCEEDED(hr)) hr = m_pFactory->CreateFormatConverter(&converter);
    if (SUCCEEDED(hr))
        hr = converter->Initialize(frame.Get(), GUID_WICPixelFormat24bppBGR, WICBitmapDitherTypeNone, nullptr, 0.0,
                                   WICBitmapPaletteTypeCustom);
    const UINT stride = static_cast<UINT>(width) * 3;
    try {
        m_bgr.resize(static_cast<size_t>(stride) * static_cast<size_t>(height));
    } catch (...) {
        return false;
    }
    if (SUCCEEDED(hr)) hr = converter->CopyPixels(nullptr, stride, static_cast<UINT>(m_bgr.size()), m_bgr.data());
    return SUCCEEDED(hr);
}

HRESULT CMjpegDecompressor::Transform(IMediaSample* pIn, IMediaSample* pOut) {
    const BITMAPINFOHEADER& out = *VideoInfoBitmap(&m_pOutput->CurrentMediaType());
    const LONG width = out.biWidth;
    const LONG height = AbsHeight(out);
    BYTE* pData = nullptr;
    BYTE* pDest = nullptr;
    if (FAILED(pIn->GetPointer(&pData)) || FAILED(pOut->GetPointer(&pDest))) return S_FALSE;
    const LONG length = pIn->GetActualDataLength();
    if (length <= 0 || !Decode(pData, length, width, height)) return S_FALSE;  // a damaged frame is dropped

    const bool rgb = out.biBitCount == 24;
    const LONG stride = rgb ? RgbStride(width, 24) : width * 2;
    if (pOut->GetSize() < stride * height) return S_FALSE;
    for (LONG y = 0; y < height; ++y) {
        const BYTE* src = m_bgr.data() + static_cast<size_t>(y) * static_cast<size_t>(width) * 3;
        // RGB24 of positive height is bottom-up; YUY2 is always top-down.
        BYTE* dst = pDest + static_cast<size_t>(rgb && out.biHeight > 0 ? height - 1 - y : y) * static_cast<size_t>(stride);
        if (rgb) {
            std::memcpy(dst, src, static_cast<size_t>(width) * 3);
            std::memset(dst + width * 3, 0, static_cast<size_t>(stride - width * 3));
        } else {
            BgrLineToYuy2(src, width, dst);
        }
    }
    pOut->SetActualDataLength(stride * height);
    pOut->SetSyncPoint(TRUE);
    return S_OK;
}

}  // namespace standins
