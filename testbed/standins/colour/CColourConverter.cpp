#include "CColourConverter.h"

#include <new>

#include "ColourConversion.h"
#include "VideoFormat.h"
#include "dshow/CTransformInputPin.h"
#include "dshow/CTransformOutputPin.h"

namespace standins {

namespace {

const LONG kMaxDimension = 8192;

}  // namespace

CUnknown* CColourConverter::CreateInstance(IUnknown* pUnkOuter, HRESULT* phr) {
    CColourConverter* pFilter = new (std::nothrow) CColourConverter(pUnkOuter);
    if (!pFilter && phr) *phr = E_OUTOFMEMORY;
    return pFilter;
}

CColourConverter::CColourConverter(IUnknown* pUnkOuter) : CTransformFilter(L"Color Space Converter", pUnkOuter, CLSID_Colour) {}

HRESULT CColourConverter::CheckInputType(const CMediaType* mtIn) {
    const BITMAPINFOHEADER* bih = VideoInfoBitmap(mtIn);
    if (*mtIn->Type() != MEDIATYPE_Video || *mtIn->Subtype() != MEDIASUBTYPE_YUY2 || !bih) return VFW_E_TYPE_NOT_ACCEPTED;
    if (bih->biWidth <= 0 || bih->biWidth > kMaxDimension || bih->biWidth % 2 || bih->biHeight == 0 ||
        AbsHeight(*bih) > kMaxDimension)
        return VFW_E_TYPE_NOT_ACCEPTED;
    return S_OK;
}

HRESULT CColourConverter::GetMediaType(int iPosition, CMediaType* pMediaType) {
    if (!m_pInput || !m_pInput->IsConnected()) return E_UNEXPECTED;
    if (iPosition < 0) return E_INVALIDARG;
    if (iPosition > 1) return VFW_S_NO_MORE_ITEMS;
    const VIDEOINFOHEADER& in = *reinterpret_cast<const VIDEOINFOHEADER*>(m_pInput->CurrentMediaType().Format());
    const WORD bits = iPosition == 0 ? 24 : 32;
    pMediaType->InitMediaType();
    pMediaType->SetType(&MEDIATYPE_Video);
    pMediaType->SetSubtype(bits == 24 ? &MEDIASUBTYPE_RGB24 : &MEDIASUBTYPE_RGB32);
    pMediaType->SetFormatType(&FORMAT_VideoInfo);
    auto* vih = reinterpret_cast<VIDEOINFOHEADER*>(pMediaType->AllocFormatBuffer(sizeof(VIDEOINFOHEADER)));
    if (!vih) return E_OUTOFMEMORY;
    vih->AvgTimePerFrame = in.AvgTimePerFrame;
    BITMAPINFOHEADER& bih = vih->bmiHeader;
    bih.biSize = sizeof(bih);
    bih.biWidth = in.bmiHeader.biWidth;
    bih.biHeight = AbsHeight(in.bmiHeader);
    bih.biPlanes = 1;
    bih.biBitCount = bits;
    bih.biCompression = BI_RGB;
    bih.biSizeImage = static_cast<DWORD>(RgbStride(bih.biWidth, bits) * bih.biHeight);
    pMediaType->SetSampleSize(bih.biSizeImage);
    return S_OK;
}

HRESULT CColourConverter::CheckTransform(const CMediaType* mtIn, const CMediaType* mtOut) {
    const BITMAPINFOHEADER* in = VideoInfoBitmap(mtIn);
    const BITMAPINFOHEADER* out = VideoInfoBitmap(mtOut);
    if (!in || !out || *mtOut->Type() != MEDIATYPE_Video || out->biCompression != BI_RGB) return VFW_E_TYPE_NOT_ACCEPTED;
    if (!((*mtOut->Subtype() == MEDIASUBTYPE_RGB24 && out->biBitCount == 24) ||
          (*mtOut->Subtype() == MEDIASUBTYPE_RGB32 && out->biBitCount == 32)))
        return VFW_E_TYPE_NOT_ACCEPTED;
    return out->biWidth == in->biWidth && AbsHeight(*out) == AbsHeight(*in) ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT CColourConverter::DecideBufferSize(IMemAllocator* pAlloc, ALLOCATOR_PROPERTIES* pProperties) {
    if (!m_pOutput || !m_pOutput->IsConnected()) return E_UNEXPECTED;
    const BITMAPINFOHEADER& bih = *VideoInfoBitmap(&m_pOutput->CurrentMediaType());
    const LONG size = RgbStride(bih.biWidth, bih.biBitCount) * AbsHeight(bih);
    pProperties->cBuffers = 2;  // a renderer may keep one to repaint
    pProperties->cbBuffer = size;
    if (pProperties->cbAlign <= 0) pProperties->cbAlign = 1;
    ALLOCATOR_PROPERTIES actual = {};
    HRESULT hr = pAlloc->SetProperties(pProperties, &actual);
    if (FAILED(hr)) return hr;
    return actual.cBuffers < 1 || actual.cbBuffer < size ? E_FAIL : S_OK;
}

HRESULT CColourConverter::Transform(IMediaSample* pIn, IMediaSample* pOut) {
    const BITMAPINFOHEADER& in = *VideoInfoBitmap(&m_pInput->CurrentMediaType());
    const BITMAPINFOHEADER& out = *VideoInfoBitmap(&m_pOutput->CurrentMediaType());
    const LONG width = in.biWidth, height = AbsHeight(in);
    const int bytes = out.biBitCount / 8;
    const LONG stride = RgbStride(width, out.biBitCount);
    BYTE* src = nullptr;
    BYTE* dst = nullptr;
    if (FAILED(pIn->GetPointer(&src)) || FAILED(pOut->GetPointer(&dst))) return S_FALSE;
    // Never read past the input's data, nor write past the output buffer.
    if (pIn->GetActualDataLength() < width * 2 * height || pOut->GetSize() < stride * height) return S_FALSE;
    for (LONG y = 0; y < height; ++y) {
        // YUY2 lines are top-down; RGB of positive height is bottom-up.
        BYTE* row = dst + static_cast<size_t>(out.biHeight > 0 ? height - 1 - y : y) * static_cast<size_t>(stride);
        Yuy2LineToBgr(src + static_cast<size_t>(y) * static_cast<size_t>(width) * 2, width, row, bytes);
    }
    pOut->SetActualDataLength(stride * height);
    return S_OK;
}

}  // namespace standins
