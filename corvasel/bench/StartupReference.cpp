// The start-up benchmark's reference: a plain window of the application's size whose preview
// area (control 1003) gets the preview graph exactly as corvasel.exe builds it at start-up (the
// camera found by its USB ids, its format asked, camera, down scaler, Smart Tee and renderer
// connected one by one, the 1000 ms wait with the video window hidden), and nothing else: no
// single-instance check, trace log, language texts, settings, folders or thumbnails.
//
// Threads: one, in a single-threaded COM apartment.
#include <windows.h>

// Our framework's headers (through CameraMatch.h) before the platform's DirectShow ones, as in
// the application: the order of tchar.h and strsafe.h, and windowsx.h's macros.
#include "CameraMatch.h"

#include <dshow.h>
#include <sdk/ControlUuids.h>
#include <wrl/client.h>

#include <algorithm>
#include <vector>

#include <win/Variant.h>

#include "pexa/IDownScaler.h"

using Microsoft::WRL::ComPtr;

namespace {

bool ReadText(IPropertyBag* bag, LPCOLESTR name, CString& value) {
    win::Variant var;
    var.Receive()->vt = VT_BSTR;
    if (FAILED(bag->Read(name, var.Receive(), nullptr)) || !var.IsBstr()) return false;
    value = var.Bstr();
    return true;
}

// The first video input device with a friendly name whose device path names a supported camera,
// bound when asked (found is then true all the same).
ComPtr<IBaseFilter> FindCamera(bool bind, bool* found, bool* mjpgModule) {
    *found = false;
    ComPtr<ICreateDevEnum> devEnum;
    ComPtr<IEnumMoniker> monikers;
    if (FAILED(::CoCreateInstance(CLSID_SystemDeviceEnum, nullptr, CLSCTX_ALL, IID_PPV_ARGS(&devEnum))) ||
        devEnum->CreateClassEnumerator(CLSID_VideoInputDeviceCategory, &monikers, 0) != S_OK)
        return nullptr;
    ComPtr<IMoniker> moniker;
    while (monikers->Next(1, moniker.ReleaseAndGetAddressOf(), nullptr) == S_OK) {
        ComPtr<IPropertyBag> bag;
        CString name, path;
        if (FAILED(moniker->BindToStorage(nullptr, nullptr, IID_PPV_ARGS(&bag))) || !ReadText(bag.Get(), L"FriendlyName", name) ||
            !ReadText(bag.Get(), L"DevicePath", path))
            continue;
        path.MakeUpper();
        const glimmora::SupportedCamera* camera = FindSupportedCameraId(path);
        if (!camera) continue;
        *mjpgModule = camera->moduleKind == glimmora::ModuleKind::Mjpg;
        *found = true;
        if (!bind) return nullptr;
        ComPtr<IBaseFilter> filter;
        if (SUCCEEDED(moniker->BindToObject(nullptr, nullptr, IID_PPV_ARGS(&filter))) && filter) return filter;
    }
    return nullptr;
}

ComPtr<IPin> PinOf(IBaseFilter* filter, PIN_DIRECTION dir, int index) {
    ComPtr<IEnumPins> pins;
    if (!filter || FAILED(filter->EnumPins(&pins))) return nullptr;
    ComPtr<IPin> pin;
    while (pins->Next(1, pin.ReleaseAndGetAddressOf(), nullptr) == S_OK) {
        PIN_DIRECTION d = static_cast<PIN_DIRECTION>(3);
        pin->QueryDirection(&d);
        if (d == dir && index-- == 0) return pin;
    }
    return nullptr;
}

ComPtr<IBaseFilter> Create(REFCLSID clsid) {
    ComPtr<IBaseFilter> filter;
    ::CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IID_PPV_ARGS(&filter));
    return filter;
}

