// The simulated microphone and the pause-audio filter in Wine filter graphs: the pins a capture
// device shows, the tone it records in stream time, and audio withheld while paused.
#include <gtest/gtest.h>

#include <glimmora/PauseAudio.h>
#include <win/ComInit.h>

#include <cstring>
#include <string>
#include <vector>

#include "RecordingSink.h"
#include "TestbedIds.h"
#include "TestbedTestSupport.h"
#include "ToneGenerator.h"

using Microsoft::WRL::ComPtr;
using namespace testbed_test;

namespace {

const long kBufferBytes = 8820;              // 100 ms of 44100 Hz, 16-bit mono
const REFERENCE_TIME kBufferTime = 1000000;  // 100 ms

class AudioTest : public testing::Test {
protected:
    win::ComInit com{COINIT_APARTMENTTHREADED};
    TestbedModule audio{L"tbaudio.ax"};
    TestbedModule pause{L"mura.ax"};
};

ComPtr<IMediaControl> ControlOf(IGraphBuilder* graph) {
    ComPtr<IMediaControl> control;
    graph->QueryInterface(IID_PPV_ARGS(&control));
    return control;
}

}  // namespace

TEST_F(AudioTest, PinsOfACaptureDevice) {
    ComPtr<IBaseFilter> microphone;
    ASSERT_EQ(S_OK, audio.Create(testbed::CLSID_TestbedAudioSource, IID_PPV_ARGS(&microphone)));
    ComPtr<IPin> capture = FindPin(microphone.Get(), PINDIR_OUTPUT);
    ASSERT_TRUE(capture);
    EXPECT_EQ(L"Capture", PinName(capture.Get()));
    EXPECT_FALSE(FindPin(microphone.Get(), PINDIR_OUTPUT, 1));
    std::vector<std::wstring> inputs;
    for (int i = 0; ComPtr<IPin> pin = FindPin(microphone.Get(), PINDIR_INPUT, i); ++i)
        inputs.push_back(PinName(pin.Get()));
    EXPECT_EQ((std::vector<std::wstring>{L"Microphone", L"Line In"}), inputs);

    ComPtr<IKsPropertySet> properties;
    ASSERT_EQ(S_OK, capture.As(&properties));
    GUID category = GUID_NULL;
    DWORD returned = 0;
    ASSERT_EQ(S_OK, properties->Get(AMPROPSETID_Pin, AMPROPERTY_PIN_CATEGORY, nullptr, 0, &category, sizeof(category),
                                    &returned));
    EXPECT_EQ(PIN_CATEGORY_CAPTURE, category);

    // The inputs are mixer lines: nothing connects to them.
    ComPtr<IGraphBuilder> graph;
    ASSERT_EQ(S_OK, ::CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&graph)));
    ComPtr<IBaseFilter> other;
    ASSERT_EQ(S_OK, audio.Create(testbed::CLSID_TestbedAudioSource, IID_PPV_ARGS(&other)));
    ASSERT_EQ(S_OK, graph->AddFilter(microphone.Get(), L"Audio Capture"));
    ASSERT_EQ(S_OK, graph->AddFilter(other.Get(), L"Other"));
    EXPECT_TRUE(FAILED(graph->ConnectDirect(FindPin(other.Get(), PINDIR_OUTPUT).Get(),
                                            FindPin(microphone.Get(), PINDIR_INPUT).Get(), nullptr)));
}

TEST_F(AudioTest, RecordsAToneInStreamTime) {
    ComPtr<IBaseFilter> microphone;
    ASSERT_EQ(S_OK, audio.Create(testbed::CLSID_TestbedAudioSource, IID_PPV_ARGS(&microphone)));
    RecordingSink* sink = nullptr;
    ComPtr<IBaseFilter> sinkFilter = RecordingSink::Make(MEDIATYPE_Audio, &sink);
    ComPtr<IGraphBuilder> graph;
    ASSERT_EQ(S_OK, ::CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&graph)));
    ASSERT_EQ(S_OK, graph->AddFilter(microphone.Get(), L"Audio Capture"));
    ASSERT_EQ(S_OK, graph->AddFilter(sinkFilter.Get(), L"Sink"));
    ASSERT_EQ(S_OK, graph->ConnectDirect(FindPin(microphone.Get(), PINDIR_OUTPUT).Get(),
                                         FindPin(sinkFilter.Get(), PINDIR_INPUT).Get(), nullptr));
    const CMediaType type = sink->ConnectedType();
    EXPECT_EQ(MEDIASUBTYPE_PCM, type.subtype);
    const WAVEFORMATEX* format = reinterpret_cast<const WAVEFORMATEX*>(type.pbFormat);
    EXPECT_EQ(44100u, format->nSamplesPerSec);
    EXPECT_EQ(16, format->wBitsPerSample);

    ASSERT_TRUE(SUCCEEDED(ControlOf(graph.Get())->Run()));
    EXPECT_TRUE(sink->WaitForSamples(5, 10000));
    ControlOf(graph.Get())->Stop();

    const std::vector<RecordedSample> samples = sink->Samples();
    ASSERT_GE(samples.size(), 5u);
    for (size_t i = 0; i < samples.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(kBufferBytes, samples[i].length);
        ASSERT_TRUE(samples[i].hasTime);
        EXPECT_EQ(kBufferTime, samples[i].stop - samples[i].start);
        // The buffer holds the tone at its own place in time.
        const uint64_t first = static_cast<uint64_t>((samples[i].start - samples[0].start) / kBufferTime) * 4410;
        testbed::ToneGenerator tone(44100, 1, 440.0, 0.5);
        tone.Seek(first);
        std::vector<int16_t> expected(4410);
        tone.Fill(expected.data(), expected.size());
        EXPECT_EQ(0, std::memcmp(expected.data(), samples[i].audio.data(), kBufferBytes));
    }
}

