// CAviMux: the AVI Mux. Input pins "Input 01", "Input 02"... (a new one appears whenever the
// last one is connected) take video with a VIDEOINFOHEADER and audio with a WAVEFORMATEX; the
// output pin "AVI Out" connects only to a pin with IStream (the File Writer's), through which
// AviWriter lays the file out. The streams are numbered in the order of their pins. The file
// is completed when every connected input has ended its stream, or when the filter stops.
//
// IConfigAviMux: the master stream (whose length the video streams take) and the AVI 1.0
// index; how they were set is recorded when a file begins (MuxSettingsRecord). IConfigInterleaving:
// the mode and times are kept; the file is always written in the order the samples come (no
// interleaving), which is what INTERLEAVE_NONE asks for.
//
// Threads: the graph's thread connects, configures and changes state (filter lock
// m_csFilter); each input's upstream streaming thread writes; m_csWrite serialises the writer
// and is taken after the filter lock.
#pragma once
#include <windows.h>
#include <dshow.h>

#include <memory>
#include <vector>

#include "AviWriter.h"
#include "dshow/CBaseFilter.h"
#include "dshow/CCritSec.h"

namespace standins {

class CAviMuxInputPin;
class CAviMuxOutputPin;

class CAviMux : public CBaseFilter, public IConfigAviMux, public IConfigInterleaving {
public:
    static CUnknown* CreateInstance(IUnknown* pUnkOuter, HRESULT* phr);
    ~CAviMux() override;

    DECLARE_IUNKNOWN
    HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    // Pin 0 is "AVI Out", then the inputs.
    int GetPinCount() override;
    CBasePin* GetPin(int n) override;

    STDMETHODIMP Stop() override;
    STDMETHODIMP Pause() override;

    // IConfigAviMux
    STDMETHODIMP SetMasterStream(LONG iStream) override;
    STDMETHODIMP GetMasterStream(LONG* pStream) override;
    STDMETHODIMP SetOutputCompatibilityIndex(BOOL fOldIndex) override;
    STDMETHODIMP GetOutputCompatibilityIndex(BOOL* pfOldIndex) override;
    // IConfigInterleaving
    STDMETHODIMP put_Mode(InterleavingMode mode) override;
    STDMETHODIMP get_Mode(InterleavingMode* pMode) override;
    STDMETHODIMP put_Interleaving(const REFERENCE_TIME* prtInterleave, const REFERENCE_TIME* prtPreroll) override;
    STDMETHODIMP get_Interleaving(REFERENCE_TIME* prtInterleave, REFERENCE_TIME* prtPreroll) override;

    // An input pin was connected: makes sure an unconnected one is left.
    void InputConnected();
    // Streaming threads, for the inputs.
    HRESULT WriteSample(int stream, IMediaSample* pSample, bool bKeyFrameAlways);
    void InputEnded(CAviMuxInputPin* pPin);

private:
    CAviMux(IUnknown* pUnkOuter, HRESULT* phr);
    HRESULT AddInputPin();
    HRESULT StartFile();
    // Completes the file once; true when this call did it.
    bool FinishFile();

    CCritSec m_csFilter;
    CCritSec m_csWrite;
    std::unique_ptr<CAviMuxOutputPin> m_pOutput;
    std::vector<std::unique_ptr<CAviMuxInputPin>> m_inputs;
    LONG m_masterStream = -1;
    LONG m_masterStreamCalls = 0;
    BOOL m_bCompatibilityIndex = TRUE;
    InterleavingMode m_mode = INTERLEAVE_CAPTURE;
    REFERENCE_TIME m_rtInterleave = 10000000;
    REFERENCE_TIME m_rtPreroll = 0;
    std::unique_ptr<avi::AviWriter> m_pWriter;  // under m_csWrite, from pause to the end of the file
};

}  // namespace standins
