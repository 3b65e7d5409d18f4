// The live picture: the preview graph, built filter by filter (camera, MJPEG decompressor for
// MJPG frames, down scaler, Smart Tee, renderer "VMR" in the preview area), and the helpers the
// recording graph shares: the down scaler, pins by index, the running object table, teardown.
#include <cstdio>


#include "CSampleGrabberCB.h"
#include "CorvaselDlg.h"

#include <dshow/MediaTypeUtil.h>
#include "TraceLog.h"
#include "TraceScope.h"

using Microsoft::WRL::ComPtr;

namespace {

struct VideoPlacement {
    int nCode;
    RECT large;   // left, top, width, height
    RECT small;
};

// Where the video window sits in the normal preview area, per resolution code.
const VideoPlacement kPlacements[] = {
    {0, {0, 0, 640, 480}, {0, 0, 500, 375}},
    {1, {160, 120, 320, 240}, {124, 93, 252, 189}},
    {2, {0, 40, 640, 400}, {0, 31, 500, 313}},
    {3, {0, -16, 640, 512}, {0, -13, 500, 400}},
    {4, {240, 180, 160, 120}, {190, 140, 120, 95}},
    {5, {232, 168, 176, 144}, {181, 131, 138, 113}},
    {7, {0, 60, 640, 360}, {0, 47, 500, 281}},
};

const VideoPlacement* FindPlacement(int nCode) {
    const TraceScope trace("FindPlacement");
    for (const VideoPlacement& p : kPlacements)
        if (p.nCode == nCode) return &p;
    return nullptr;
}

HRESULT CreateFilter(REFCLSID clsid, ComPtr<IBaseFilter>& filter) {
    const TraceScope trace("CreateFilter");
    return ::CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IID_PPV_ARGS(filter.ReleaseAndGetAddressOf()));
}

}  // namespace

void CCorvaselDlg::PlaceVideoWindow(IVideoWindow* pWindow, int nCode) {
    const TraceScope trace("CCorvaselDlg::PlaceVideoWindow");
    const VideoPlacement* p = FindPlacement(nCode);
    if (!p) return;   // other codes stay where the renderer put them
    const RECT& r = m_bLargeLayout ? p->large : p->small;
    // One move for the whole rectangle: Wine's renderer sets one edge keeping the other from
    // the window's screen position, so edge by edge the video lands the preview's screen
    // offset away from its place.
    pWindow->SetWindowPosition(r.left, r.top, r.right, r.bottom);
}

void CCorvaselDlg::PlaceVideoWindowEnlarged(IVideoWindow* pWindow) {
    const TraceScope trace("CCorvaselDlg::PlaceVideoWindowEnlarged");
    // One move for the whole rectangle (see PlaceVideoWindow).
    CRect rect;
    if (::IsWindow(m_StaticPreview.m_hWnd) && ::GetWindowRect(m_hWnd, &rect)) {
        pWindow->SetWindowPosition(0, 0, rect.Width(), rect.Height());
    } else {
        long lWidth = 0, lHeight = 0;
        pWindow->get_Width(&lWidth);
        pWindow->get_Height(&lHeight);
        pWindow->SetWindowPosition(0, 0, lWidth, lHeight);
    }
}

