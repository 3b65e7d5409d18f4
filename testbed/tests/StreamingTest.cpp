// Frames of the simulated camera in a real Wine filter graph: every YUY2 format of a
// personality through Wine's Smart Tee, its preview to a video renderer on the display and its
// capture output to a sink that checks size, rate and content; MJPG frames; and the live
// source's silence while paused.
#include <gtest/gtest.h>

#include <dshow/MediaTypeUtil.h>
#include <win/ComInit.h>

#include <string>
#include <vector>

#include "CameraPersonality.h"
#include "RecordingSink.h"
#include "TestbedTestSupport.h"
#include "VideoMediaTypes.h"

using Microsoft::WRL::ComPtr;
using namespace testbed;
using namespace testbed_test;

namespace {

const wchar_t kIds[] = L"vid_7c33&pid_2c06";
const wchar_t kOptions[] = L"hd720";

std::vector<VideoFormat> FormatsOfTheCamera() {
    CameraPersonality personality;
    std::wstring error;
    CameraPersonality::Parse(UniqueDevicePath(kIds), kOptions, &personality, &error);
    return personality.Formats();
}

// camera -> Smart Tee; Smart Tee capture -> sink; Smart Tee preview -> video renderer.
class Graph {
public:
    HRESULT Build(ScratchCamera& camera, IBaseFilter* sink, bool preview) {
        HRESULT hr = ::CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&graph));
        if (FAILED(hr)) return hr;
        hr = ::CoCreateInstance(CLSID_SmartTee, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&tee));
        if (SUCCEEDED(hr)) hr = graph->AddFilter(camera.Filter(), L"Cap");
        if (SUCCEEDED(hr)) hr = graph->AddFilter(tee.Get(), L"SmartTee Filter");
        if (SUCCEEDED(hr)) hr = graph->AddFilter(sink, L"Sink");
        if (SUCCEEDED(hr))
            hr = graph->ConnectDirect(camera.CapturePin().Get(), FindPin(tee.Get(), PINDIR_INPUT).Get(), nullptr);
        if (SUCCEEDED(hr))
            hr = graph->ConnectDirect(FindPin(tee.Get(), PINDIR_OUTPUT, 0).Get(), FindPin(sink, PINDIR_INPUT).Get(),
                                      nullptr);
        if (FAILED(hr) || !preview) return hr;
        // Wine 8's classic video renderer takes RGB only and Wine has no colour converter, so a
        // YUY2 preview goes to the default video renderer, as the application's next choice.
        hr = ::CoCreateInstance(CLSID_VideoRendererDefault, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&renderer));
        if (SUCCEEDED(hr)) hr = graph->AddFilter(renderer.Get(), L"VMR");
        if (SUCCEEDED(hr))
            hr =
                graph->Connect(FindPin(tee.Get(), PINDIR_OUTPUT, 1).Get(), FindPin(renderer.Get(), PINDIR_INPUT).Get());
        return hr;
    }
    HRESULT Run() { return Control()->Run(); }
    HRESULT Pause() { return Control()->Pause(); }
    HRESULT Stop() { return graph ? Control()->Stop() : S_OK; }
    ComPtr<IMediaControl> Control() {
        ComPtr<IMediaControl> control;
        graph.As(&control);
        return control;
    }
    ~Graph() { Stop(); }

    ComPtr<IGraphBuilder> graph;
    ComPtr<IBaseFilter> tee;
    ComPtr<IBaseFilter> renderer;
};

HRESULT SetFormat(ScratchCamera& camera, const VideoFormat& format, REFERENCE_TIME interval) {
    ComPtr<IAMStreamConfig> config;
    HRESULT hr = camera.CapturePin().As(&config);
    if (FAILED(hr)) return hr;
    VIDEOINFOHEADER info = VideoMediaTypes::VideoInfo(format, interval);
    AM_MEDIA_TYPE type = VideoMediaTypes::MediaType(format, &info);
    return config->SetFormat(&type);
}

}  // namespace

