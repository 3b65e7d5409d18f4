// The stand-ins with the test bed's simulated devices, as the application uses them: the
// recording graph (camera, Smart Tee, down scaler, AVI mux; microphone, pause-audio filter,
// Smart Tee, mux) with the stand-ins from COM, its file read by our reader, Wine's AVI
// splitter and the media detector (the frame grabs at 2.5 s and at 0); and the MJPG camera
// decoded by the MJPEG decompressor into the down scaler.
#include <gtest/gtest.h>

#include <windows.h>
#include <dshow.h>
#include <qedit.h>
#include <shlwapi.h>

#include <glimmora/CameraConfig.h>
#include <glimmora/PauseAudio.h>
#include <win/ComInit.h>

#include <string>
#include <vector>

#include "AviReader.h"
#include "CTestSink.h"
#include "FileUtil.h"
#include "ProcessRun.h"
#include "FramePattern.h"
#include "GraphHelpers.h"
#include "RecordingGraph.h"
#include "StandinRegistrar.h"
#include "StandinTestGraph.h"
#include "TempDir.h"
#include "TestbedIds.h"
#include "TestbedTestSupport.h"
#include "WinePlayback.h"
#include "dshow/MediaTypeUtil.h"

using Microsoft::WRL::ComPtr;
using testing_support::RunRegsvr32;
using namespace standinstest;
using testbed::FramePattern;
using testbed_test::ScratchCamera;
using testbed_test::TestbedModule;

namespace {

std::wstring CameraPath(size_t supportedEntry) {
    std::wstring ids = glimmora::kSupportedCameras[supportedEntry].idText;
    for (wchar_t& c : ids) c = static_cast<wchar_t>(::towlower(c));
    return testbed_test::UniqueDevicePath(ids);
}

// The stand-ins installed for the test (as the test bed installs them), and the prefix put
// back as it was.
class TestbedEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_module = testing_support::ExeFolder() + standins::StandinRegistrar::kModuleName;
        m_wasInstalled = standins::StandinRegistrar::Installed();
        if (!m_wasInstalled) {
            ASSERT_EQ(0u, RunRegsvr32(L"/s \"" + m_module + L"\""));
        }
    }
    void TearDown() override {
        if (!m_wasInstalled) {
            EXPECT_EQ(0u, RunRegsvr32(L"/u /s \"" + m_module + L"\""));
        }
    }

    win::ComInit m_com{COINIT_APARTMENTTHREADED};
    std::wstring m_module;
    bool m_wasInstalled = false;
};

// The frame numbers of a recorded YUY2 stream, in file order.
std::vector<uint32_t> RecordedFrames(avi::AviReader& reader, int width, int height) {
    std::vector<uint32_t> numbers;
    std::vector<BYTE> data;
    for (size_t i = 0; i < reader.Stream(0).chunks.size(); ++i) {
        uint32_t n = 0;
        if (SUCCEEDED(reader.ReadChunk(0, i, &data)) && data.size() >= static_cast<size_t>(width * height * 2) &&
            FramePattern::DecodeYuy2(data.data(), width, height, &n))
            numbers.push_back(n);
        else
            numbers.push_back(0xFFFFFFFF);
    }
    return numbers;
}

// The media detector's frame at a time, as the application asks for it, decoded to its number.
bool GrabbedFrame(const std::wstring& path, double at, uint32_t* number, double* length) {
    ComPtr<IMediaDet> det;
    if (FAILED(::CoCreateInstance(CLSID_MediaDet, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&det)))) return false;
    BSTR name = ::SysAllocString(path.c_str());
    HRESULT hr = det->put_Filename(name);
    ::SysFreeString(name);
    LONG streams = 0;
    GUID type = GUID_NULL;
    if (FAILED(hr) || FAILED(det->get_OutputStreams(&streams)) || streams != 2 || FAILED(det->put_CurrentStream(0)) ||
        FAILED(det->get_StreamType(&type)) || type != MEDIATYPE_Video || FAILED(det->get_StreamLength(length)))
        return false;
    LONG size = 0;
    if (FAILED(det->GetBitmapBits(at, &size, nullptr, 640, 480))) return false;
    std::vector<char> dib(static_cast<size_t>(size));
    if (FAILED(det->GetBitmapBits(at, nullptr, dib.data(), 640, 480))) return false;
    const BYTE* pixels = reinterpret_cast<const BYTE*>(dib.data()) + sizeof(BITMAPINFOHEADER);
    return FramePattern::DecodeBgr24(pixels, 640, 480, 640 * 3, true, number);
}

}  // namespace

