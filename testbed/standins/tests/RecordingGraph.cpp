#include "RecordingGraph.h"

#include "CCaptureGraphBuilder.h"
#include "CSmartTee.h"
#include "GraphHelpers.h"
#include "StandinTestGraph.h"
#include "dshow/MediaTypeUtil.h"

using Microsoft::WRL::ComPtr;

namespace standinstest {

namespace {

template <typename I>
HRESULT Create(RecordingGraph::Objects objects, REFCLSID clsid, CUnknown* (*create)(IUnknown*, HRESULT*), ComPtr<I>& p) {
    if (objects == RecordingGraph::Objects::ThroughCom)
        return ::CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IID_PPV_ARGS(p.ReleaseAndGetAddressOf()));
    p = NewObject<I>(create);
    return p ? S_OK : E_OUTOFMEMORY;
}

// The application's format request: the current type with YUY2 at the size, 15 frames a second.
HRESULT AskFormat(ICaptureGraphBuilder2* pBuilder, IBaseFilter* pCamera, LONG width, LONG height) {
    ComPtr<IAMStreamConfig> config;
    if (FAILED(pBuilder->FindInterface(&PIN_CATEGORY_CAPTURE, &MEDIATYPE_Video, pCamera, IID_IAMStreamConfig,
                                       reinterpret_cast<void**>(config.GetAddressOf()))))
        return S_FALSE;  // the application goes on with the current format
    UniqueMediaType mt;
    if (config->GetFormat(mt.Receive()) != S_OK || mt->formattype != FORMAT_VideoInfo) return S_FALSE;
    auto* vih = reinterpret_cast<VIDEOINFOHEADER*>(mt->pbFormat);
    vih->AvgTimePerFrame = 666666;
    vih->bmiHeader.biWidth = width;
    vih->bmiHeader.biHeight = height;
    vih->bmiHeader.biSizeImage = static_cast<DWORD>(width * height * 3);
    mt->subtype = MEDIASUBTYPE_YUY2;
    return config->SetFormat(mt.Get());
}

}  // namespace

HRESULT RecordingGraph::Build(Objects objects, IBaseFilter* camera, IBaseFilter* audio, IBaseFilter* pauseAudio,
                              IBaseFilter* renderer, const std::wstring& path, LONG width, LONG height) {
    auto fail = [this](const char* step, HRESULT hr) {
        failedStep = step;
        return hr;
    };
    HRESULT hr = ::CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_ALL, IID_PPV_ARGS(&graph));
    if (FAILED(hr)) return fail("filter graph", hr);
    hr = Create(objects, CLSID_CaptureGraphBuilder2, standins::CCaptureGraphBuilder::CreateInstance, builder);
    if (SUCCEEDED(hr)) hr = builder->SetFiltergraph(graph.Get());
    if (FAILED(hr)) return fail("capture graph builder", hr);
    hr = graph->AddFilter(camera, L"Cap");
    if (SUCCEEDED(hr) && audio) hr = graph->AddFilter(audio, L"Audio Capture");
    if (FAILED(hr)) return fail("capture filters", hr);
    scaler = pexatest::NewDownScaler(nullptr);
    if (!scaler) return fail("down scaler", E_FAIL);
    scaler.As(&downScaler);
    if (width && FAILED(hr = AskFormat(builder.Get(), camera, width, height))) return fail("format", hr);

    hr = builder->SetOutputFileName(&MEDIASUBTYPE_Avi, path.c_str(), &mux, nullptr);
    if (FAILED(hr)) return fail("SetOutputFileName", hr);
    ComPtr<IConfigAviMux> config;
    ComPtr<IConfigInterleaving> interleaving;
    if (SUCCEEDED(mux.As(&config))) {
        config->SetOutputCompatibilityIndex(TRUE);
        if (audio && config->SetMasterStream(1) != S_OK) return fail("SetMasterStream", E_FAIL);
    }
    if (SUCCEEDED(mux.As(&interleaving))) interleaving->put_Mode(INTERLEAVE_NONE);

    ComPtr<IPin> capturePin;
    hr = builder->FindPin(camera, PINDIR_OUTPUT, &PIN_CATEGORY_CAPTURE, &MEDIATYPE_Video, TRUE, 0, &capturePin);
    if (SUCCEEDED(hr)) hr = Create(objects, CLSID_SmartTee, standins::CSmartTee::CreateInstance, tee1);
    if (SUCCEEDED(hr)) hr = graph->AddFilter(tee1.Get(), L"SmartTee Filter");
    if (SUCCEEDED(hr)) hr = graph->ConnectDirect(capturePin.Get(), dshowtest::FindPin(tee1.Get(), PINDIR_INPUT).Get(), nullptr);
    if (hr != S_OK) return fail("Video Capture <---> SmartTee", FAILED(hr) ? hr : E_FAIL);
    hr = graph->AddFilter(scaler.Get(), L"Kavrel Down Scaler");
    if (SUCCEEDED(hr))
        hr = graph->ConnectDirect(dshowtest::FindPin(tee1.Get(), PINDIR_OUTPUT).Get(),
                                  dshowtest::FindPin(scaler.Get(), PINDIR_INPUT).Get(), nullptr);
    if (FAILED(hr)) return fail("SmartTee <---> Down Scaler", hr);
    hr = builder->RenderStream(nullptr, nullptr, scaler.Get(), nullptr, mux.Get());
    if (FAILED(hr)) return fail("RenderStream (video)", hr);

    if (audio) {
        ComPtr<IPin> audioPin;
        hr = builder->FindPin(audio, PINDIR_OUTPUT, &PIN_CATEGORY_CAPTURE, &MEDIATYPE_Audio, TRUE, 0, &audioPin);
        if (FAILED(hr)) return fail("audio capture pin", hr);
        ComPtr<IPin> teeSource = audioPin;
        if (pauseAudio) {
            hr = graph->AddFilter(pauseAudio, L"Kavrel Pause Audio");
            if (SUCCEEDED(hr)) hr = graph->ConnectDirect(audioPin.Get(), dshowtest::FindPin(pauseAudio, PINDIR_INPUT).Get(), nullptr);
            if (hr != S_OK) return fail("Auido Capture <---> Pause Audio", FAILED(hr) ? hr : E_FAIL);
            teeSource = dshowtest::FindPin(pauseAudio, PINDIR_OUTPUT);
        }
        hr = Create(objects, CLSID_SmartTee, standins::CSmartTee::CreateInstance, tee2);
        if (SUCCEEDED(hr)) hr = graph->AddFilter(tee2.Get(), L"SmartTee Filter");
        if (SUCCEEDED(hr)) hr = graph->ConnectDirect(teeSource.Get(), dshowtest::FindPin(tee2.Get(), PINDIR_INPUT).Get(), nullptr);
        if (FAILED(hr)) return fail("Pause Audio <---> SmartTee", hr);
        hr = builder->RenderStream(nullptr, nullptr, tee2.Get(), nullptr, mux.Get());
        if (FAILED(hr)) return fail("RenderStream (audio)", hr);
    }
    if (renderer) {
        hr = graph->AddFilter(renderer, L"VMR");
        if (SUCCEEDED(hr)) hr = graph->Connect(NamedPin(tee1.Get(), L"Preview").Get(), dshowtest::FindPin(renderer, PINDIR_INPUT).Get());
        if (FAILED(hr)) return fail("SmartTee (Preview Pin)<--->VMR", hr);
    }
    return S_OK;
}

RecordingGraph::~RecordingGraph() {
    EmptyGraph(graph.Get());
}

}  // namespace standinstest