class StreamingTest : public testing::Test {
protected:
    win::ComInit com{COINIT_APARTMENTTHREADED};
    TestbedModule module{L"tbcamera.ax"};
};

class Yuy2FormatTest : public StreamingTest, public testing::WithParamInterface<size_t> {};

TEST_P(Yuy2FormatTest, FramesArriveAtSizeRateAndContent) {
    const VideoFormat format = FormatsOfTheCamera()[GetParam()];
    ASSERT_EQ(FrameEncoding::Yuy2, format.encoding);
    SCOPED_TRACE(testing::Message() << format.width << "x" << format.height);
    ScratchCamera camera(module, UniqueDevicePath(kIds), kOptions);
    ASSERT_EQ(S_OK, camera.LoadResult());
    ASSERT_EQ(S_OK, SetFormat(camera, format, 0));

    RecordingSink* sink = nullptr;
    ComPtr<IBaseFilter> sinkFilter = RecordingSink::Make(MEDIATYPE_Video, &sink);
    Graph graph;
    ASSERT_EQ(S_OK, graph.Build(camera, sinkFilter.Get(), true));
    const ULONGLONG started = ::GetTickCount64();
    ASSERT_TRUE(SUCCEEDED(graph.Run()));
    const size_t wanted = 8;
    EXPECT_TRUE(sink->WaitForSamples(wanted, 10000));

    const ULONGLONG elapsed = ::GetTickCount64() - started;
    ASSERT_EQ(S_OK, graph.Stop());

    const std::vector<RecordedSample> samples = sink->Samples();
    ASSERT_GE(samples.size(), wanted);
    const CMediaType type = sink->ConnectedType();
    EXPECT_EQ(MEDIASUBTYPE_YUY2, type.subtype);
    const VIDEOINFOHEADER* info = reinterpret_cast<const VIDEOINFOHEADER*>(type.pbFormat);
    EXPECT_EQ(format.width, info->bmiHeader.biWidth);
    EXPECT_EQ(format.height, info->bmiHeader.biHeight);
    EXPECT_TRUE(samples[0].discontinuity);
    for (size_t i = 0; i < samples.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(static_cast<long>(format.ImageSize()), samples[i].length);
        ASSERT_TRUE(samples[i].numbered) << "the picture carries its number";
        ASSERT_TRUE(samples[i].hasTime);
        EXPECT_EQ(format.defaultInterval, samples[i].stop - samples[i].start);
        if (i == 0) continue;
        EXPECT_GT(samples[i].frameNumber, samples[i - 1].frameNumber);
        // A frame's time is its number's slot: dropped frames leave gaps in both alike.
        EXPECT_EQ(static_cast<REFERENCE_TIME>(samples[i].frameNumber - samples[0].frameNumber) * format.defaultInterval,
                  samples[i].start - samples[0].start);
    }
    // Frames come at the format's rate, not faster.
    const REFERENCE_TIME span = samples.back().start - samples[0].start;
    EXPECT_GE(static_cast<LONGLONG>(elapsed) * 10000, span);
}

std::vector<size_t> Yuy2FormatIndexes() {
    std::vector<size_t> indexes;
    const std::vector<VideoFormat> formats = FormatsOfTheCamera();
    for (size_t i = 0; i < formats.size(); ++i)
        if (formats[i].encoding == FrameEncoding::Yuy2) indexes.push_back(i);
    return indexes;
}

INSTANTIATE_TEST_SUITE_P(EveryYuy2Format, Yuy2FormatTest, testing::ValuesIn(Yuy2FormatIndexes()),
                         [](const testing::TestParamInfo<size_t>& info) {
                             const VideoFormat f = FormatsOfTheCamera()[info.param];
                             return std::to_string(f.width) + "x" + std::to_string(f.height);
                         });

