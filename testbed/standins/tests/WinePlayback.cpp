#include "WinePlayback.h"

#include <wrl/client.h>

#include "StandinTestGraph.h"

using Microsoft::WRL::ComPtr;

namespace standinstest {

namespace {

HRESULT Build(IGraphBuilder* pGraph, const std::wstring& path, std::vector<ComPtr<IBaseFilter>>* pSinks,
              std::vector<CCollectSink*>* pCollectors, REFERENCE_TIME* pDuration) {
    ComPtr<IBaseFilter> source, splitter;
    HRESULT hr = ::CoCreateInstance(CLSID_AsyncReader, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&source));
    if (FAILED(hr)) return hr;
    ComPtr<IFileSourceFilter> file;
    hr = source.As(&file);
    if (SUCCEEDED(hr)) hr = file->Load(path.c_str(), nullptr);
    if (SUCCEEDED(hr)) hr = pGraph->AddFilter(source.Get(), L"File source");
    if (SUCCEEDED(hr)) hr = ::CoCreateInstance(CLSID_AviSplitter, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&splitter));
    if (SUCCEEDED(hr)) hr = pGraph->AddFilter(splitter.Get(), L"AVI Splitter");
    if (FAILED(hr)) return hr;

    auto pins = [](IBaseFilter* f, PIN_DIRECTION dir) {
        std::vector<ComPtr<IPin>> found;
        ComPtr<IEnumPins> e;
        ComPtr<IPin> pin;
        if (SUCCEEDED(f->EnumPins(&e)))
            while (e->Next(1, pin.ReleaseAndGetAddressOf(), nullptr) == S_OK) {
                PIN_DIRECTION d;
                if (SUCCEEDED(pin->QueryDirection(&d)) && d == dir) found.push_back(pin);
            }
        return found;
    };
    std::vector<ComPtr<IPin>> out = pins(source.Get(), PINDIR_OUTPUT), in = pins(splitter.Get(), PINDIR_INPUT);

    if (out.empty() || in.empty()) return E_FAIL;
    hr = pGraph->ConnectDirect(out[0].Get(), in[0].Get(), nullptr);
    if (FAILED(hr)) return hr;
    for (const ComPtr<IPin>& pin : pins(splitter.Get(), PINDIR_OUTPUT)) {
        // The splitter's own answer: the longest of its streams.
        ComPtr<IMediaSeeking> seeking;
        REFERENCE_TIME duration = 0;
        if (SUCCEEDED(pin.As(&seeking)) && SUCCEEDED(seeking->GetDuration(&duration)) && duration > *pDuration)
            *pDuration = duration;
        CCollectSink* pSink = nullptr;
        ComPtr<IBaseFilter> sink = CCollectSink::Create(&pSink);
        hr = pGraph->AddFilter(sink.Get(), L"Sink");
        if (SUCCEEDED(hr)) hr = pGraph->ConnectDirect(pin.Get(), pSink->InputPin(), nullptr);
        if (FAILED(hr)) return hr;
        pSinks->push_back(sink);
        pCollectors->push_back(pSink);
    }
    return pCollectors->empty() ? E_FAIL : S_OK;
}

}  // namespace

Playback PlayWithWineSplitter(const std::wstring& path) {
    Playback result;
    ComPtr<IGraphBuilder> graph;
    result.hr = ::CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&graph));
    if (FAILED(result.hr)) return result;
    std::vector<ComPtr<IBaseFilter>> sinks;
    std::vector<CCollectSink*> collectors;
    result.hr = Build(graph.Get(), path, &sinks, &collectors, &result.duration);
    ComPtr<IMediaControl> control;
    if (SUCCEEDED(result.hr)) result.hr = graph->QueryInterface(IID_PPV_ARGS(&control));
    if (SUCCEEDED(result.hr)) {
        // As fast as the sinks take it: no clock.
        ComPtr<IMediaFilter> filter;
        if (SUCCEEDED(graph.As(&filter))) filter->SetSyncSource(nullptr);
        result.hr = control->Run();
    }
    if (SUCCEEDED(result.hr)) {
        for (CCollectSink* pSink : collectors)
            if (!pSink->WaitForEndOfStream(30000)) result.hr = E_ABORT;
        control->Stop();
    }
    for (CCollectSink* pSink : collectors) result.streams.push_back(PlaybackStream{pSink->ConnectionType(), pSink->Samples()});

    EmptyGraph(graph.Get());
    if (SUCCEEDED(result.hr)) result.hr = S_OK;
    return result;
}

}  // namespace standinstest
