// The Smart Tee stand-in in Wine's filter graph: the capture pin passes the input samples on,
// the preview pin shares their buffers without time stamps and never holds the capture up,
// and one upstream buffer (the down scaler's) is enough.
#include <gtest/gtest.h>

#include <windows.h>
#include <dshow.h>

#include <string>
#include <vector>

#include <win/ComInit.h>

#include "CGateSink.h"
#include "CSmartTee.h"
#include "CTestSink.h"
#include "CTestSource.h"
#include "GraphHelpers.h"
#include "StandinTestGraph.h"
#include "VideoTypes.h"

using dshowtest::CTestSink;
using dshowtest::CTestSource;
using dshowtest::MakeVideoType;
using dshowtest::PatternBytes;
using dshowtest::ReceivedSample;
using Microsoft::WRL::ComPtr;
using pexatest::TestGraph;
using standinstest::NamedPin;

namespace {

ComPtr<IBaseFilter> NewSmartTee() {
    return standinstest::NewObject<IBaseFilter>(standins::CSmartTee::CreateInstance);
}

// A test source, the tee, and a recording sink on each output.
struct TeeRig {
    explicit TeeRig(const CMediaType& type) {
        source = CTestSource::Create(type, &pSource);
        tee = NewSmartTee();
        capture = CTestSink::Create(&pCapture);
        preview = CTestSink::Create(&pPreview);
        graph.Add(source.Get(), L"Source");
        graph.Add(tee.Get(), L"SmartTee Filter");
        graph.Add(capture.Get(), L"Capture sink");
        graph.Add(preview.Get(), L"Preview sink");
    }
    HRESULT ConnectOutputs() {
        HRESULT hr = graph.ConnectPins(NamedPin(tee.Get(), L"Capture").Get(), pCapture->InputPin());
        if (FAILED(hr)) return hr;
        return graph.ConnectPins(NamedPin(tee.Get(), L"Preview").Get(), pPreview->InputPin());
    }
    bool RunFrames(int frames) {
        pSource->SetFrameCount(frames);
        if (FAILED(graph.Run())) return false;
        const bool ended = pCapture->WaitForEndOfStream(30000) && pPreview->WaitForEndOfStream(30000);
        graph.Stop();
        return ended;
    }

    win::ComInit com;
    CTestSource* pSource = nullptr;
    ComPtr<IBaseFilter> source;
    ComPtr<IBaseFilter> tee;
    CTestSink* pCapture = nullptr;
    ComPtr<IBaseFilter> capture;
    CTestSink* pPreview = nullptr;
    ComPtr<IBaseFilter> preview;
    TestGraph graph;  // last: emptied before the filters go
};

// Every preview sample is one of the frames, whole, with neither time stamps nor media times.
void ExpectPreviewOfFrames(const std::vector<ReceivedSample>& got, int frames, size_t size) {
    ASSERT_FALSE(got.empty());
    for (const ReceivedSample& s : got) {
        EXPECT_EQ(VFW_E_SAMPLE_TIME_NOT_SET, s.hrTime);
        EXPECT_FALSE(s.bMediaTime);
        EXPECT_EQ(static_cast<LONG>(size), s.lActual);
        bool matches = false;
        for (int f = 0; f < frames && !matches; ++f) matches = s.data == PatternBytes(f, 0, size);
        EXPECT_TRUE(matches) << "a preview sample is no frame of the source";
    }
}

}  // namespace

TEST(SmartTeeTest, HasTheWindowsPinsInTheirOrder) {
    win::ComInit com;
    ComPtr<IBaseFilter> tee = NewSmartTee();
    ASSERT_TRUE(tee);
    CLSID clsid = {};
    ASSERT_HRESULT_SUCCEEDED(tee->GetClassID(&clsid));
    EXPECT_TRUE(clsid == CLSID_SmartTee);

    ComPtr<IEnumPins> pins;
    ASSERT_HRESULT_SUCCEEDED(tee->EnumPins(&pins));
    const struct {
        const wchar_t* name;
        PIN_DIRECTION dir;
    } expected[] = {{L"Input", PINDIR_INPUT}, {L"Capture", PINDIR_OUTPUT}, {L"Preview", PINDIR_OUTPUT}};
    for (const auto& e : expected) {
        ComPtr<IPin> pin;
        ASSERT_EQ(S_OK, pins->Next(1, &pin, nullptr));
        PIN_INFO info = {};
        ASSERT_HRESULT_SUCCEEDED(pin->QueryPinInfo(&info));
        info.pFilter->Release();
        EXPECT_STREQ(e.name, info.achName);
        EXPECT_EQ(e.dir, info.dir);
    }
    ComPtr<IPin> more;
    EXPECT_EQ(S_FALSE, pins->Next(1, &more, nullptr));
}

TEST(SmartTeeTest, OutputsConnectOnlyAfterTheInputAndWithItsType) {
    TeeRig rig(MakeVideoType(MEDIASUBTYPE_YUY2, 320, 240));
    EXPECT_HRESULT_FAILED(rig.graph.ConnectPins(NamedPin(rig.tee.Get(), L"Capture").Get(), rig.pCapture->InputPin()));
    ASSERT_HRESULT_SUCCEEDED(rig.graph.Connect(rig.source.Get(), rig.tee.Get()));
    rig.pPreview->AcceptOnly({MEDIASUBTYPE_RGB24});
    EXPECT_HRESULT_FAILED(rig.graph.ConnectPins(NamedPin(rig.tee.Get(), L"Preview").Get(), rig.pPreview->InputPin()));
    ASSERT_HRESULT_SUCCEEDED(rig.graph.ConnectPins(NamedPin(rig.tee.Get(), L"Capture").Get(), rig.pCapture->InputPin()));

    AM_MEDIA_TYPE mt = {};
    ASSERT_HRESULT_SUCCEEDED(rig.pCapture->InputPin()->ConnectionMediaType(&mt));
    EXPECT_TRUE(MediaTypesEqual(mt, MakeVideoType(MEDIASUBTYPE_YUY2, 320, 240)));
    FreeMediaType(mt);
}

