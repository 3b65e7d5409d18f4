// CMjpegDecompressor: the MJPEG Decompressor. Takes MJPG video (a VIDEOINFOHEADER of the
// frame size) and gives the same frames uncompressed, as RGB24 (preferred, bottom-up) or YUY2,
// both types the down scaler takes. Each sample is one JPEG, decoded with WIC; a sample that
// does not decode to the frame size is dropped and the stream goes on.
//
// Threads: the graph's thread creates (WIC factory), connects and changes state; the upstream
// streaming thread calls Transform, which uses the factory (WIC's objects do not depend on the
// caller's apartment). Locks as CTransformFilter's.
#pragma once
#include <windows.h>
#include <dshow.h>
#include <wincodec.h>
#include <wrl/client.h>

#include <vector>

#include "dshow/CTransformFilter.h"

namespace standins {

class CMjpegDecompressor : public CTransformFilter {
public:
    static CUnknown* CreateInstance(IUnknown* pUnkOuter, HRESULT* phr);

    HRESULT CheckInputType(const CMediaType* mtIn) override;
    HRESULT CheckTransform(const CMediaType* mtIn, const CMediaType* mtOut) override;
    HRESULT GetMediaType(int iPosition, CMediaType* pMediaType) override;
    HRESULT DecideBufferSize(IMemAllocator* pAlloc, ALLOCATOR_PROPERTIES* pProperties) override;
    HRESULT Transform(IMediaSample* pIn, IMediaSample* pOut) override;

private:
    CMjpegDecompressor(IUnknown* pUnkOuter, HRESULT* phr);
    // Decodes a JPEG into top-down BGR24 rows of width x height; false when it is no such JPEG.
    bool Decode(const BYTE* pData, LONG length, LONG width, LONG height);

    Microsoft::WRL::ComPtr<IWICImagingFactory> m_pFactory;
    std::vector<BYTE> m_bgr;  // the decoded frame, streaming thread only
};

}  // namespace standins
