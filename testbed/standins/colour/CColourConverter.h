// CColourConverter: the Color Space Converter, for the preview: YUY2 video in, RGB24 (or RGB32)
// out, bottom-up, at the same size. Registered in the filter mapper (MERIT_UNLIKELY), so that
// the graph builder's Connect puts it between a YUY2 output and a video renderer that takes
// only RGB, such as Wine's (which has no converter of its own).
//
// Threads: as CTransformFilter's: the graph's thread connects, the upstream streaming thread
// calls Transform.
#pragma once
#include <windows.h>
#include <dshow.h>

#include "dshow/CTransformFilter.h"

namespace standins {

class CColourConverter : public CTransformFilter {
public:
    static CUnknown* CreateInstance(IUnknown* pUnkOuter, HRESULT* phr);

    HRESULT CheckInputType(const CMediaType* mtIn) override;
    HRESULT CheckTransform(const CMediaType* mtIn, const CMediaType* mtOut) override;
    HRESULT GetMediaType(int iPosition, CMediaType* pMediaType) override;
    HRESULT DecideBufferSize(IMemAllocator* pAlloc, ALLOCATOR_PROPERTIES* pProperties) override;
    HRESULT Transform(IMediaSample* pIn, IMediaSample* pOut) override;

private:
    explicit CColourConverter(IUnknown* pUnkOuter);
};

}  // namespace standins