TEST(SmartTeeTest, CapturePassesTheSamplesOnAndPreviewSharesTheirBuffers) {
    const size_t size = 320 * 240 * 2;
    TeeRig rig(MakeVideoType(MEDIASUBTYPE_YUY2, 320, 240));
    std::vector<IMediaSample*> sent;
    rig.pSource->SetBufferCount(4);
    rig.pSource->SetHook([&sent](int, IMediaSample* pSample) { sent.push_back(pSample); });
    ASSERT_HRESULT_SUCCEEDED(rig.graph.Connect(rig.source.Get(), rig.tee.Get()));
    ASSERT_HRESULT_SUCCEEDED(rig.ConnectOutputs());
    ASSERT_TRUE(rig.RunFrames(8));

    const std::vector<ReceivedSample> got = rig.pCapture->Samples();
    ASSERT_EQ(8u, got.size());
    for (int f = 0; f < 8; ++f) {
        SCOPED_TRACE(f);
        const ReceivedSample& s = got[static_cast<size_t>(f)];
        EXPECT_EQ(sent[static_cast<size_t>(f)], s.pIdentity) << "not the input sample itself";
        EXPECT_EQ(S_OK, s.hrTime);
        EXPECT_EQ(f * 333333LL, s.tStart);
        EXPECT_TRUE(s.data == PatternBytes(f, 0, size));
    }
    ExpectPreviewOfFrames(rig.pPreview->Samples(), 8, size);
    for (const ReceivedSample& s : rig.pPreview->Samples())
        for (IMediaSample* p : sent) EXPECT_NE(p, s.pIdentity) << "the preview got the time-stamped sample";
}

// The application's preview graph: down scaler (one output buffer) -> Smart Tee -> renderer.
TEST(SmartTeeTest, OneUpstreamBufferIsEnoughBehindTheDownScaler) {
    const size_t size = 640 * 480 * 2;
    TeeRig rig(MakeVideoType(MEDIASUBTYPE_YUY2, 640, 480));
    ComPtr<IBaseFilter> scaler = pexatest::NewDownScaler(nullptr);
    ASSERT_HRESULT_SUCCEEDED(rig.graph.Add(scaler.Get(), L"Kavrel Down Scaler"));
    ASSERT_HRESULT_SUCCEEDED(rig.graph.Connect(rig.source.Get(), scaler.Get()));
    ASSERT_HRESULT_SUCCEEDED(rig.graph.Connect(scaler.Get(), rig.tee.Get()));
    ASSERT_HRESULT_SUCCEEDED(rig.ConnectOutputs());
    ComPtr<IMemInputPin> teeInput;
    ASSERT_HRESULT_SUCCEEDED(NamedPin(rig.tee.Get(), L"Input").As(&teeInput));
    ComPtr<IMemAllocator> upstream;
    ASSERT_HRESULT_SUCCEEDED(teeInput->GetAllocator(&upstream));
    ALLOCATOR_PROPERTIES props = {};
    ASSERT_HRESULT_SUCCEEDED(upstream->GetProperties(&props));
    ASSERT_EQ(1, props.cBuffers);

    ASSERT_TRUE(rig.RunFrames(12)) << "the stream stalled";
    const std::vector<ReceivedSample> got = rig.pCapture->Samples();
    ASSERT_EQ(12u, got.size());
    for (int f = 0; f < 12; ++f) {
        SCOPED_TRACE(f);
        EXPECT_EQ(f * 333333LL, got[static_cast<size_t>(f)].tStart);
        EXPECT_TRUE(got[static_cast<size_t>(f)].data == PatternBytes(f, 0, size));
    }
    ExpectPreviewOfFrames(rig.pPreview->Samples(), 12, size);
}

TEST(SmartTeeTest, APreviewThatFallsBehindDropsSamplesInsteadOfHoldingUpTheCapture) {
    TeeRig rig(MakeVideoType(MEDIASUBTYPE_RGB24, 160, 120));
    standinstest::CGateSink* pGate = nullptr;
    ComPtr<IBaseFilter> gate = standinstest::CGateSink::Create(&pGate);
    ASSERT_HRESULT_SUCCEEDED(rig.graph.Add(gate.Get(), L"Stalled renderer"));
    rig.pSource->SetBufferCount(3);
    ASSERT_HRESULT_SUCCEEDED(rig.graph.Connect(rig.source.Get(), rig.tee.Get()));
    ASSERT_HRESULT_SUCCEEDED(rig.graph.ConnectPins(NamedPin(rig.tee.Get(), L"Capture").Get(), rig.pCapture->InputPin()));
    ASSERT_HRESULT_SUCCEEDED(
        rig.graph.ConnectPins(NamedPin(rig.tee.Get(), L"Preview").Get(), dshowtest::FindPin(gate.Get(), PINDIR_INPUT).Get()));

    rig.pSource->SetFrameCount(20);
    ASSERT_HRESULT_SUCCEEDED(rig.graph.Run());
    const bool ended = rig.pCapture->WaitForEndOfStream(30000);
    const int previewed = pGate->Received();
    pGate->Open();
    rig.graph.Stop();
    ASSERT_TRUE(ended) << "the capture waited for the preview";
    EXPECT_EQ(20u, rig.pCapture->Samples().size());
    EXPECT_EQ(1, previewed) << "only the first sample reached the stalled preview";
}
