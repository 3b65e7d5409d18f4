// The AVI mux and file writer stand-ins in Wine's filter graph: files written from test
// sources, read back by our reader and played by Wine's own AVI splitter; stopping a live
// recording; paths that cannot be created; a downstream pin without IStream.
#include <gtest/gtest.h>

#include <windows.h>
#include <dshow.h>
#include <shlwapi.h>

#include <string>
#include <vector>

#include <win/ComInit.h>

#include "AviReader.h"
#include "AviTestFiles.h"
#include "AviWriter.h"
#include "CAviMux.h"
#include "CChunkSource.h"
#include "CCollectSink.h"
#include "CFileWriter.h"
#include "MuxSettingsRecord.h"
#include "FileUtil.h"
#include "GraphHelpers.h"
#include "Prerequisite.h"
#include "StandinTestGraph.h"
#include "TempDir.h"
#include "VideoTypes.h"
#include "WinePlayback.h"

using Microsoft::WRL::ComPtr;
using namespace standinstest;
using pexatest::TestGraph;

namespace {

const LONG kFrameBytes = 160 * 120 * 2;
const LONG kAudioBytes = 4410;  // 50 ms

CMediaType VideoType(const GUID& subtype, REFERENCE_TIME frameTime) {
    CMediaType mt = dshowtest::MakeVideoType(subtype, 160, 120);
    reinterpret_cast<VIDEOINFOHEADER*>(mt.Format())->AvgTimePerFrame = frameTime;
    return mt;
}

ComPtr<IStream> OpenForReading(const std::wstring& path) {
    ComPtr<IStream> stream;
    ::SHCreateStreamOnFileEx(path.c_str(), STGM_READ | STGM_SHARE_DENY_NONE, FILE_ATTRIBUTE_NORMAL, FALSE, nullptr, &stream);
    return stream;
}

// Sources, the mux and the writer in one graph, the mux feeding the writer.
struct MuxRig {
    explicit MuxRig(const std::wstring& file) : path(file) {
        mux = NewObject<IBaseFilter>(standins::CAviMux::CreateInstance);
        writer = NewObject<IBaseFilter>(standins::CFileWriter::CreateInstance);
        ComPtr<IFileSinkFilter> sink;
        if (SUCCEEDED(writer.As(&sink))) sink->SetFileName(file.c_str(), nullptr);
        graph.Add(mux.Get(), L"AVI Mux");
        graph.Add(writer.Get(), L"File Writer");
    }
    HRESULT ConnectMux() { return graph.ConnectPins(NamedPin(mux.Get(), L"AVI Out").Get(), NamedPin(writer.Get(), L"in").Get()); }
    HRESULT AddSource(const CMediaType& mt, LONG bytes, REFERENCE_TIME time, int count, unsigned stream,
                      CChunkSource** ppSource = nullptr) {
        CChunkSource* pSource = nullptr;
        ComPtr<IBaseFilter> source = CChunkSource::Create(mt, bytes, time, &pSource);
        pSource->SetCount(count);
        pSource->SetStreamNumber(stream);
        sources.push_back(source);
        if (ppSource) *ppSource = pSource;
        HRESULT hr = graph.Add(source.Get(), L"Source");
        if (FAILED(hr)) return hr;
        wchar_t name[16];
        _snwprintf(name, 16, L"Input %02u", stream + 1);
        return graph.ConnectPins(pSource->OutputPin(), NamedPin(mux.Get(), name).Get());
    }
    void Configure(LONG master, BOOL compatibilityIndex) {
        ComPtr<IConfigAviMux> config;
        ASSERT_HRESULT_SUCCEEDED(mux.As(&config));
        ASSERT_HRESULT_SUCCEEDED(config->SetMasterStream(master));
        ASSERT_HRESULT_SUCCEEDED(config->SetOutputCompatibilityIndex(compatibilityIndex));
        ComPtr<IConfigInterleaving> interleaving;
        ASSERT_HRESULT_SUCCEEDED(mux.As(&interleaving));
        ASSERT_HRESULT_SUCCEEDED(interleaving->put_Mode(INTERLEAVE_NONE));
    }
    // Runs until the writer reports the end of the streams.
    HRESULT RunToCompletion() {
        HRESULT hr = graph.Run();
        if (FAILED(hr)) return hr;
        ComPtr<IMediaEvent> events;
        hr = graph.Graph()->QueryInterface(IID_IMediaEvent, reinterpret_cast<void**>(events.GetAddressOf()));
        long code = 0;
        if (SUCCEEDED(hr)) hr = events->WaitForCompletion(30000, &code);
        graph.Stop();
        return FAILED(hr) ? hr : (code == EC_COMPLETE ? S_OK : E_FAIL);
    }