TEST_F(TestbedEndToEndTest, TheRecordingGraphOfTheTestBedDevicesLeavesAClipEveryReaderAgreesOn) {
    testing_support::TempDir dir(L"e2e");
    const std::wstring path = dir.File(L"AVI0000.avi");
    TestbedModule cameras(L"tbcamera.ax"), microphones(L"tbaudio.ax"), pauseAudios(L"mura.ax");
    double shortest = 0, longest = 0;  // seconds from the warm-up's end to the stop
    ASSERT_TRUE(cameras.IsLoaded() && microphones.IsLoaded() && pauseAudios.IsLoaded());
    ScratchCamera camera(cameras, CameraPath(3));  // entry 4: the 1.3M YUY2 module
    ASSERT_HRESULT_SUCCEEDED(camera.LoadResult());
    {
        ComPtr<IBaseFilter> microphone, pauseAudio, renderer;
        ASSERT_HRESULT_SUCCEEDED(microphones.Create(testbed::CLSID_TestbedAudioSource, IID_PPV_ARGS(&microphone)));
        ASSERT_HRESULT_SUCCEEDED(pauseAudios.Create(CLSID_PauseAudio, IID_PPV_ARGS(&pauseAudio)));
        ComPtr<IPauseAudio> pause;
        ASSERT_HRESULT_SUCCEEDED(pauseAudio.As(&pause));
        ASSERT_HRESULT_SUCCEEDED(::CoCreateInstance(CLSID_VideoRenderer, nullptr, CLSCTX_ALL, IID_PPV_ARGS(&renderer)));

        RecordingGraph recording;
        ASSERT_HRESULT_SUCCEEDED(recording.Build(RecordingGraph::Objects::ThroughCom, camera.Filter(), microphone.Get(),
                                                 pauseAudio.Get(), renderer.Get(), path, 640, 480))
            << recording.failedStep;
        ASSERT_TRUE(recording.downScaler);

        // The warm-up: no video and no sound reach the file until it ends.
        recording.downScaler->put_DropFrames(TRUE);
        pause->put_PauseAudio(TRUE);
        ComPtr<IMediaControl> control;
        ASSERT_HRESULT_SUCCEEDED(recording.graph.As(&control));
        control->Run();
        ::Sleep(1000);
        recording.downScaler->put_DropFrames(FALSE);
        pause->put_PauseAudio(FALSE);
        const ULONGLONG released = ::GetTickCount64();
        ::Sleep(3200);
        // A loaded machine oversleeps and stops late: the file holds what came between the
        // release and the end of Stop, so that window is what it is measured against.
        shortest = (::GetTickCount64() - released) / 1000.0;
        ASSERT_HRESULT_SUCCEEDED(control->Stop());
        longest = (::GetTickCount64() - released) / 1000.0;
    }

    avi::AviReader reader;
    ComPtr<IStream> file;
    ASSERT_HRESULT_SUCCEEDED(::SHCreateStreamOnFileEx(path.c_str(), STGM_READ | STGM_SHARE_DENY_NONE, 0, FALSE, nullptr, &file));
    ASSERT_HRESULT_SUCCEEDED(reader.Open(file.Get()));
    ASSERT_EQ(2u, reader.StreamCount());
    const avi::StreamInfo& video = reader.Stream(0);
    const avi::StreamInfo& audio = reader.Stream(1);
    ASSERT_TRUE(video.IsVideo());
    ASSERT_TRUE(audio.IsAudio());
    const auto& bih = *reinterpret_cast<const BITMAPINFOHEADER*>(video.format.data());
    EXPECT_EQ(640, bih.biWidth);
    EXPECT_EQ(480, bih.biHeight);
    EXPECT_EQ(static_cast<DWORD>(MAKEFOURCC('Y', 'U', 'Y', '2')), bih.biCompression);
    const auto& wfx = *reinterpret_cast<const WAVEFORMATEX*>(audio.format.data());
    EXPECT_EQ(WAVE_FORMAT_PCM, wfx.wFormatTag);
    EXPECT_GE(audio.LengthSeconds(), shortest - 0.5) << "the sound after the warm-up is all there";
    EXPECT_LE(audio.LengthSeconds(), longest + 0.5) << "the sound of the warm-up was withheld";
    EXPECT_NEAR(audio.LengthSeconds(), video.LengthSeconds(), 1e-3) << "audio is the master stream";
    EXPECT_GE(static_cast<double>(video.chunks.size()), (shortest - 0.8) * 15) << "15 frames a second were asked";
    EXPECT_LE(static_cast<double>(video.chunks.size()), (longest + 0.8) * 15) << "15 frames a second were asked";
    EXPECT_TRUE(reader.HasOldIndex());

    const std::vector<uint32_t> numbers = RecordedFrames(reader, 640, 480);
    ASSERT_FALSE(numbers.empty());
    for (size_t i = 0; i < numbers.size(); ++i) {
        ASSERT_NE(0xFFFFFFFFu, numbers[i]) << "recorded frame " << i << " is no camera frame";
        if (i) {
            ASSERT_GT(numbers[i], numbers[i - 1]) << "recorded frame " << i;
        }
    }
    EXPECT_GT(numbers.front(), 5u) << "the frames of the warm-up were dropped";
    file.Reset();

    Playback played = PlayWithWineSplitter(path);
    ASSERT_HRESULT_SUCCEEDED(played.hr);
    ASSERT_EQ(2u, played.streams.size());
    EXPECT_EQ(video.chunks.size(), played.streams[0].samples.size());
    EXPECT_NEAR(audio.LengthSeconds(), played.duration / 1e7, 0.05);

    // The application's clip thumbnail: the frame at 2.5 s (the clip is longer than 2 s), and at 0.
    const double fps = static_cast<double>(video.header.dwRate) / video.header.dwScale;
    uint32_t grabbed = 0;
    double length = 0;
    ASSERT_TRUE(GrabbedFrame(path, 2.5, &grabbed, &length));
    EXPECT_GE(length, 2.0);
    EXPECT_EQ(numbers[static_cast<size_t>(2.5 * fps)], grabbed);
    ASSERT_TRUE(GrabbedFrame(path, 0.0, &grabbed, &length));
    EXPECT_EQ(numbers.front(), grabbed);
}

