// The recording graph: camera -> Smart Tee -> down scaler -> AVI mux, the tee's preview pin to
// the classic video renderer, and the first audio input device -> pause-audio filter -> Smart
// Tee -> mux. It starts in its warm-up: frames dropped, audio paused, video window hidden.

#include "AppGlobals.h"
#include "CSampleGrabberCB.h"
#include "CorvaselDlg.h"

#include <dshow/MediaTypeUtil.h>
#include "DeviceLists.h"
#include "TraceLog.h"
#include "TraceScope.h"

using Microsoft::WRL::ComPtr;

namespace {

HRESULT CreateFilter(REFCLSID clsid, ComPtr<IBaseFilter>& filter) {
    const TraceScope trace("CreateFilter");
    return ::CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IID_PPV_ARGS(filter.ReleaseAndGetAddressOf()));
}

}  // namespace

HRESULT CCorvaselDlg::InitCaptureGraph(const CString& strPath) {
    // No scope: the exit line is written only once the graph runs (callers take it for that);
    // a failed build ends with its failure line.
    TraceLog("CCorvaselDlg::InitCaptureGraph[IN]");
    ::CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_ALL, IID_PPV_ARGS(m_pGraph.ReleaseAndGetAddressOf()));
    if (!m_pGraph) {
        TraceLog("CCorvaselDlg::InitCaptureGraph Could not create filter graph");
        return E_FAIL;
    }
    ComPtr<ICaptureGraphBuilder2> builder;
    HRESULT hr = ::CoCreateInstance(CLSID_CaptureGraphBuilder2, nullptr, CLSCTX_ALL, IID_PPV_ARGS(&builder));
    if (!builder) {
        TraceLog("CCorvaselDlg::InitCaptureGraph Could not create capture graph builder2");
        return FAILED(hr) ? hr : E_FAIL;
    }
    hr = builder->SetFiltergraph(m_pGraph.Get());
    if (FAILED(hr)) {
        TraceLog("CCorvaselDlg::InitCaptureGraph Could not set filtergraph on capture graph builder2");
        return hr;
    }
    ComPtr<IBaseFilter> capture;
    FindCaptureFilter(capture.GetAddressOf());
    m_pVideoCapture = capture;
    if (!capture) {
        TraceLog("CCorvaselDlg::InitCaptureGraph No video capture device was detected on your system.");
        return E_FAIL;
    }
    hr = m_pGraph->AddFilter(capture.Get(), L"Cap");
    if (FAILED(hr)) {
        TraceLog("CCorvaselDlg::InitCaptureGraph Could not put capture device in graph");
        return hr;
    }

    ComPtr<IBaseFilter> audio;
    GetDefaultAudioDevice(audio.GetAddressOf());
    if (audio) {
        hr = ListFilterPins(audio.Get(), PINDIR_INPUT, &m_ListAudioInput);
        if (FAILED(hr)) return hr;
    }

    ComPtr<IBaseFilter> downScaler;
    GetDownScaler(downScaler.GetAddressOf(), m_pDownScaler.ReleaseAndGetAddressOf());

    ComPtr<IAMStreamConfig> config;
    builder->FindInterface(&PIN_CATEGORY_CAPTURE, &MEDIATYPE_Video, capture.Get(), IID_IAMStreamConfig,
                           reinterpret_cast<void**>(config.GetAddressOf()));
    UniqueMediaType mt;
    if (config && config->GetFormat(mt.Receive()) == S_OK && mt && mt->formattype == FORMAT_VideoInfo &&
        mt->pbFormat && mt->cbFormat >= sizeof(VIDEOINFOHEADER)) {
        auto* pVih = reinterpret_cast<VIDEOINFOHEADER*>(mt->pbFormat);
        pVih->AvgTimePerFrame = 666666;   // 15 frames a second
        pVih->bmiHeader.biWidth = m_nWidth;
        pVih->bmiHeader.biHeight = (m_nWidth == 1280 && m_nHeight == 720 && !m_bDeviceHasSSVGA) ? 800 : m_nHeight;
        pVih->bmiHeader.biSizeImage = static_cast<DWORD>(m_nWidth * m_nHeight * 3);
        mt->subtype = MEDIASUBTYPE_YUY2;
        cb.m_pOwner = this;
        cb.m_nWidth = pVih->bmiHeader.biWidth;
        cb.m_nHeight = pVih->bmiHeader.biHeight;
        const HRESULT hrFormat = config->SetFormat(mt.Get());
        if (hrFormat != S_OK)
            TraceLog("CCorvaselDlg::InitCaptureGraph %x: Cannot set format on camera device!!!", hrFormat);
    } else {
        // As in the preview graph: the camera keeps its own format, and no size was asked.
        cb.m_pOwner = this;
        cb.m_nWidth = cb.m_nHeight = 0;
    }
    config.Reset();

    ComPtr<IBaseFilter> mux;
    hr = builder->SetOutputFileName(&MEDIASUBTYPE_Avi, strPath, &mux, nullptr);
    if (FAILED(hr)) {
        TraceLog("CCorvaselDlg::InitCaptureGraph Could not create/hookup mux and writer");
        return hr;
    }
    ComPtr<IConfigAviMux> muxConfig;
    if (SUCCEEDED(mux.As(&muxConfig))) {
        if (audio && muxConfig->SetMasterStream(1) != S_OK)
            TraceLog("CCorvaselDlg::InitCaptureGraph SetMasterStream failed!");
        muxConfig->SetOutputCompatibilityIndex(TRUE);
    }
    ComPtr<IConfigInterleaving> interleaving;
    if (SUCCEEDED(mux.As(&interleaving))) interleaving->put_Mode(INTERLEAVE_NONE);

    ComPtr<IPin> capturePin, in, out;
    ComPtr<IBaseFilter> smartTee;
    hr = builder->FindPin(capture.Get(), PINDIR_OUTPUT, &PIN_CATEGORY_CAPTURE, &MEDIATYPE_Video, TRUE, 0, &capturePin);
    if (SUCCEEDED(hr)) hr = CreateFilter(CLSID_SmartTee, smartTee);
    if (SUCCEEDED(hr)) hr = m_pGraph->AddFilter(smartTee.Get(), L"SmartTee Filter");
    if (SUCCEEDED(hr)) {
        GetPin(smartTee.Get(), PINDIR_INPUT, 0, &in);
        hr = m_pGraph->ConnectDirect(capturePin.Get(), in.Get(), nullptr);
    }
    if (hr != S_OK) {
        TraceLog("CCorvaselDlg::InitCaptureGraph Video Capture <---> SmartTee  FAIL!!!");
        return FAILED(hr) ? hr : E_FAIL;
    }
    TraceLog("CCorvaselDlg::InitCaptureGraph Video Capture <---> SmartTee  OK!!!");

    hr = m_pGraph->AddFilter(downScaler.Get(), L"Kavrel Down Scaler");
    if (SUCCEEDED(hr)) {
        GetPin(smartTee.Get(), PINDIR_OUTPUT, 0, out.ReleaseAndGetAddressOf());
        GetPin(downScaler.Get(), PINDIR_INPUT, 0, in.ReleaseAndGetAddressOf());
        hr = m_pGraph->ConnectDirect(out.Get(), in.Get(), nullptr);
    }
    if (FAILED(hr)) {
        TraceLog("CCorvaselDlg::InitCaptureGraph SmarTee<--->SmartTee: Failure!!!");
        return hr;
    }
    TraceLog("CCorvaselDlg::InitCaptureGraph SmarTee<--->SmartTee: Succeess!!!");

    hr = builder->RenderStream(nullptr, nullptr, downScaler.Get(), nullptr, mux.Get());
    if (FAILED(hr)) {
        TraceLog("CCorvaselDlg::InitCaptureGraph Could not render capture pin!!!");
        return hr;
    }
    TraceLog("CCorvaselDlg::InitCaptureGraph====> RenderStream (Capture Pin) OK!!!");

    if (audio) {
        ComPtr<IBaseFilter> pauseAudio, audioTee;
        ComPtr<IPin> audioPin;
        hr = GetPauseAudio(pauseAudio.GetAddressOf(), m_pPauseAudio.ReleaseAndGetAddressOf());
        if (SUCCEEDED(hr)) hr = m_pGraph->AddFilter(pauseAudio.Get(), L"Kavrel Pause Audio");
        if (SUCCEEDED(hr))
            hr = builder->FindPin(audio.Get(), PINDIR_OUTPUT, &PIN_CATEGORY_CAPTURE, &MEDIATYPE_Audio, TRUE, 0,
                                  &audioPin);
        if (SUCCEEDED(hr)) {
            GetPin(pauseAudio.Get(), PINDIR_INPUT, 0, in.ReleaseAndGetAddressOf());
            hr = m_pGraph->ConnectDirect(audioPin.Get(), in.Get(), nullptr);
        }
        if (hr != S_OK) {
            TraceLog("CCorvaselDlg::InitCaptureGraph Auido Capture <---> Pause Audio  FAIL!!!");
            return FAILED(hr) ? hr : E_FAIL;
        }
        TraceLog("CCorvaselDlg::InitCaptureGraph Auido Capture <---> Pause Audio  OK!!!");

        hr = CreateFilter(CLSID_SmartTee, audioTee);
        if (SUCCEEDED(hr)) hr = m_pGraph->AddFilter(audioTee.Get(), L"SmartTee Filter");
        if (SUCCEEDED(hr)) {
            GetPin(pauseAudio.Get(), PINDIR_OUTPUT, 0, out.ReleaseAndGetAddressOf());
            GetPin(audioTee.Get(), PINDIR_INPUT, 0, in.ReleaseAndGetAddressOf());
            hr = m_pGraph->ConnectDirect(out.Get(), in.Get(), nullptr);
        }
        if (FAILED(hr)) {
            TraceLog("CCorvaselDlg::InitCaptureGraph Pause Audio <---> SmartTee: Failure!!!");
            return hr;
        }
        TraceLog("CCorvaselDlg::InitCaptureGraph Pause Audio <---> SmartTee: Succeess!!!");
        hr = builder->RenderStream(nullptr, nullptr, audioTee.Get(), nullptr, mux.Get());
        if (FAILED(hr)) {
            TraceLog("CCorvaselDlg::InitCaptureGraph Could not connect Audio pin");
            return hr;
        }
    }

    ComPtr<IBaseFilter> renderer;
    hr = CreateFilter(CLSID_VideoRenderer, renderer);
    if (FAILED(hr)) return hr;
    hr = m_pGraph->AddFilter(renderer.Get(), L"VMR");
    if (FAILED(hr)) return hr;

    GetPin(smartTee.Get(), PINDIR_OUTPUT, 1, out.ReleaseAndGetAddressOf());
    ComPtr<IPin> rendererIn;
    GetPin(renderer.Get(), PINDIR_INPUT, 0, &rendererIn);
    if (m_nWidth == 1280 && m_nHeight == 720 && !m_bDeviceHasSSVGA) {
        ComPtr<IBaseFilter> downScaler2;
        ComPtr<IDownScaler> crop;
        CreateFilter(CLSID_DownScaler, downScaler2);
        if (downScaler2 && SUCCEEDED(downScaler2.As(&crop))) crop->put_CropImage(TRUE);
        if (downScaler2) m_pGraph->AddFilter(downScaler2.Get(), L"Kavrel Down Scaler #2");
        GetPin(downScaler2.Get(), PINDIR_INPUT, 0, in.ReleaseAndGetAddressOf());
        if (FAILED(m_pGraph->Connect(out.Get(), in.Get())))
            TraceLog("CCorvaselDlg::InitCaptureGraph SmartTee (Preview Pin)<--->Kavrel Down Scaler #2: Failure!!!");
        else
            TraceLog("CCorvaselDlg::InitCaptureGraph SmartTee (Preview Pin)<--->Kavrel Down Scaler #2: Succeess!!!");
        GetPin(downScaler2.Get(), PINDIR_OUTPUT, 0, out.ReleaseAndGetAddressOf());
        if (FAILED(m_pGraph->Connect(out.Get(), rendererIn.Get())))
            TraceLog("CCorvaselDlg::InitCaptureGraph Kavrel Down Scaler #2<--->VMR: Failure!!!");
        else
            TraceLog("CCorvaselDlg::InitCaptureGraph Kavrel Down Scaler #2<--->VMR: Succeess!!!");
    } else if (FAILED(m_pGraph->Connect(out.Get(), rendererIn.Get()))) {
        TraceLog("CCorvaselDlg::InitCaptureGraph SmartTee (Preview Pin)<--->VMR: Failure!!!");
    } else {
        TraceLog("CCorvaselDlg::InitCaptureGraph SmartTee (Preview Pin)<--->VMR: Succeess!!!");
    }

    hr = m_pGraph.As(&m_pMediaEvent);
    if (hr == S_OK) m_pMediaEvent->SetNotifyWindow(reinterpret_cast<OAHWND>(m_hWnd), WM_FGNOTIFY, 0);
    ComPtr<IVideoWindow> window;
    if (FAILED(m_pGraph.As(&window))) {
        TraceLog("CCorvaselDlg::InitCaptureGraph Could not get video window interface");
        return hr;
    }
    const OAHWND owner = reinterpret_cast<OAHWND>(m_StaticPreview.m_hWnd);
    window->put_Owner(owner);
    window->put_MessageDrain(owner);
    if (m_bEnlarged)
        PlaceVideoWindowEnlarged(window.Get());
    else
        // Recording is offered only at codes 0, 1, 4, 5 and 7; anything else is placed like code 1.
        PlaceVideoWindow(window.Get(), (m_nResolution == 0 || m_nResolution == 4 || m_nResolution == 5 ||
                                        m_nResolution == 7) ? m_nResolution : 1);
    window->put_WindowStyle(WS_CHILD | WS_CLIPSIBLINGS);

    if (GetLogLevel() >= 2 && FAILED(AddGraphToRot()))
        TraceLog("CCorvaselDlg::InitCaptureGraph Failed to register filter graph with ROT!");

    if (m_pDownScaler) m_pDownScaler->put_DropFrames(TRUE);
    if (m_pPauseAudio) m_pPauseAudio->put_PauseAudio(TRUE);
    ComPtr<IMediaControl> control;
    if (SUCCEEDED(m_pGraph.As(&control))) control->Run();
    window->put_Visible(OAFALSE);
    m_ListResolution.Invalidate(TRUE);
    TraceLog("CCorvaselDlg::InitCaptureGraph[OUT]");
    return S_OK;
}