    win::ComInit com;
    std::wstring path;
    ComPtr<IBaseFilter> mux;
    ComPtr<IBaseFilter> writer;
    std::vector<ComPtr<IBaseFilter>> sources;
    TestGraph graph;  // last: emptied before the filters go
};

}  // namespace

TEST(MuxWriterGraphTest, VideoAndAudioFileReadsBackInOurReaderAndWinesSplitter) {
    win::ComInit com;
    testing_support::TempDir dir(L"mux");
    const std::wstring path = dir.File(L"AVI0000.avi");
    {
        MuxRig rig(path);
        ASSERT_HRESULT_SUCCEEDED(rig.ConnectMux());
        ASSERT_HRESULT_SUCCEEDED(rig.AddSource(VideoType(MEDIASUBTYPE_YUY2, 666666), kFrameBytes, 666666, 30, 0));
        ASSERT_HRESULT_SUCCEEDED(rig.AddSource(PcmType(44100, 16, 1), kAudioBytes, 500000, 60, 1));
        rig.Configure(1, TRUE);
        ASSERT_HRESULT_SUCCEEDED(rig.RunToCompletion());
    }

    avi::AviReader reader;
    ComPtr<IStream> file = OpenForReading(path);
    ASSERT_TRUE(file);
    ASSERT_HRESULT_SUCCEEDED(reader.Open(file.Get()));
    ASSERT_EQ(2u, reader.StreamCount());
    EXPECT_TRUE(reader.Stream(0).IsVideo());
    EXPECT_TRUE(reader.Stream(1).IsAudio());
    ASSERT_EQ(30u, reader.Stream(0).chunks.size());
    EXPECT_EQ(30u, reader.Stream(0).header.dwLength);
    EXPECT_NEAR(3.0, reader.Stream(0).LengthSeconds(), 1e-5) << "the master (audio) stream's length";
    EXPECT_NEAR(3.0, reader.Stream(1).LengthSeconds(), 1e-5);
    EXPECT_TRUE(reader.HasOldIndex());
    std::vector<BYTE> data;
    for (size_t n : {0u, 17u, 29u}) {
        ASSERT_HRESULT_SUCCEEDED(reader.ReadChunk(0, n, &data));
        EXPECT_TRUE(data == ChunkBytes(0, static_cast<int>(n), kFrameBytes)) << n;
    }
    file.Reset();

    Playback played = PlayWithWineSplitter(path);
    ASSERT_HRESULT_SUCCEEDED(played.hr);
    ASSERT_EQ(2u, played.streams.size());
    const PlaybackStream& video = played.streams[0];
    EXPECT_TRUE(video.type.majortype == MEDIATYPE_Video);
    EXPECT_TRUE(video.type.subtype == MEDIASUBTYPE_YUY2);
    const BITMAPINFOHEADER* bih = dshowtest::Header(video.type);
    ASSERT_NE(nullptr, bih);
    EXPECT_EQ(160, bih->biWidth);
    EXPECT_EQ(120, std::abs(bih->biHeight));
    ASSERT_EQ(30u, video.samples.size());
    for (int n : {0, 17, 29}) {
        const std::vector<BYTE> expected = ChunkBytes(0, n, kFrameBytes);
        EXPECT_TRUE(video.samples[static_cast<size_t>(n)].data == std::string(expected.begin(), expected.end())) << n;
    }
    // The frames spread over the master stream's 3 seconds.
    EXPECT_NEAR(2.9, video.samples[29].tStart / 1e7, 0.01);
    size_t audioBytes = 0;
    for (const CollectedSample& s : played.streams[1].samples) audioBytes += static_cast<size_t>(s.lActual);
    EXPECT_EQ(60u * kAudioBytes, audioBytes);
    EXPECT_NEAR(3.0, played.duration / 1e7, 0.01);
}

