// The capture graph builder stand-in: SetOutputFileName as Windows has it, and the
// application's whole recording graph built through it from test capture sources, its file
// read back by our reader and by Wine's AVI splitter.
#include <gtest/gtest.h>

#include <windows.h>
#include <dshow.h>
#include <shlwapi.h>

#include <algorithm>
#include <string>
#include <vector>

#include <win/ComInit.h>

#include "AviReader.h"
#include "AviTestFiles.h"
#include "CCaptureGraphBuilder.h"
#include "CChunkSource.h"
#include "CCollectSink.h"
#include "FileUtil.h"
#include "RecordingGraph.h"
#include "StandinTestGraph.h"
#include "TempDir.h"
#include "VideoTypes.h"
#include "WinePlayback.h"

using Microsoft::WRL::ComPtr;
using namespace standinstest;

namespace {

const LONG kFrameBytes = 320 * 240 * 2;
const LONG kAudioBytes = 4410;

ComPtr<IBaseFilter> CaptureSource(const CMediaType& mt, LONG bytes, REFERENCE_TIME time, unsigned stream) {
    CChunkSource* pSource = nullptr;
    ComPtr<IBaseFilter> source = CChunkSource::Create(mt, bytes, time, &pSource);
    pSource->SetCount(100000);
    pSource->SetRealTime(true);
    pSource->SetCategory(PIN_CATEGORY_CAPTURE);
    pSource->SetStreamNumber(stream);
    return source;
}

// The source frame a recorded frame is, or -1.
int FrameNumber(const std::vector<BYTE>& data, int from) {
    for (int n = std::max(from, 0); n < from + 200; ++n)
        if (data == ChunkBytes(0, n, kFrameBytes)) return n;
    return -1;
}

}  // namespace

TEST(CaptureGraphBuilderTest, TheApplicationsRecordingGraphLeavesAFileBothReadersAgreeOn) {
    win::ComInit com;
    testing_support::TempDir dir(L"cgb");
    const std::wstring path = dir.File(L"AVI0000.avi");
    double shortest = 0, longest = 0;  // seconds from Run to the stop
    {
        CMediaType video = dshowtest::MakeVideoType(MEDIASUBTYPE_YUY2, 320, 240);
        reinterpret_cast<VIDEOINFOHEADER*>(video.Format())->AvgTimePerFrame = 666666;
        ComPtr<IBaseFilter> camera = CaptureSource(video, kFrameBytes, 666666, 0);
        ComPtr<IBaseFilter> microphone = CaptureSource(PcmType(44100, 16, 1), kAudioBytes, 500000, 1);
        CCollectSink* pPreview = nullptr;
        ComPtr<IBaseFilter> renderer = CCollectSink::Create(&pPreview);

        RecordingGraph recording;
        ASSERT_HRESULT_SUCCEEDED(recording.Build(RecordingGraph::Objects::Direct, camera.Get(), microphone.Get(), nullptr,
                                                 renderer.Get(), path))
            << recording.failedStep;
        ComPtr<IMediaControl> control;
        ASSERT_HRESULT_SUCCEEDED(recording.graph.As(&control));
        const ULONGLONG started = ::GetTickCount64();
        ASSERT_HRESULT_SUCCEEDED(control->Run());
        ::Sleep(2000);
        // Measured, since a loaded machine oversleeps and stops late.
        shortest = (::GetTickCount64() - started) / 1000.0;
        ASSERT_HRESULT_SUCCEEDED(control->Stop());
        longest = (::GetTickCount64() - started) / 1000.0;
        EXPECT_FALSE(pPreview->Samples().empty()) << "the preview showed nothing";
    }

    avi::AviReader reader;
    ComPtr<IStream> file;
    ASSERT_HRESULT_SUCCEEDED(::SHCreateStreamOnFileEx(path.c_str(), STGM_READ | STGM_SHARE_DENY_NONE, 0, FALSE, nullptr, &file));
    ASSERT_HRESULT_SUCCEEDED(reader.Open(file.Get()));
    ASSERT_EQ(2u, reader.StreamCount());
    ASSERT_TRUE(reader.Stream(0).IsVideo()) << "the video is rendered into the mux first";
    ASSERT_TRUE(reader.Stream(1).IsAudio());
    const size_t frames = reader.Stream(0).chunks.size();
    EXPECT_GE(static_cast<double>(frames), (shortest - 0.7) * 15);
    EXPECT_LE(static_cast<double>(frames), (longest + 0.7) * 15);
    EXPECT_GE(reader.Stream(1).LengthSeconds(), shortest - 0.5);
    EXPECT_LE(reader.Stream(1).LengthSeconds(), longest + 0.5);
    EXPECT_NEAR(reader.Stream(1).LengthSeconds(), reader.Stream(0).LengthSeconds(), 1e-3) << "audio is the master stream";
    EXPECT_TRUE(reader.HasOldIndex());
    int previous = -1;
    std::vector<BYTE> data;
    for (size_t i = 0; i < frames; ++i) {
        ASSERT_HRESULT_SUCCEEDED(reader.ReadChunk(0, i, &data));
        const int n = FrameNumber(data, previous + 1);
        ASSERT_GT(n, previous) << "recorded frame " << i << " is not a later camera frame";
        previous = n;
    }
    file.Reset();

    Playback played = PlayWithWineSplitter(path);
    ASSERT_HRESULT_SUCCEEDED(played.hr);
    ASSERT_EQ(2u, played.streams.size());
    EXPECT_EQ(frames, played.streams[0].samples.size());
    EXPECT_NEAR(reader.Stream(1).LengthSeconds(), played.duration / 1e7, 0.05);
}