TEST_F(StreamingTest, AnAskedFrameRateIsKept) {
    const VideoFormat format = FormatsOfTheCamera()[3];  // 320x240
    ScratchCamera camera(module, UniqueDevicePath(kIds), kOptions);
    ASSERT_EQ(S_OK, camera.LoadResult());
    ASSERT_EQ(S_OK, SetFormat(camera, format, 666666));  // 15 frames a second, as a recording asks
    RecordingSink* sink = nullptr;
    ComPtr<IBaseFilter> sinkFilter = RecordingSink::Make(MEDIATYPE_Video, &sink);
    Graph graph;
    ASSERT_EQ(S_OK, graph.Build(camera, sinkFilter.Get(), false));
    ASSERT_TRUE(SUCCEEDED(graph.Run()));
    EXPECT_TRUE(sink->WaitForSamples(6, 10000));
    graph.Stop();
    const std::vector<RecordedSample> samples = sink->Samples();
    ASSERT_GE(samples.size(), 6u);
    for (size_t i = 1; i < samples.size(); ++i)
        EXPECT_EQ(0, (samples[i].start - samples[0].start) % 666666) << "on the 15 fps grid";
    EXPECT_EQ(666666, samples[0].stop - samples[0].start);
}

TEST_F(StreamingTest, MjpgFramesAreJpegPictures) {
    const std::vector<VideoFormat> formats = FormatsOfTheCamera();
    for (const VideoFormat& format : formats) {
        if (format.encoding != FrameEncoding::Mjpg) continue;
        SCOPED_TRACE(testing::Message() << format.width << "x" << format.height);
        ScratchCamera camera(module, UniqueDevicePath(kIds), kOptions);
        ASSERT_EQ(S_OK, camera.LoadResult());
        ASSERT_EQ(S_OK, SetFormat(camera, format, 0));
        RecordingSink* sink = nullptr;
        ComPtr<IBaseFilter> sinkFilter = RecordingSink::Make(MEDIATYPE_Video, &sink);
        Graph graph;
        ASSERT_EQ(S_OK, graph.Build(camera, sinkFilter.Get(), false));
        ASSERT_TRUE(SUCCEEDED(graph.Run()));
        EXPECT_TRUE(sink->WaitForSamples(3, 10000));
        graph.Stop();
        for (const RecordedSample& s : sink->Samples()) {
            EXPECT_TRUE(s.jpeg);
            EXPECT_LT(s.length, static_cast<long>(format.ImageSize()));
        }
    }
}

TEST_F(StreamingTest, ALiveSourceSendsNothingWhilePaused) {
    ScratchCamera camera(module, UniqueDevicePath(kIds), kOptions);
    ASSERT_EQ(S_OK, camera.LoadResult());
    RecordingSink* sink = nullptr;
    ComPtr<IBaseFilter> sinkFilter = RecordingSink::Make(MEDIATYPE_Video, &sink);
    Graph graph;
    ASSERT_EQ(S_OK, graph.Build(camera, sinkFilter.Get(), false));
    ASSERT_TRUE(SUCCEEDED(graph.Pause()));
    FILTER_STATE state;
    EXPECT_EQ(VFW_S_CANT_CUE, camera.Filter()->GetState(0, &state));
    EXPECT_EQ(State_Paused, state);
    ::Sleep(300);
    EXPECT_TRUE(sink->Samples().empty());
    ASSERT_TRUE(SUCCEEDED(graph.Run()));
    EXPECT_TRUE(sink->WaitForSamples(2, 10000));

    // Stopping while frames flow, and the format then changes for the next run.
    ASSERT_EQ(S_OK, graph.Stop());
    ComPtr<IAMStreamConfig> config;
    ASSERT_EQ(S_OK, camera.CapturePin().As(&config));
    UniqueMediaType type;
    ASSERT_EQ(S_OK, config->GetFormat(type.Receive()));
    ASSERT_TRUE(SUCCEEDED(graph.Run()));
    EXPECT_EQ(VFW_E_NOT_STOPPED, config->SetFormat(type.Get()));
    ASSERT_EQ(S_OK, graph.Stop());
}