TEST(MuxWriterGraphTest, RgbVideoWithoutTheCompatibilityIndexPlaysFromTheOpenDmlIndex) {
    win::ComInit com;
    testing_support::TempDir dir(L"mux");
    const std::wstring path = dir.File(L"rgb.avi");
    const LONG frame = 160 * 120 * 3;
    {
        MuxRig rig(path);
        ASSERT_HRESULT_SUCCEEDED(rig.ConnectMux());
        ASSERT_HRESULT_SUCCEEDED(rig.AddSource(VideoType(MEDIASUBTYPE_RGB24, 333333), frame, 333333, 12, 0));
        rig.Configure(-1, FALSE);
        ASSERT_HRESULT_SUCCEEDED(rig.RunToCompletion());
    }
    avi::AviReader reader;
    ComPtr<IStream> file = OpenForReading(path);
    ASSERT_HRESULT_SUCCEEDED(reader.Open(file.Get()));
    EXPECT_FALSE(reader.HasOldIndex());
    EXPECT_NEAR(0.4, reader.Stream(0).LengthSeconds(), 1e-5);
    file.Reset();

    Playback played = PlayWithWineSplitter(path);
    ASSERT_HRESULT_SUCCEEDED(played.hr);
    ASSERT_EQ(1u, played.streams.size());
    EXPECT_TRUE(played.streams[0].type.subtype == MEDIASUBTYPE_RGB24);
    ASSERT_EQ(12u, played.streams[0].samples.size());
    const std::vector<BYTE> last = ChunkBytes(0, 11, frame);
    EXPECT_TRUE(played.streams[0].samples[11].data == std::string(last.begin(), last.end()));
}

// A file past the RIFF limit (here 300 kB instead of 1 GiB) goes on in RIFF AVIX parts, and
// other players follow them.
TEST(MuxWriterGraphTest, AvixPartsPlayInWinesSplitter) {
    win::ComInit com;
    testing_support::TempDir dir(L"mux");
    const std::wstring path = dir.File(L"avix.avi");
    {
        ComPtr<IStream> file;
        ASSERT_HRESULT_SUCCEEDED(::SHCreateStreamOnFileEx(path.c_str(), STGM_CREATE | STGM_READWRITE, FILE_ATTRIBUTE_NORMAL,
                                                          TRUE, nullptr, &file));
        avi::AviWriter writer(file.Get(), {VideoSpec(MAKEFOURCC('Y', 'U', 'Y', '2'), 16, 160, 120, 333333), AudioSpec(44100, 16, 1)},
                              true, -1, 300000);
        for (int n = 0; n < 40; ++n) {
            const std::vector<BYTE> v = ChunkBytes(0, n, kFrameBytes);
            avi::ChunkTimes t;
            t.valid = true;
            t.start = n * 333333LL;
            t.stop = (n + 1) * 333333LL;
            ASSERT_HRESULT_SUCCEEDED(writer.WriteChunk(0, v.data(), kFrameBytes, true, t));
            if (n % 3 == 0) {
                const std::vector<BYTE> a = ChunkBytes(1, n / 3, kAudioBytes);
                ASSERT_HRESULT_SUCCEEDED(writer.WriteChunk(1, a.data(), kAudioBytes, true, avi::ChunkTimes()));
            }
        }
        ASSERT_HRESULT_SUCCEEDED(writer.Finish());
        EXPECT_GE(writer.RiffCount(), 4u);
    }
    Playback played = PlayWithWineSplitter(path);
    ASSERT_HRESULT_SUCCEEDED(played.hr);
    ASSERT_EQ(2u, played.streams.size());
    ASSERT_EQ(40u, played.streams[0].samples.size());
    const std::vector<BYTE> last = ChunkBytes(0, 39, kFrameBytes);
    EXPECT_TRUE(played.streams[0].samples[39].data == std::string(last.begin(), last.end()));
    size_t audioBytes = 0;
    for (const CollectedSample& s : played.streams[1].samples) audioBytes += static_cast<size_t>(s.lActual);
    EXPECT_EQ(14u * kAudioBytes, audioBytes);
}

