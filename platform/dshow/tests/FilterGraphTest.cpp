// Filters and pins of the layer in Wine's filter graph: connection rules, enumerators, the
// transform filter's own Receive path, and a push source stopping while it delivers.
#include <gtest/gtest.h>

#include <windows.h>
#include <dshow.h>
#include <wrl/client.h>

#include <new>
#include <string>
#include <vector>

#include <win/ComInit.h>

#include "CTestSink.h"
#include "CTestSource.h"
#include "GraphUtil.h"
#include "VideoTypes.h"
#include "dshow/CTransformFilter.h"
#include "dshow/CTransformInputPin.h"

using Microsoft::WRL::ComPtr;
using dshowtest::CTestSink;
using dshowtest::CTestSource;
using dshowtest::MakeVideoType;

namespace {

const CLSID CLSID_Invert = {0x5e6b3f0c, 0x3c1d, 0x4e5b, {0x9a, 0x0e, 0x1d, 0x2c, 0x3b, 0x4a, 0x5f, 0x62}};

// Inverts every byte; drops every frame whose first byte (before inverting) is odd.
class CInvert : public CTransformFilter {
public:
    CInvert() : CTransformFilter(L"Invert", nullptr, CLSID_Invert) {}
    HRESULT CheckInputType(const CMediaType* mt) override { return *mt->Type() == MEDIATYPE_Video ? S_OK : E_FAIL; }
    HRESULT CheckTransform(const CMediaType* in, const CMediaType* out) override { return *in == *out ? S_OK : E_FAIL; }
    HRESULT GetMediaType(int i, CMediaType* mt) override {
        if (!InputPin()->IsConnected()) return E_UNEXPECTED;
        if (i < 0) return E_INVALIDARG;
        return i > 0 ? VFW_S_NO_MORE_ITEMS : mt->Set(InputPin()->CurrentMediaType());
    }
    HRESULT DecideBufferSize(IMemAllocator* alloc, ALLOCATOR_PROPERTIES* props) override {
        props->cBuffers = 1;
        props->cbBuffer = static_cast<LONG>(InputPin()->CurrentMediaType().lSampleSize);
        ALLOCATOR_PROPERTIES got = {};
        return alloc->SetProperties(props, &got);
    }
    HRESULT Transform(IMediaSample* in, IMediaSample* out) override {
        BYTE *src = nullptr, *dst = nullptr;
        in->GetPointer(&src);
        out->GetPointer(&dst);
        if (src[0] & 1) return S_FALSE;
        const LONG n = in->GetActualDataLength();
        for (LONG i = 0; i < n; ++i) dst[i] = static_cast<BYTE>(~src[i]);
        out->SetActualDataLength(n);
        return S_OK;
    }
};

struct Graph {
    Graph() { ::CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&graph)); graph.As(&control); }
    ~Graph() { dshowtest::EmptyGraph(graph.Get()); }
    ComPtr<IGraphBuilder> graph;
    ComPtr<IMediaControl> control;
};

}  // namespace