HRESULT CCorvaselDlg::InitStillGraph() {
    // No scope: a failed build writes its failure line and no exit line after it.
    TraceLog("CCorvaselDlg::InitStillGraph[IN]");
    ::CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_ALL, IID_PPV_ARGS(m_pGraph.ReleaseAndGetAddressOf()));
    if (!m_pGraph) {
        TraceLog("CCorvaselDlg::InitStillGraph Could not create filter graph");
        return E_FAIL;
    }
    ComPtr<ICaptureGraphBuilder2> builder;
    HRESULT hr = ::CoCreateInstance(CLSID_CaptureGraphBuilder2, nullptr, CLSCTX_INPROC, IID_PPV_ARGS(&builder));
    if (FAILED(hr)) {
        TraceLog("CCorvaselDlg::InitStillGraph Can't get a ICaptureGraphBuilder2 reference");
        return hr;
    }
    hr = builder->SetFiltergraph(m_pGraph.Get());
    if (FAILED(hr)) {
        TraceLog("CCorvaselDlg::InitStillGraph SetGraph failed");
        return hr;
    }

    ComPtr<IBaseFilter> capture;
    FindCaptureFilter(capture.GetAddressOf());
    m_pVideoCapture = capture;
    if (!capture) return E_FAIL;
    if (FAILED(m_pGraph->AddFilter(capture.Get(), L"Cap"))) {
        TraceLog("CCorvaselDlg::InitStillGraph Could not put capture device in graph");
        return E_FAIL;
    }

    ComPtr<IAMStreamConfig> config;
    builder->FindInterface(&PIN_CATEGORY_CAPTURE, &MEDIATYPE_Video, capture.Get(), IID_IAMStreamConfig,
                           reinterpret_cast<void**>(config.GetAddressOf()));
    if (!config) {
        TraceLog("CCorvaselDlg::InitStillGraph Failed to create IID_IAMStreamConfig!");
        return E_FAIL;
    }
    CheckResolution(config.Get());

    ComPtr<IBaseFilter> downScaler;
    if (FAILED(GetDownScaler(downScaler.GetAddressOf(), m_pDownScaler.ReleaseAndGetAddressOf()))) return E_FAIL;

    const bool bMjpg = m_nHeight >= 720 && m_bMjpgModule;
    UniqueMediaType mt;
    if (config->GetFormat(mt.Receive()) == S_OK && mt && mt->formattype == FORMAT_VideoInfo && mt->pbFormat &&
        mt->cbFormat >= sizeof(VIDEOINFOHEADER)) {
        auto* pVih = reinterpret_cast<VIDEOINFOHEADER*>(mt->pbFormat);
        pVih->AvgTimePerFrame = 0;   // the camera's default rate
        const bool bAsk800 = m_nWidth == 1280 && m_nHeight == 720 && !m_bDeviceHasSSVGA;
        pVih->bmiHeader.biWidth = m_nWidth;
        pVih->bmiHeader.biHeight = bAsk800 ? 800 : m_nHeight;
        // Three bytes a pixel whatever the subtype, and the code's own height.
        pVih->bmiHeader.biSizeImage = static_cast<DWORD>(m_nHeight * m_nWidth * 3);
        mt->subtype = bMjpg ? MEDIASUBTYPE_MJPG : MEDIASUBTYPE_YUY2;
        cb.m_nWidth = pVih->bmiHeader.biWidth;
        cb.m_nHeight = pVih->bmiHeader.biHeight;
        cb.m_pOwner = this;
        hr = config->SetFormat(mt.Get());
        if (hr != S_OK) {
            TraceLog("CCorvaselDlg::InitStillGraph %x: Cannot set format on camera device!!!", hr);
            return hr;
        }
    } else {
        // The camera keeps a format it did not describe as VIDEOINFOHEADER: no size was asked,
        // but a snapshot of this graph still stores its picture through the dialog.
        cb.m_nWidth = cb.m_nHeight = 0;
        cb.m_pOwner = this;
    }
    config.Reset();

    ComPtr<IPin> capturePin;
    auto findCapturePin = [&]() {
        const HRESULT hrPin = builder->FindPin(capture.Get(), PINDIR_OUTPUT, &PIN_CATEGORY_CAPTURE, &MEDIATYPE_Video,
                                               TRUE, 0, capturePin.ReleaseAndGetAddressOf());
        if (FAILED(hrPin)) TraceLog("[ERROR]: Find video capture capture pin fail, 0x%X", hrPin);
        return hrPin;
    };
    ComPtr<IPin> in, out;
    if (bMjpg) {
        ComPtr<IBaseFilter> mjpeg;
        CreateFilter(CLSID_MjpegDec, mjpeg);
        m_pGraph->AddFilter(mjpeg.Get(), L"MJPEG Decompressor Filter");
        hr = findCapturePin();
        if (FAILED(hr)) return hr;
        GetPin(mjpeg.Get(), PINDIR_INPUT, 0, in.ReleaseAndGetAddressOf());
        hr = m_pGraph->ConnectDirect(capturePin.Get(), in.Get(), nullptr);
        if (hr != S_OK) {
            TraceLog("CCorvaselDlg::InitStillGraph Video Capture <---> MJPeg  FAIL!!!");
            return hr;
        }
        TraceLog("CCorvaselDlg::InitStillGraph Video Capture <---> MJPeg OK!!!");
        m_pGraph->AddFilter(downScaler.Get(), L"Kavrel Down Scaler");
        GetPin(mjpeg.Get(), PINDIR_OUTPUT, 0, out.ReleaseAndGetAddressOf());
        GetPin(downScaler.Get(), PINDIR_INPUT, 0, in.ReleaseAndGetAddressOf());
        hr = m_pGraph->ConnectDirect(out.Get(), in.Get(), nullptr);
        if (FAILED(hr)) {
            TraceLog("CCorvaselDlg::InitStillGraph MJPeg Decompressor <---> Down Scaler: Failure!!!");
            return hr;
        }
        TraceLog("CCorvaselDlg::InitStillGraph MJPeg Decompressor  <---> Down Scaler: OK!!!");
    } else {
        m_pGraph->AddFilter(downScaler.Get(), L"Kavrel Down Scaler");
        // Without the capture pin the connection is left out; the build then fails at the tee.
        if (SUCCEEDED(findCapturePin())) {
            GetPin(downScaler.Get(), PINDIR_INPUT, 0, in.ReleaseAndGetAddressOf());
            hr = m_pGraph->ConnectDirect(capturePin.Get(), in.Get(), nullptr);
            if (hr != S_OK) {
                TraceLog("CCorvaselDlg::InitStillGraph Video Capture <---> Down Scaler  FAIL!!!");
                return hr;
            }
            TraceLog("CCorvaselDlg::InitStillGraph Video Capture <---> Down Scaler  OK!!!");
        }
    }

    ComPtr<IBaseFilter> smartTee;
    CreateFilter(CLSID_SmartTee, smartTee);
    m_pGraph->AddFilter(smartTee.Get(), L"SmartTee Filter");
    GetPin(downScaler.Get(), PINDIR_OUTPUT, 0, out.ReleaseAndGetAddressOf());
    GetPin(smartTee.Get(), PINDIR_INPUT, 0, in.ReleaseAndGetAddressOf());
    hr = m_pGraph->ConnectDirect(out.Get(), in.Get(), nullptr);
    if (FAILED(hr)) {
        TraceLog("CCorvaselDlg::InitStillGraph Down Scaler  <---> SmartTee : Failure!!!");
        return hr;
    }
    TraceLog("CCorvaselDlg::InitStillGraph Down Scaler  <---> SmartTee : OK!!!");

    ComPtr<IBaseFilter> renderer;
    hr = CreateFilter(CLSID_VideoMixingRenderer9, renderer);
    if (FAILED(hr)) {
        TraceLog("CCorvaselDlg::InitStillGraph[WARNNING] Failed to create VMR9, try CLSID_VideoRendererDefault!");
        hr = CreateFilter(CLSID_VideoRendererDefault, renderer);
    }
    if (FAILED(hr)) {
        TraceLog("CCorvaselDlg::InitStillGraph[WARNNING] Failed to create CLSID_VideoRendererDefault, try "
                 "CLSID_VideoMixingRenderer!");
        hr = CreateFilter(CLSID_VideoMixingRenderer, renderer);
    }
    if (FAILED(hr)) {
        TraceLog("CCorvaselDlg::InitStillGraph[ERROR] Failed to create video renderer!!!!");
        return hr;
    }
    hr = m_pGraph->AddFilter(renderer.Get(), L"VMR");
    if (FAILED(hr)) {
        TraceLog("CCorvaselDlg::InitStillGraph AddFilter VMR failed");
        return hr;
    }
    GetPin(smartTee.Get(), PINDIR_OUTPUT, 1, out.ReleaseAndGetAddressOf());
    GetPin(renderer.Get(), PINDIR_INPUT, 0, in.ReleaseAndGetAddressOf());
    if (FAILED(m_pGraph->Connect(out.Get(), in.Get())))
        TraceLog("CCorvaselDlg::InitStillGraph SmartTee(Preview) <----> VMR: Failure!!!");
    else
        TraceLog("CCorvaselDlg::InitStillGraph SmartTee(Preview) <----> VMR: OK!!!");

    ComPtr<IVideoWindow> window;
    m_pGraph.As(&window);
    if (!window) {
        TraceLog("CCorvaselDlg::InitStillGraph Could not get video window interface");
        return E_FAIL;
    }
    const OAHWND owner = reinterpret_cast<OAHWND>(m_StaticPreview.m_hWnd);
    window->put_Owner(owner);
    window->put_MessageDrain(owner);
    if (m_bEnlarged)
        PlaceVideoWindowEnlarged(window.Get());
    else
        PlaceVideoWindow(window.Get(), m_nResolution);
    window->put_WindowStyle(WS_CHILD | WS_CLIPSIBLINGS);

    if (GetLogLevel() >= 2 && FAILED(AddGraphToRot()))
        TraceLog("CCorvaselDlg::InitStillGraph Failed to register filter graph with ROT!");

    ComPtr<IMediaControl> control;
    m_pGraph.As(&control);
    hr = control ? control->Run() : E_NOINTERFACE;
    if (FAILED(hr)) return hr;
    window->put_Visible(OAFALSE);
    ::Sleep(1000);
    m_StaticPreview.EnableWindow(TRUE);
    m_StaticPreview.ShowWindow(SW_SHOW);
    window->put_Visible(OATRUE);
    TraceLog("CCorvaselDlg::InitStillGraph[OUT]");
    return S_OK;
}