// A recording ends with Stop, not with the end of its streams: the graph stops the writer
// first, and the mux still completes the file.
TEST(MuxWriterGraphTest, StoppingALiveRecordingLeavesACompleteFile) {
    win::ComInit com;
    testing_support::TempDir dir(L"mux");
    const std::wstring path = dir.File(L"live.avi");
    {
        MuxRig rig(path);
        ASSERT_HRESULT_SUCCEEDED(rig.ConnectMux());
        CChunkSource* pVideo = nullptr;
        CChunkSource* pAudio = nullptr;
        ASSERT_HRESULT_SUCCEEDED(rig.AddSource(VideoType(MEDIASUBTYPE_YUY2, 666666), kFrameBytes, 666666, 100000, 0, &pVideo));
        ASSERT_HRESULT_SUCCEEDED(rig.AddSource(PcmType(44100, 16, 1), kAudioBytes, 500000, 100000, 1, &pAudio));
        pVideo->SetRealTime(true);
        pAudio->SetRealTime(true);
        rig.Configure(1, TRUE);
        ASSERT_HRESULT_SUCCEEDED(rig.graph.Run());
        ::Sleep(1500);
        ASSERT_HRESULT_SUCCEEDED(rig.graph.Stop());
        // Complete and closed once Stop has returned: another program may open it for writing.
        HANDLE h = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        EXPECT_NE(INVALID_HANDLE_VALUE, h) << "the file is still open";
        if (h != INVALID_HANDLE_VALUE) ::CloseHandle(h);
    }
    avi::AviReader reader;
    ComPtr<IStream> file = OpenForReading(path);
    ASSERT_HRESULT_SUCCEEDED(reader.Open(file.Get()));
    const size_t frames = reader.Stream(0).chunks.size();
    EXPECT_GE(frames, 15u);
    EXPECT_LE(frames, 40u);
    EXPECT_EQ(frames, reader.Stream(0).header.dwLength);
    EXPECT_NEAR(reader.Stream(1).LengthSeconds(), reader.Stream(0).LengthSeconds(), 1e-3);
}

TEST(MuxWriterGraphTest, APathThatCannotBeCreatedFailsTheRun) {
    testing_support::TempDir dir(L"mux");
    MuxRig rig(dir.File(L"no such folder\\AVI0000.avi"));
    ASSERT_HRESULT_SUCCEEDED(rig.ConnectMux());
    ASSERT_HRESULT_SUCCEEDED(rig.AddSource(VideoType(MEDIASUBTYPE_YUY2, 666666), kFrameBytes, 666666, 3, 0));
    EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND), rig.graph.Run());
    // Wine's graph leaves the filters that did pause paused, and its Stop then does nothing.
    rig.mux->Stop();
    for (const ComPtr<IBaseFilter>& source : rig.sources) source->Stop();
}