TEST(CaptureGraphBuilderTest, SetOutputFileNameAddsAConnectedMuxAndFileWriter) {
    win::ComInit com;
    testing_support::TempDir dir(L"cgb");
    const std::wstring path = dir.File(L"AVI0001.avi");
    ComPtr<ICaptureGraphBuilder2> builder = NewObject<ICaptureGraphBuilder2>(standins::CCaptureGraphBuilder::CreateInstance);
    ASSERT_TRUE(builder);
    ComPtr<IBaseFilter> mux;
    ComPtr<IFileSinkFilter> sink;
    ASSERT_HRESULT_SUCCEEDED(builder->SetOutputFileName(&MEDIASUBTYPE_Avi, path.c_str(), &mux, &sink));
    EXPECT_FALSE(testing_support::FileExists(path)) << "the file is made when the graph runs";

    // No graph was given: the builder made one, which holds both filters.
    ComPtr<IGraphBuilder> graph;
    ASSERT_HRESULT_SUCCEEDED(builder->GetFiltergraph(&graph));
    EXPECT_EQ(2, FilterCount(graph.Get()));
    CLSID clsid = {};
    mux->GetClassID(&clsid);
    EXPECT_TRUE(clsid == CLSID_AviDest);
    ComPtr<IConfigAviMux> config;
    ComPtr<IConfigInterleaving> interleaving;
    EXPECT_HRESULT_SUCCEEDED(mux.As(&config));
    EXPECT_HRESULT_SUCCEEDED(mux.As(&interleaving));
    LPOLESTR name = nullptr;
    ASSERT_HRESULT_SUCCEEDED(sink->GetCurFile(&name, nullptr));
    EXPECT_EQ(path, std::wstring(name));
    ::CoTaskMemFree(name);
    ComPtr<IPin> connected;
    ASSERT_HRESULT_SUCCEEDED(NamedPin(mux.Get(), L"AVI Out")->ConnectedTo(&connected));
    PIN_INFO info = {};
    connected->QueryPinInfo(&info);
    info.pFilter->GetClassID(&clsid);
    info.pFilter->Release();
    EXPECT_TRUE(clsid == CLSID_FileWriter);

    // Each call adds a new pair.
    ComPtr<IBaseFilter> second;
    ASSERT_HRESULT_SUCCEEDED(builder->SetOutputFileName(&MEDIASUBTYPE_Avi, dir.File(L"b.avi").c_str(), &second, nullptr));
    EXPECT_NE(mux.Get(), second.Get());
    EXPECT_EQ(4, FilterCount(graph.Get()));
    EmptyGraph(graph.Get());
}

TEST(CaptureGraphBuilderTest, SetOutputFileNameRefusesBadRequestsAndLeavesTheGraphAlone) {
    win::ComInit com;
    testing_support::TempDir dir(L"cgb");
    ComPtr<IGraphBuilder> graph;
    ASSERT_HRESULT_SUCCEEDED(::CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_ALL, IID_PPV_ARGS(&graph)));
    ComPtr<ICaptureGraphBuilder2> builder = NewObject<ICaptureGraphBuilder2>(standins::CCaptureGraphBuilder::CreateInstance);
    ASSERT_HRESULT_SUCCEEDED(builder->SetFiltergraph(graph.Get()));
    const std::wstring good = dir.File(L"AVI0002.avi");
    const std::wstring missingFolder = dir.File(L"no such folder\\AVI0002.avi");
    struct {
        const char* name;
        const GUID* type;
        const wchar_t* file;
        bool out;
        HRESULT expected;
    } cases[] = {
        {"no type", nullptr, good.c_str(), true, E_POINTER},
        {"no file", &MEDIASUBTYPE_Avi, nullptr, true, E_POINTER},
        {"no out pointer", &MEDIASUBTYPE_Avi, good.c_str(), false, E_POINTER},
        {"empty name", &MEDIASUBTYPE_Avi, L"", true, E_INVALIDARG},
        {"folder missing", &MEDIASUBTYPE_Avi, missingFolder.c_str(), true, HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND)},
        {"a folder's name", &MEDIASUBTYPE_Avi, dir.Path().c_str(), true, HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        IBaseFilter* pMux = reinterpret_cast<IBaseFilter*>(1);
        EXPECT_EQ(c.expected, builder->SetOutputFileName(c.type, c.file, c.out ? &pMux : nullptr, nullptr));
        if (c.out) {
            EXPECT_EQ(nullptr, pMux);
        }
        EXPECT_EQ(0, FilterCount(graph.Get()));
    }
}