HRESULT CCorvaselDlg::GetDownScaler(IBaseFilter** ppFilter, IDownScaler** ppDownScaler) {
    const TraceScope trace("CCorvaselDlg::GetDownScaler");
    *ppFilter = nullptr;
    ::CoCreateInstance(CLSID_DownScaler, nullptr, CLSCTX_ALL, IID_IBaseFilter, reinterpret_cast<void**>(ppFilter));
    if (!*ppFilter) {
        ShowErrorBox(L"Could not create Down Scaler (is pexa.ax registered?)");
        return E_FAIL;
    }
    TraceLog("CCorvaselDlg::GetDownScaler Resolution: %d x %d", m_nWidth, m_nHeight);
    *ppDownScaler = nullptr;
    if (FAILED((*ppFilter)->QueryInterface(IID_IDownScaler, reinterpret_cast<void**>(ppDownScaler))) ||
        !*ppDownScaler) {
        TraceLog("CCorvaselDlg::GetDownScaler[ERROR] Failed to find Down Scaler interface!!!");
        return S_OK;   // the graph works without it; snapshots then fail
    }
    (*ppDownScaler)->put_CropImage(m_nWidth == 1280 && m_nHeight == 720 && !m_bDeviceHasSSVGA);
    return S_OK;
}

HRESULT CCorvaselDlg::GetPin(IBaseFilter* pFilter, PIN_DIRECTION dir, int nIndex, IPin** ppPin) {
    const TraceScope trace("CCorvaselDlg::GetPin");
    if (!pFilter) return E_POINTER;
    ComPtr<IEnumPins> pins;
    HRESULT hr = pFilter->EnumPins(&pins);
    if (FAILED(hr)) return hr;
    pins->Reset();
    ComPtr<IPin> pin;
    while (pins->Next(1, pin.ReleaseAndGetAddressOf(), nullptr) == S_OK) {
        // Preset to a value of neither direction: a pin that cannot tell never matches.
        PIN_DIRECTION pinDir = static_cast<PIN_DIRECTION>(3);
        pin->QueryDirection(&pinDir);
        if (pinDir != dir) continue;
        if (nIndex == 0) return pin->QueryInterface(IID_IPin, reinterpret_cast<void**>(ppPin));
        --nIndex;
    }
    return E_FAIL;
}