// The MJPG module's preview at 1280x800: capture pin -> MJPEG decompressor (the stand-in, from
// COM) -> down scaler -> Smart Tee -> sink.
TEST_F(TestbedEndToEndTest, TheMjpgCameraDecodesThroughTheDecompressorIntoTheDownScaler) {
    TestbedModule cameras(L"tbcamera.ax");
    ScratchCamera camera(cameras, CameraPath(5));  // entry 6: the MJPG module
    ASSERT_HRESULT_SUCCEEDED(camera.LoadResult());
    pexatest::TestGraph graph;
    ASSERT_HRESULT_SUCCEEDED(graph.Add(camera.Filter(), L"Cap"));

    // The application's request: MJPG 1280x800 at the camera's default rate.
    ComPtr<IAMStreamConfig> config;
    ASSERT_HRESULT_SUCCEEDED(camera.CapturePin().As(&config));
    UniqueMediaType mt;
    ASSERT_EQ(S_OK, config->GetFormat(mt.Receive()));
    ASSERT_TRUE(mt->formattype == FORMAT_VideoInfo);
    auto* vih = reinterpret_cast<VIDEOINFOHEADER*>(mt->pbFormat);
    vih->AvgTimePerFrame = 0;
    vih->bmiHeader.biWidth = 1280;
    vih->bmiHeader.biHeight = 800;
    vih->bmiHeader.biSizeImage = 1280 * 800 * 3;
    mt->subtype = MEDIASUBTYPE_MJPG;
    ASSERT_EQ(S_OK, config->SetFormat(mt.Get()));

    ComPtr<IBaseFilter> decoder, tee;
    ASSERT_HRESULT_SUCCEEDED(::CoCreateInstance(CLSID_MjpegDec, nullptr, CLSCTX_ALL, IID_PPV_ARGS(&decoder)));
    ASSERT_HRESULT_SUCCEEDED(::CoCreateInstance(CLSID_SmartTee, nullptr, CLSCTX_ALL, IID_PPV_ARGS(&tee)));
    CDownScalerFilter* pScaler = nullptr;
    ComPtr<IBaseFilter> scaler = pexatest::NewDownScaler(&pScaler);
    dshowtest::CTestSink* pSink = nullptr;
    ComPtr<IBaseFilter> sink = dshowtest::CTestSink::Create(&pSink);
    pSink->SetKeepBytes(1280 * 800 * 3);
    ASSERT_HRESULT_SUCCEEDED(graph.Add(decoder.Get(), L"MJPEG Decompressor Filter"));
    ASSERT_HRESULT_SUCCEEDED(graph.Add(scaler.Get(), L"Kavrel Down Scaler"));
    ASSERT_HRESULT_SUCCEEDED(graph.Add(tee.Get(), L"SmartTee Filter"));
    ASSERT_HRESULT_SUCCEEDED(graph.Add(sink.Get(), L"VMR"));
    ASSERT_EQ(S_OK, graph.ConnectPins(camera.CapturePin().Get(), dshowtest::FindPin(decoder.Get(), PINDIR_INPUT).Get()));
    ASSERT_HRESULT_SUCCEEDED(graph.Connect(decoder.Get(), scaler.Get()));
    ASSERT_HRESULT_SUCCEEDED(graph.Connect(scaler.Get(), tee.Get()));
    ASSERT_HRESULT_SUCCEEDED(graph.ConnectPins(NamedPin(tee.Get(), L"Capture").Get(), pSink->InputPin()));

    ASSERT_HRESULT_SUCCEEDED(graph.Run());
    EXPECT_TRUE(pSink->WaitForSamples(5, 20000));
    graph.Stop();
    const std::vector<dshowtest::ReceivedSample> got = pSink->Samples();
    ASSERT_GE(got.size(), 5u);
    uint32_t previous = 0;
    for (size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(1280 * 800 * 3, got[i].lActual);
        uint32_t n = 0;
        ASSERT_TRUE(FramePattern::DecodeBgr24(reinterpret_cast<const BYTE*>(got[i].data.data()), 1280, 800, 1280 * 3, true, &n));
        if (i) {
            EXPECT_GT(n, previous);
        }
        previous = n;
    }
}
