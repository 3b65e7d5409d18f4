// PauseAudioFilter: the test bed's stand-in for the maker's pause-audio filter (mura.ax). Audio
// passes through unchanged; while paused (IPauseAudio::put_PauseAudio(TRUE)) every sample is
// withheld, so nothing recorded during a warm-up reaches the file; after put_PauseAudio(FALSE)
// samples flow again with their own time stamps.
//
// Threads: put_PauseAudio from any thread (an atomic flag); samples on the upstream streaming
// thread under the transform filter's receive lock; connections on the graph's thread.
#pragma once

#include <windows.h>
#include <dshow.h>

#include <dshow/CTransformFilter.h>
#include <glimmora/PauseAudio.h>

#include <atomic>

namespace testbed {

class PauseAudioFilter : public CTransformFilter, public IPauseAudio {
public:
    static CUnknown* CreateInstance(IUnknown* pUnkOuter, HRESULT* phr);

    DECLARE_IUNKNOWN
    HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    // IPauseAudio
    STDMETHODIMP put_PauseAudio(BOOL bPause) override;

    HRESULT CheckInputType(const CMediaType* mtIn) override;
    HRESULT CheckTransform(const CMediaType* mtIn, const CMediaType* mtOut) override;
    HRESULT DecideBufferSize(IMemAllocator* pAlloc, ALLOCATOR_PROPERTIES* pProperties) override;
    HRESULT GetMediaType(int iPosition, CMediaType* pMediaType) override;
    HRESULT Transform(IMediaSample* pIn, IMediaSample* pOut) override;

private:
    explicit PauseAudioFilter(IUnknown* pUnkOuter);

    std::atomic<bool> m_paused{false};
};

}  // namespace testbed