HRESULT CCorvaselDlg::AddGraphToRot() {
    const TraceScope trace("CCorvaselDlg::AddGraphToRot");
    if (!m_pGraph) return E_POINTER;
    ComPtr<IRunningObjectTable> rot;
    HRESULT hr = ::GetRunningObjectTable(0, &rot);
    if (FAILED(hr)) return hr;
    WCHAR szName[128];
    const int len = _snwprintf(szName, 128, L"FilterGraph %08x pid %08x",
                               static_cast<unsigned>(reinterpret_cast<UINT_PTR>(m_pGraph.Get())),
                               static_cast<unsigned>(::GetCurrentProcessId()));
    if (len < 0 || len >= 128) return E_FAIL;
    ComPtr<IMoniker> moniker;
    hr = ::CreateItemMoniker(L"!", szName, &moniker);
    if (FAILED(hr)) return hr;
    return rot->Register(0, m_pGraph.Get(), moniker.Get(), &m_dwRegister);
}

void CCorvaselDlg::RemoveGraphFromRot() {
    const TraceScope trace("CCorvaselDlg::RemoveGraphFromRot");
    if (m_dwRegister == 0) return;
    ComPtr<IRunningObjectTable> rot;
    if (SUCCEEDED(::GetRunningObjectTable(0, &rot))) rot->Revoke(m_dwRegister);
    m_dwRegister = 0;
}