TEST_F(AudioTest, PauseAudioWithholdsSamplesWhilePaused) {
    ComPtr<IBaseFilter> microphone, pauseFilter, tee;
    ASSERT_EQ(S_OK, audio.Create(testbed::CLSID_TestbedAudioSource, IID_PPV_ARGS(&microphone)));
    ASSERT_EQ(S_OK, pause.Create(CLSID_PauseAudio, IID_PPV_ARGS(&pauseFilter)));
    ASSERT_EQ(S_OK, ::CoCreateInstance(CLSID_SmartTee, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&tee)));
    ComPtr<IPauseAudio> control;
    ASSERT_EQ(S_OK, pauseFilter.As(&control));
    RecordingSink* sink = nullptr;
    ComPtr<IBaseFilter> sinkFilter = RecordingSink::Make(MEDIATYPE_Audio, &sink);

    // Built the way the recording graph builds it: direct connections without a media type.
    ComPtr<IGraphBuilder> graph;
    ASSERT_EQ(S_OK, ::CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&graph)));
    ASSERT_EQ(S_OK, graph->AddFilter(microphone.Get(), L"Audio Capture"));
    ASSERT_EQ(S_OK, graph->AddFilter(pauseFilter.Get(), L"Kavrel Pause Audio"));
    ASSERT_EQ(S_OK, graph->AddFilter(tee.Get(), L"SmartTee Filter"));
    ASSERT_EQ(S_OK, graph->AddFilter(sinkFilter.Get(), L"Sink"));
    ASSERT_EQ(S_OK, graph->ConnectDirect(FindPin(microphone.Get(), PINDIR_OUTPUT).Get(),
                                         FindPin(pauseFilter.Get(), PINDIR_INPUT).Get(), nullptr));
    ASSERT_EQ(S_OK, graph->ConnectDirect(FindPin(pauseFilter.Get(), PINDIR_OUTPUT).Get(),
                                         FindPin(tee.Get(), PINDIR_INPUT).Get(), nullptr));
    ASSERT_EQ(S_OK, graph->ConnectDirect(FindPin(tee.Get(), PINDIR_OUTPUT, 0).Get(),
                                         FindPin(sinkFilter.Get(), PINDIR_INPUT).Get(), nullptr));

    ASSERT_EQ(S_OK, control->put_PauseAudio(TRUE));
    ASSERT_TRUE(SUCCEEDED(ControlOf(graph.Get())->Run()));
    ::Sleep(600);
    EXPECT_TRUE(sink->Samples().empty()) << "withheld while paused";

    REFERENCE_TIME resumed = 0;
    ASSERT_TRUE(sink->StreamTimeNow(&resumed));
    ASSERT_GT(resumed, 2 * kBufferTime);
    ASSERT_EQ(S_OK, control->put_PauseAudio(FALSE));
    EXPECT_TRUE(sink->WaitForSamples(3, 10000));
    std::vector<RecordedSample> samples = sink->Samples();
    ASSERT_GE(samples.size(), 3u);
    // What was withheld is gone, not late: the first sample passed is the one being recorded
    // when the pause ended (or one still on its way then), never one from the stream's start.
    EXPECT_GE(samples[0].start, resumed - 2 * kBufferTime);
    for (size_t i = 1; i < samples.size(); ++i) EXPECT_EQ(samples[i - 1].stop, samples[i].start) << "then in order";
    for (const RecordedSample& s : samples) EXPECT_EQ(kBufferBytes, s.length);

    ASSERT_EQ(S_OK, control->put_PauseAudio(TRUE));
    ::Sleep(300);  // let a sample already past the filter arrive
    const size_t before = sink->Samples().size();
    ::Sleep(400);
    EXPECT_EQ(before, sink->Samples().size()) << "paused again";
    ControlOf(graph.Get())->Stop();
}
