#include "JpegEncoder.h"

namespace testbed {

using Microsoft::WRL::ComPtr;

HRESULT JpegEncoder::Initialize() {
    if (m_factory) return S_OK;
    return ::CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&m_factory));
}

HRESULT JpegEncoder::Encode(const uint8_t* bgr, int width, int height, size_t stride, uint8_t* out, size_t capacity,
                            size_t* written) {
    *written = 0;
    if (!m_factory) return E_UNEXPECTED;
    if (!bgr || !out || width <= 0 || height <= 0 || capacity > MAXDWORD) return E_INVALIDARG;

    ComPtr<IWICStream> stream;
    HRESULT hr = m_factory->CreateStream(&stream);
    if (SUCCEEDED(hr)) hr = stream->InitializeFromMemory(out, static_cast<DWORD>(capacity));
    ComPtr<IWICBitmapEncoder> encoder;
    if (SUCCEEDED(hr)) hr = m_factory->CreateEncoder(GUID_ContainerFormatJpeg, nullptr, &encoder);
    if (SUCCEEDED(hr)) hr = encoder->Initialize(stream.Get(), WICBitmapEncoderNoCache);
    ComPtr<IWICBitmapFrameEncode> frame;
    if (SUCCEEDED(hr)) hr = encoder->CreateNewFrame(&frame, nullptr);
    if (SUCCEEDED(hr)) hr = frame->Initialize(nullptr);
    if (SUCCEEDED(hr)) hr = frame->SetSize(static_cast<UINT>(width), static_cast<UINT>(height));
    WICPixelFormatGUID format = GUID_WICPixelFormat24bppBGR;
    if (SUCCEEDED(hr)) hr = frame->SetPixelFormat(&format);
    if (SUCCEEDED(hr) && format != GUID_WICPixelFormat24bppBGR) hr = WINCODEC_ERR_UNSUPPORTEDPIXELFORMAT;
    if (SUCCEEDED(hr))
        hr = frame->WritePixels(static_cast<UINT>(height), static_cast<UINT>(stride),
                                static_cast<UINT>(stride * static_cast<size_t>(height)), const_cast<BYTE*>(bgr));
    if (SUCCEEDED(hr)) hr = frame->Commit();
    if (SUCCEEDED(hr)) hr = encoder->Commit();
    ULARGE_INTEGER position = {};
    if (SUCCEEDED(hr)) hr = stream->Seek(LARGE_INTEGER{}, STREAM_SEEK_CUR, &position);
    if (SUCCEEDED(hr)) *written = static_cast<size_t>(position.QuadPart);
    return hr;
}

}  // namespace testbed