TEST(PinTest, ConnectionRulesAndAnswers) {
    win::ComInit com;
    Graph g;
    CTestSource* pSource = nullptr;
    CTestSink* pSink = nullptr;
    ComPtr<IBaseFilter> source = CTestSource::Create(MakeVideoType(MEDIASUBTYPE_YUY2, 64, 48), &pSource);
    ComPtr<IBaseFilter> sink = CTestSink::Create(&pSink);
    g.graph->AddFilter(source.Get(), L"Source");
    g.graph->AddFilter(sink.Get(), L"Sink");
    IPin* out = pSource->OutputPin();
    IPin* in = pSink->InputPin();

    AM_MEDIA_TYPE mt = {};
    EXPECT_EQ(VFW_E_NOT_CONNECTED, in->ConnectionMediaType(&mt));
    ComPtr<IPin> peer;
    EXPECT_EQ(VFW_E_NOT_CONNECTED, in->ConnectedTo(&peer));
    EXPECT_EQ(VFW_E_INVALID_DIRECTION, in->Connect(in, nullptr));
    pSink->AcceptOnly({MEDIASUBTYPE_RGB24});
    EXPECT_EQ(VFW_E_NO_ACCEPTABLE_TYPES, out->Connect(in, nullptr));
    EXPECT_FALSE(pSink->InputPin()->ConnectedTo(&peer) == S_OK);
    pSink->AcceptOnly({});

    ASSERT_EQ(S_OK, out->Connect(in, nullptr));
    EXPECT_EQ(VFW_E_ALREADY_CONNECTED, out->Connect(in, nullptr));
    EXPECT_EQ(S_OK, in->ConnectedTo(&peer));
    EXPECT_EQ(out, peer.Get());
    ASSERT_EQ(S_OK, in->ConnectionMediaType(&mt));
    EXPECT_TRUE(CMediaType(mt) == MakeVideoType(MEDIASUBTYPE_YUY2, 64, 48));
    FreeMediaType(mt);
    const CMediaType rgb = MakeVideoType(MEDIASUBTYPE_RGB24, 8, 8);
    EXPECT_EQ(S_OK, in->QueryAccept(&rgb));
    CMediaType audio(&MEDIATYPE_Audio);
    EXPECT_EQ(S_FALSE, in->QueryAccept(&audio));

    ASSERT_HRESULT_SUCCEEDED(g.control->Run());
    EXPECT_EQ(VFW_E_NOT_STOPPED, in->Disconnect());
    g.control->Stop();
    EXPECT_EQ(S_OK, in->Disconnect());
    EXPECT_EQ(S_OK, out->Disconnect());
    EXPECT_EQ(S_FALSE, in->Disconnect());
}

TEST(EnumeratorTest, PinsAndTypesEnumerateAndNoticeChanges) {
    win::ComInit com;
    CTestSource* pSource = nullptr;
    ComPtr<IBaseFilter> source = CTestSource::Create(MakeVideoType(MEDIASUBTYPE_RGB24, 32, 16), &pSource);
    ComPtr<IEnumPins> pins;
    ASSERT_EQ(S_OK, source->EnumPins(&pins));
    IPin* got[2] = {};
    ULONG fetched = 0;
    EXPECT_EQ(S_FALSE, pins->Next(2, got, &fetched));
    ASSERT_EQ(1u, fetched);
    EXPECT_EQ(pSource->OutputPin(), got[0]);
    got[0]->Release();
    EXPECT_EQ(S_FALSE, pins->Skip(1));
    EXPECT_EQ(S_OK, pins->Reset());
    ComPtr<IEnumPins> clone;
    ASSERT_EQ(S_OK, pins->Clone(&clone));
    ComPtr<IPin> pin;
    EXPECT_EQ(S_OK, clone->Next(1, &pin, nullptr));

    ComPtr<IEnumMediaTypes> types;
    ASSERT_EQ(S_OK, pSource->OutputPin()->EnumMediaTypes(&types));
    AM_MEDIA_TYPE* pmt[2] = {};
    EXPECT_EQ(S_FALSE, types->Next(2, pmt, &fetched));
    ASSERT_EQ(1u, fetched);
    EXPECT_TRUE(CMediaType(*pmt[0]) == MakeVideoType(MEDIASUBTYPE_RGB24, 32, 16));
    DeleteMediaType(pmt[0]);

    // A new pin makes old pin enumerators stale until they are reset.
    HRESULT hr = S_OK;
    struct Extra : CSourceStream {
        Extra(HRESULT* phr, CSource* s) : CSourceStream(L"extra", phr, s, L"Extra") {}
        HRESULT FillBuffer(IMediaSample*) override { return S_FALSE; }
        HRESULT DecideBufferSize(IMemAllocator*, ALLOCATOR_PROPERTIES*) override { return E_FAIL; }
    };
    new (std::nothrow) Extra(&hr, pSource);
    EXPECT_EQ(VFW_E_ENUM_OUT_OF_SYNC, pins->Next(1, &pin, nullptr));
    EXPECT_EQ(VFW_E_ENUM_OUT_OF_SYNC, pins->Skip(1));
    EXPECT_EQ(S_OK, pins->Reset());
    EXPECT_EQ(S_OK, pins->Skip(2));
}

