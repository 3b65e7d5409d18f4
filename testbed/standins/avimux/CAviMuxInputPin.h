// CAviMuxInputPin: an input of the AVI Mux. Accepts video with a whole VIDEOINFOHEADER and
// audio with a WAVEFORMAT(EX); gives the 'strf' description of its stream and hands received
// samples to the mux under the stream number it got when the filter paused.
// Threads: connection calls from the graph's thread; Receive and EndOfStream from the
// upstream streaming thread.
#pragma once
#include "AviWriter.h"
#include "dshow/CBaseInputPin.h"

namespace standins {

class CAviMux;

class CAviMuxInputPin : public CBaseInputPin {
public:
    CAviMuxInputPin(CAviMux* pMux, CCritSec* pLock, HRESULT* phr, const wchar_t* pName);

    HRESULT CheckMediaType(const CMediaType* pmt) override;
    HRESULT CompleteConnect(IPin* pReceivePin) override;
    STDMETHODIMP Receive(IMediaSample* pSample) override;
    STDMETHODIMP EndOfStream() override;

    // The stream's description for the file, from the connection type.
    avi::StreamSpec Spec() const;
    void SetStream(int stream) { m_stream = stream; m_bEnded = false; }
    void MarkEnded() { m_bEnded = true; }
    int Stream() const { return m_stream; }
    bool Ended() const { return m_bEnded; }

private:
    CAviMux* m_pMux;
    int m_stream = -1;
    bool m_bEnded = false;  // set on the streaming thread, read under the mux's write lock
};

}  // namespace standins