// Builds and runs the 640x480 preview graph in the preview window; the graph, or none.
ComPtr<IGraphBuilder> BuildPreview(HWND preview) {
    ComPtr<IGraphBuilder> graph;
    ComPtr<ICaptureGraphBuilder2> builder;
    if (FAILED(::CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_ALL, IID_PPV_ARGS(&graph))) ||
        FAILED(::CoCreateInstance(CLSID_CaptureGraphBuilder2, nullptr, CLSCTX_INPROC, IID_PPV_ARGS(&builder))) ||
        FAILED(builder->SetFiltergraph(graph.Get())))
        return nullptr;
    // As the application: one walk to find the camera at start-up, one to bind it for the graph.
    bool found = false, mjpg = false;
    FindCamera(false, &found, &mjpg);
    ComPtr<IBaseFilter> camera = found ? FindCamera(true, &found, &mjpg) : nullptr;
    if (!camera) return nullptr;
    if (FAILED(graph->AddFilter(camera.Get(), L"Cap"))) return nullptr;
    ComPtr<IAMStreamConfig> config;
    builder->FindInterface(&PIN_CATEGORY_CAPTURE, &MEDIATYPE_Video, camera.Get(), IID_IAMStreamConfig,
                           reinterpret_cast<void**>(config.GetAddressOf()));
    if (!config) return nullptr;
    int count = 0, size = 0;
    if (SUCCEEDED(config->GetNumberOfCapabilities(&count, &size)) && size > 0) {
        std::vector<BYTE> caps(std::max(static_cast<size_t>(size), sizeof(VIDEO_STREAM_CONFIG_CAPS)));
        for (int i = 0; i < count; ++i) {
            AM_MEDIA_TYPE* type = nullptr;
            if (FAILED(config->GetStreamCaps(i, &type, caps.data())) || !type) continue;
            if (type->pbFormat && type->cbFormat >= sizeof(VIDEOINFOHEADER)) {
                const auto* info = reinterpret_cast<const VIDEOINFOHEADER*>(type->pbFormat);
                IsNative1280x720(CapabilitySizeText(info->bmiHeader.biWidth, info->bmiHeader.biHeight));
            }
            if (type->pbFormat) ::CoTaskMemFree(type->pbFormat);
            if (type->pUnk) type->pUnk->Release();
            ::CoTaskMemFree(type);
        }
    }
    ComPtr<IBaseFilter> downScaler = Create(CLSID_DownScaler);
    ComPtr<IDownScaler> control;
    if (!downScaler) return nullptr;
    if (SUCCEEDED(downScaler.As(&control))) control->put_CropImage(FALSE);
    AM_MEDIA_TYPE* type = nullptr;
    if (config->GetFormat(&type) == S_OK && type) {
        if (type->formattype == FORMAT_VideoInfo && type->pbFormat && type->cbFormat >= sizeof(VIDEOINFOHEADER)) {
            auto* info = reinterpret_cast<VIDEOINFOHEADER*>(type->pbFormat);
            info->AvgTimePerFrame = 0;
            info->bmiHeader.biWidth = 640;
            info->bmiHeader.biHeight = 480;
            info->bmiHeader.biSizeImage = 640 * 480 * 3;
            type->subtype = MEDIASUBTYPE_YUY2;
            config->SetFormat(type);
        }
        if (type->pbFormat) ::CoTaskMemFree(type->pbFormat);
        if (type->pUnk) type->pUnk->Release();
        ::CoTaskMemFree(type);
    }
    config.Reset();

    ComPtr<IPin> capturePin;
    graph->AddFilter(downScaler.Get(), L"Kavrel Down Scaler");
    if (FAILED(builder->FindPin(camera.Get(), PINDIR_OUTPUT, &PIN_CATEGORY_CAPTURE, &MEDIATYPE_Video, TRUE, 0,
                                &capturePin)) ||
        graph->ConnectDirect(capturePin.Get(), PinOf(downScaler.Get(), PINDIR_INPUT, 0).Get(), nullptr) != S_OK)
        return nullptr;
    ComPtr<IBaseFilter> tee = Create(CLSID_SmartTee);
    graph->AddFilter(tee.Get(), L"SmartTee Filter");
    if (FAILED(graph->ConnectDirect(PinOf(downScaler.Get(), PINDIR_OUTPUT, 0).Get(),
                                    PinOf(tee.Get(), PINDIR_INPUT, 0).Get(), nullptr)))
        return nullptr;
    ComPtr<IBaseFilter> renderer = Create(CLSID_VideoMixingRenderer9);
    if (!renderer) renderer = Create(CLSID_VideoRendererDefault);
    if (!renderer) renderer = Create(CLSID_VideoMixingRenderer);
    if (!renderer || FAILED(graph->AddFilter(renderer.Get(), L"VMR"))) return nullptr;
    graph->Connect(PinOf(tee.Get(), PINDIR_OUTPUT, 1).Get(), PinOf(renderer.Get(), PINDIR_INPUT, 0).Get());

    ComPtr<IVideoWindow> window;
    ComPtr<IMediaControl> media;
    if (FAILED(graph.As(&window)) || FAILED(graph.As(&media))) return nullptr;
    window->put_Owner(reinterpret_cast<OAHWND>(preview));
    window->put_MessageDrain(reinterpret_cast<OAHWND>(preview));
    window->put_Left(0);
    window->put_Top(0);
    window->put_Width(640);
    window->put_Height(480);
    window->put_WindowStyle(WS_CHILD | WS_CLIPSIBLINGS);
    if (FAILED(media->Run())) return nullptr;
    window->put_Visible(OAFALSE);
    ::Sleep(1000);
    ::ShowWindow(preview, SW_SHOW);
    window->put_Visible(OATRUE);
    return graph;
}

LRESULT CALLBACK MainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) ::PostQuitMessage(0);
    return ::DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int) {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = MainProc;
    wc.hInstance = instance;
    wc.lpszClassName = L"GlimmoraStartupReference";
    wc.hbrBackground = static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
    if (!::RegisterClassW(&wc)) return 1;
    HWND main = ::CreateWindowExW(WS_EX_APPWINDOW, wc.lpszClassName, L"Startup reference",
                                  WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 0, 0, 646, 636, nullptr, nullptr,
                                  instance, nullptr);
    HWND preview = ::CreateWindowExW(0, L"STATIC", nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | SS_BLACKRECT, 0,
                                     0, 640, 480, main, reinterpret_cast<HMENU>(static_cast<INT_PTR>(1003)), instance,
                                     nullptr);
    if (!main || !preview) return 1;
    ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    int result = 2;
    {
        ComPtr<IGraphBuilder> graph = BuildPreview(preview);
        if (graph) {
            result = 0;
            MSG msg;
            while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
                ::TranslateMessage(&msg);
                ::DispatchMessageW(&msg);
            }
            ComPtr<IMediaControl> media;
            if (SUCCEEDED(graph.As(&media))) media->Stop();
            ComPtr<IVideoWindow> window;
            if (SUCCEEDED(graph.As(&window))) {
                window->put_Visible(OAFALSE);
                window->put_Owner(0);
            }
        }
    }
    ::CoUninitialize();
    return result;
}