TEST(MuxWriterGraphTest, TheMuxRefusesAnOutputWithoutIStreamInsteadOfCrashing) {
    MuxRig rig(L"unused.avi");
    CCollectSink* pSink = nullptr;
    ComPtr<IBaseFilter> sink = CCollectSink::Create(&pSink);
    ASSERT_HRESULT_SUCCEEDED(rig.graph.Add(sink.Get(), L"Sink"));
    EXPECT_EQ(VFW_E_NO_TRANSPORT, rig.graph.ConnectPins(NamedPin(rig.mux.Get(), L"AVI Out").Get(), pSink->InputPin()));
}

TEST(MuxWriterGraphTest, AnInputPinAppearsForEachConnectedOne) {
    MuxRig rig(L"unused.avi");
    ComPtr<IBaseFilter> mux = rig.mux;
    auto pinNames = [&mux]() {
        std::vector<std::wstring> names;
        ComPtr<IEnumPins> e;
        ComPtr<IPin> pin;
        mux->EnumPins(&e);
        while (e->Next(1, pin.ReleaseAndGetAddressOf(), nullptr) == S_OK) {
            PIN_INFO info = {};
            pin->QueryPinInfo(&info);
            info.pFilter->Release();
            names.push_back(info.achName);
        }
        return names;
    };
    EXPECT_EQ((std::vector<std::wstring>{L"AVI Out", L"Input 01"}), pinNames());
    ASSERT_HRESULT_SUCCEEDED(rig.AddSource(VideoType(MEDIASUBTYPE_YUY2, 666666), kFrameBytes, 666666, 1, 0));
    EXPECT_EQ((std::vector<std::wstring>{L"AVI Out", L"Input 01", L"Input 02"}), pinNames());

    // Neither a VIDEOINFOHEADER2 video nor audio without a wave format is taken.
    CMediaType vih2 = dshowtest::MakeVideoType(MEDIASUBTYPE_YUY2, 160, 120, true);
    CMediaType audio(&MEDIATYPE_Audio);
    audio.SetSubtype(&MEDIASUBTYPE_PCM);
    for (const CMediaType* pmt : {&vih2, &audio}) EXPECT_EQ(S_FALSE, NamedPin(rig.mux.Get(), L"Input 02")->QueryAccept(pmt));
    const CMediaType pcm = PcmType(44100, 16, 1);
    EXPECT_EQ(S_OK, NamedPin(rig.mux.Get(), L"Input 02")->QueryAccept(&pcm));
}

// When a file begins, the mux records for tests how its host configured it: a master stream
// set or never set (an application must not set one without sound).
TEST(MuxWriterGraphTest, AFileThatBeginsRecordsHowTheMuxWasConfigured) {
    win::ComInit com;
    testing_support::TempDir dir(L"mux");
    struct Case {
        bool configure;
        int sources;
        standins::MuxSettingsRecord expected;
    };
    const Case cases[] = {
        {true, 2, {2, 1, 1, TRUE}},
        {false, 1, {1, 0, -1, TRUE}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.configure);
        ASSERT_TRUE(standins::MuxSettingsRecord::ForgetFor(::GetCurrentProcessId()));
        {
            MuxRig rig(dir.File(c.configure ? L"configured.avi" : L"plain.avi"));
            ASSERT_HRESULT_SUCCEEDED(rig.ConnectMux());
            ASSERT_HRESULT_SUCCEEDED(rig.AddSource(VideoType(MEDIASUBTYPE_YUY2, 666666), kFrameBytes, 666666, 3, 0));
            if (c.sources == 2) {
                ASSERT_HRESULT_SUCCEEDED(rig.AddSource(PcmType(44100, 16, 1), kAudioBytes, 500000, 6, 1));
            }
            if (c.configure) rig.Configure(1, TRUE);
            ASSERT_HRESULT_SUCCEEDED(rig.RunToCompletion());
        }
        standins::MuxSettingsRecord record = {};
        ASSERT_TRUE(standins::MuxSettingsRecord::ReadFor(::GetCurrentProcessId(), &record));
        EXPECT_EQ(c.expected.streams, record.streams);
        EXPECT_EQ(c.expected.masterStreamCalls, record.masterStreamCalls);
        EXPECT_EQ(c.expected.masterStream, record.masterStream);
        EXPECT_EQ(c.expected.compatibilityIndex, record.compatibilityIndex);
    }
    EXPECT_TRUE(standins::MuxSettingsRecord::ForgetFor(::GetCurrentProcessId()));
}