void CCorvaselDlg::GetDefaultAudioDevice(IBaseFilter** ppFilter) {
    const TraceScope trace("CCorvaselDlg::GetDefaultAudioDevice");
    if (!ppFilter) return;
    *ppFilter = nullptr;
    ReleaseListBoxItems(&m_ListAudioDevice);
    const HRESULT hr = ListCategoryFirstDevice(nullptr, CLSID_AudioInputDeviceCategory, &m_ListAudioDevice);
    if (FAILED(hr)) return;
    if (hr == S_FALSE) {
        TraceLog("CCorvaselDlg::GetDefaultAudioDevice There were no audio capture devices detected on this system.");
        return;
    }
    m_ListAudioDevice.SetCurSel(0);
    AddAudioCaptureFilter(ppFilter);
}

void CCorvaselDlg::AddAudioCaptureFilter(IBaseFilter** ppFilter) {
    const TraceScope trace("CCorvaselDlg::AddAudioCaptureFilter");
    const int nSel = m_ListAudioDevice.GetCurSel();
    if (nSel < 0) return;
    auto* pMoniker = reinterpret_cast<IMoniker*>(m_ListAudioDevice.GetItemData(nSel));
    if (!pMoniker || reinterpret_cast<DWORD_PTR>(pMoniker) == static_cast<DWORD_PTR>(LB_ERR)) return;
    if (FAILED(pMoniker->BindToObject(nullptr, nullptr, IID_IBaseFilter, reinterpret_cast<void**>(ppFilter))) ||
        !*ppFilter)
        return;
    if (FAILED(m_pGraph->AddFilter(*ppFilter, L"Audio Capture"))) return;
    if (FAILED(ListFilterPins(*ppFilter, PINDIR_INPUT, &m_ListAudioInput))) return;
    // No input is chosen: the device records from whatever input its driver has selected.
    m_ListAudioInput.SetCurSel(0);
}

HRESULT CCorvaselDlg::GetPauseAudio(IBaseFilter** ppFilter, IPauseAudio** ppPauseAudio) {
    const TraceScope trace("CCorvaselDlg::GetPauseAudio");
    *ppFilter = nullptr;
    ::CoCreateInstance(CLSID_PauseAudio, nullptr, CLSCTX_ALL, IID_IBaseFilter, reinterpret_cast<void**>(ppFilter));
    if (!*ppFilter) {
        ShowErrorBox(L"Could not create Pause Audio (is mura.ax registered?)");
        return E_FAIL;
    }
    *ppPauseAudio = nullptr;
    if (SUCCEEDED((*ppFilter)->QueryInterface(IID_IPauseAudio, reinterpret_cast<void**>(ppPauseAudio))) &&
        *ppPauseAudio)
        TraceLog("CCorvaselDlg::GetPauseAudioSucceed to find Pause Audio interface!!!");
    else
        TraceLog("CCorvaselDlg::GetPauseAudio[ERROR] Failed to find Pause Audio interface!!!");
    return S_OK;
}