TEST(TransformFilterTest, ReceiveTransformsDeliversAndDropsOnSFalse) {
    win::ComInit com;
    Graph g;
    CTestSource* pSource = nullptr;
    CTestSink* pSink = nullptr;
    ComPtr<IBaseFilter> source = CTestSource::Create(MakeVideoType(MEDIASUBTYPE_YUY2, 64, 48), &pSource);
    ComPtr<IBaseFilter> sink = CTestSink::Create(&pSink);
    CInvert* pInvert = new CInvert();
    ComPtr<IBaseFilter> invert;
    pInvert->NonDelegatingQueryInterface(IID_PPV_ARGS(&invert));
    g.graph->AddFilter(source.Get(), L"Source");
    g.graph->AddFilter(invert.Get(), L"Invert");
    g.graph->AddFilter(sink.Get(), L"Sink");
    // The output connects only after the input.
    ComPtr<IPin> invertIn = dshowtest::FindPin(invert.Get(), PINDIR_INPUT);
    ComPtr<IPin> invertOut = dshowtest::FindPin(invert.Get(), PINDIR_OUTPUT);
    EXPECT_HRESULT_FAILED(g.graph->ConnectDirect(invertOut.Get(), pSink->InputPin(), nullptr));
    ASSERT_EQ(S_OK, g.graph->ConnectDirect(pSource->OutputPin(), invertIn.Get(), nullptr));
    ASSERT_EQ(S_OK, g.graph->ConnectDirect(invertOut.Get(), pSink->InputPin(), nullptr));

    // Frame f starts with 17 f + 1: frames 0 and 2 start odd and are dropped.
    pSource->SetFrameCount(4);
    ASSERT_HRESULT_SUCCEEDED(g.control->Run());
    ASSERT_TRUE(pSink->WaitForEndOfStream(10000));
    g.control->Stop();
    std::vector<dshowtest::ReceivedSample> got = pSink->Samples();
    ASSERT_EQ(2u, got.size());
    for (size_t i = 0; i < 2; ++i) {
        const int frame = static_cast<int>(i * 2 + 1);
        std::string inverted = dshowtest::PatternBytes(frame, 0, 6144);
        for (char& c : inverted) c = static_cast<char>(~c);
        EXPECT_TRUE(got[i].data == inverted) << frame;
        EXPECT_EQ(frame, got[i].llMediaStart);
        EXPECT_EQ(frame * 333333LL, got[i].tStart);
    }
}

TEST(SourceStreamTest, StopsWhileTheSinkIsStillReceiving) {
    win::ComInit com;
    Graph g;
    CTestSource* pSource = nullptr;
    CTestSink* pSink = nullptr;
    ComPtr<IBaseFilter> source = CTestSource::Create(MakeVideoType(MEDIASUBTYPE_YUY2, 64, 48), &pSource);
    ComPtr<IBaseFilter> sink = CTestSink::Create(&pSink);
    g.graph->AddFilter(source.Get(), L"Source");
    g.graph->AddFilter(sink.Get(), L"Sink");
    ASSERT_EQ(S_OK, g.graph->ConnectDirect(pSource->OutputPin(), pSink->InputPin(), nullptr));
    pSource->SetFrameCount(-1);
    pSource->SetHook([](int, IMediaSample*) { ::Sleep(20); });  // a slow frame is on its way at Stop
    ASSERT_HRESULT_SUCCEEDED(g.control->Run());
    ASSERT_TRUE(pSink->WaitForSamples(3, 10000));
    const ULONGLONG before = ::GetTickCount64();
    EXPECT_HRESULT_SUCCEEDED(g.control->Stop());
    EXPECT_LT(::GetTickCount64() - before, 5000u);
    const size_t count = pSink->Samples().size();
    ::Sleep(100);
    EXPECT_EQ(count, pSink->Samples().size()) << "frames after Stop";
    // And it streams again after a restart.
    ASSERT_HRESULT_SUCCEEDED(g.control->Run());
    EXPECT_TRUE(pSink->WaitForSamples(count + 2, 10000));
}