void CCorvaselDlg::ClearGraphs() {
    const TraceScope trace("CCorvaselDlg::ClearGraphs");
    if (GetLogLevel() >= 2) RemoveGraphFromRot();
    if (!m_pGraph) return;
    ComPtr<IMediaControl> control;
    if (FAILED(m_pGraph.As(&control)) || FAILED(control->Stop()))
        TraceLog("CCorvaselDlg::ClearGraphs[ERROR] Cannot stop graph");
    ComPtr<IVideoWindow> window;
    if (SUCCEEDED(m_pGraph.As(&window))) {
        m_StaticPreview.ShowWindow(SW_HIDE);
        CRect rect;
        GetWindowRect(&rect);
        // A nudge and back makes the windows below the video repaint.
        MoveWindow(rect.left - 1, rect.top - 1, rect.Width(), rect.Height(), TRUE);
        MoveWindow(rect.left, rect.top, rect.Width(), rect.Height(), TRUE);
        window->put_Visible(OAFALSE);
        window->put_Owner(0);
    }
    m_pGraph.Reset();
    m_pDownScaler.Reset();
    m_pPauseAudio.Reset();
}

void CCorvaselDlg::ResetVindow() {
    const TraceScope trace("CCorvaselDlg::ResetVindow");
    ComPtr<IVideoWindow> window;
    if (m_pGraph) m_pGraph.As(&window);
    if (!window) {
        TraceLog("CCorvaselDlg::ResetVindow Could not get video window interface");
        return;
    }
    const OAHWND owner = reinterpret_cast<OAHWND>(m_StaticPreview.m_hWnd);
    window->put_Owner(owner);
    window->put_Visible(OAFALSE);
    window->put_MessageDrain(owner);
    if (m_bEnlarged) {
        // The whole rectangle in one move (see PlaceVideoWindowEnlarged).
        CRect rect;
        if (::IsWindow(m_StaticPreview.m_hWnd) && ::GetWindowRect(m_hWnd, &rect)) {
            const int caption = ::GetSystemMetrics(SM_CYCAPTION);
            if (m_nResolution == 7)
                window->SetWindowPosition(0, ((m_bLargeLayout ? 70 : 57) - caption) / 2, rect.Width(),
                                          m_bLargeLayout ? 655 : 513);
            else
                window->SetWindowPosition(0, 0, rect.Width(), rect.Height());
        } else {
            long lWidth = 0, lHeight = 0;
            window->get_Width(&lWidth);
            window->get_Height(&lHeight);
            window->SetWindowPosition(0, 0, lWidth, lHeight);
        }
    } else if (m_nResolution == 2 || m_nResolution == 3 || m_nResolution == 7) {
        PlaceVideoWindow(window.Get(), m_nResolution);
    }
    window->put_WindowStyle(WS_CHILD | WS_CLIPSIBLINGS);
    window->put_Visible(OATRUE);
    Invalidate(TRUE);
}