// A full disk (drive L:, a small tmpfs of scripts/test.sh): the writer reports EC_ERRORABORT
// with STG_E_MEDIUMFULL, and what was written is a complete file other players read.
TEST(MuxWriterGraphTest, AFullDiskStopsTheWriterWithAnErrorEventAndLeavesAReadableFile) {
    win::ComInit com;
    ULARGE_INTEGER available = {}, total = {}, free = {};
    if (!::GetDiskFreeSpaceExW(L"L:\\", &available, &total, &free) || total.QuadPart > 64ull << 20)
        MISSING_PREREQUISITE("no small drive L: (scripts/test.sh mounts one where it may)");
    const std::wstring path = L"L:\\full.avi";
    ::DeleteFileW(path.c_str());
    {
        MuxRig rig(path);
        ASSERT_HRESULT_SUCCEEDED(rig.ConnectMux());
        ASSERT_HRESULT_SUCCEEDED(rig.AddSource(VideoType(MEDIASUBTYPE_YUY2, 666666), kFrameBytes, 666666, 100000, 0));
        ASSERT_HRESULT_SUCCEEDED(rig.AddSource(PcmType(44100, 16, 1), kAudioBytes, 500000, 100000, 1));
        rig.Configure(1, TRUE);
        ComPtr<IMediaEvent> events;
        ASSERT_HRESULT_SUCCEEDED(
            rig.graph.Graph()->QueryInterface(IID_IMediaEvent, reinterpret_cast<void**>(events.GetAddressOf())));
        ASSERT_HRESULT_SUCCEEDED(rig.graph.Run());
        long code = 0;
        LONG_PTR param1 = 0, param2 = 0;
        bool aborted = false;
        // Wine's GetEvent gives up at once when the queue is empty: poll.
        for (const ULONGLONG deadline = ::GetTickCount64() + 30000; !aborted && ::GetTickCount64() < deadline;) {
            if (events->GetEvent(&code, &param1, &param2, 100) != S_OK) {
                ::Sleep(20);
                continue;
            }
            aborted = code == EC_ERRORABORT;
            if (aborted) {
                EXPECT_EQ(STG_E_MEDIUMFULL, static_cast<HRESULT>(param1));
            }
            events->FreeEventParams(code, param1, param2);
        }
        EXPECT_TRUE(aborted) << "no error event";
        ASSERT_HRESULT_SUCCEEDED(rig.graph.Stop());
    }

    avi::AviReader reader;
    ComPtr<IStream> file = OpenForReading(path);
    ASSERT_TRUE(file);
    ASSERT_HRESULT_SUCCEEDED(reader.Open(file.Get()));
    const size_t frames = reader.Stream(0).chunks.size();
    EXPECT_GT(frames, 10u);
    EXPECT_EQ(frames, reader.Stream(0).header.dwLength);
    STATSTG stat = {};
    file->Stat(&stat, STATFLAG_NONAME);
    EXPECT_LE(stat.cbSize.QuadPart, total.QuadPart);
    std::vector<BYTE> data;
    ASSERT_HRESULT_SUCCEEDED(reader.ReadChunk(0, frames - 1, &data));
    EXPECT_TRUE(data == ChunkBytes(0, static_cast<int>(frames - 1), kFrameBytes)) << "the last frame kept";
    file.Reset();

    Playback played = PlayWithWineSplitter(path);
    ASSERT_HRESULT_SUCCEEDED(played.hr);
    ASSERT_EQ(2u, played.streams.size());
    EXPECT_EQ(frames, played.streams[0].samples.size());
    ::DeleteFileW(path.c_str());
}
