// The MJPEG decompressor stand-in: JPEG frames (encoded here with WIC, as an MJPG camera sends
// them) decoded into the down scaler as RGB24 and into a sink as YUY2; damaged frames dropped.
#include <gtest/gtest.h>

#include <windows.h>
#include <dshow.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <win/ComInit.h>

#include "CChunkSource.h"
#include "CMjpegDecompressor.h"
#include "CTestSink.h"
#include "GraphHelpers.h"
#include "JpegEncoder.h"
#include "StandinTestGraph.h"
#include "VideoTypes.h"

using Microsoft::WRL::ComPtr;
using namespace standinstest;
using dshowtest::CTestSink;
using dshowtest::ReceivedSample;

namespace {

const LONG kWidth = 320, kHeight = 240;

struct Bgr {
    int b, g, r;
};
Bgr Top(int n) { return Bgr{30 + n * 20, 180, 60}; }
Bgr Bottom(int n) { return Bgr{200, 40 + n * 20, 120}; }

// JPEG frame n: top half Top(n), bottom half Bottom(n).
std::vector<BYTE> JpegFrame(int n) {
    std::vector<BYTE> bgr(static_cast<size_t>(kWidth * kHeight * 3));
    for (LONG y = 0; y < kHeight; ++y)
        for (LONG x = 0; x < kWidth; ++x) {
            const Bgr c = y < kHeight / 2 ? Top(n) : Bottom(n);
            BYTE* p = &bgr[static_cast<size_t>((y * kWidth + x) * 3)];
            p[0] = static_cast<BYTE>(c.b);
            p[1] = static_cast<BYTE>(c.g);
            p[2] = static_cast<BYTE>(c.r);
        }
    testbed::JpegEncoder encoder;
    std::vector<BYTE> jpeg(bgr.size());
    size_t written = 0;
    if (FAILED(encoder.Initialize()) ||
        FAILED(encoder.Encode(bgr.data(), kWidth, kHeight, kWidth * 3, jpeg.data(), jpeg.size(), &written)))
        return {};
    jpeg.resize(written);
    return jpeg;
}

bool Near(const BYTE* p, Bgr c) {
    return std::abs(p[0] - c.b) <= 6 && std::abs(p[1] - c.g) <= 6 && std::abs(p[2] - c.r) <= 6;
}

struct MjpegRig {
    MjpegRig() {
        for (int n = 0; n < 5; ++n) frames.push_back(JpegFrame(n));
        CMediaType mt = dshowtest::MakeCompressedType(MEDIASUBTYPE_MJPG, MAKEFOURCC('M', 'J', 'P', 'G'), kWidth, kHeight);
        source = CChunkSource::Create(mt, kWidth * kHeight * 3, 666666, &pSource);
        pSource->SetCount(5);
        pSource->SetFill([this](int n, BYTE* p, LONG capacity) {
            const std::vector<BYTE>& f = frames[static_cast<size_t>(n)];
            const LONG size = static_cast<LONG>(std::min<size_t>(f.size(), static_cast<size_t>(capacity)));
            std::memcpy(p, f.data(), static_cast<size_t>(size));
            return size;
        });
        decoder = NewObject<IBaseFilter>(standins::CMjpegDecompressor::CreateInstance);
        sink = CTestSink::Create(&pSink);
        graph.Add(source.Get(), L"Cap");
        graph.Add(decoder.Get(), L"MJPEG Decompressor Filter");
        graph.Add(sink.Get(), L"Sink");
    }
    bool Run() {
        if (FAILED(graph.Run())) return false;
        const bool ended = pSink->WaitForEndOfStream(30000);
        graph.Stop();
        return ended;
    }

    win::ComInit com;
    std::vector<std::vector<BYTE>> frames;
    CChunkSource* pSource = nullptr;
    ComPtr<IBaseFilter> source;
    ComPtr<IBaseFilter> decoder;
    CTestSink* pSink = nullptr;
    ComPtr<IBaseFilter> sink;
    pexatest::TestGraph graph;
};

}  // namespace

// The application's MJPG preview: capture pin -> decompressor -> down scaler.
TEST(MjpegDecompressorTest, DecodesIntoTheDownScalerAsBottomUpRgb24) {
    MjpegRig rig;
    ASSERT_FALSE(rig.frames[0].empty());
    ComPtr<IBaseFilter> scaler = pexatest::NewDownScaler(nullptr);
    ASSERT_HRESULT_SUCCEEDED(rig.graph.Add(scaler.Get(), L"Kavrel Down Scaler"));
    ASSERT_HRESULT_SUCCEEDED(rig.graph.Connect(rig.source.Get(), rig.decoder.Get()));
    ASSERT_HRESULT_SUCCEEDED(rig.graph.Connect(rig.decoder.Get(), scaler.Get()));
    ASSERT_HRESULT_SUCCEEDED(rig.graph.Connect(scaler.Get(), rig.sink.Get()));
    AM_MEDIA_TYPE mt = {};
    ASSERT_HRESULT_SUCCEEDED(rig.pSink->InputPin()->ConnectionMediaType(&mt));
    EXPECT_TRUE(mt.subtype == MEDIASUBTYPE_RGB24);
    const BITMAPINFOHEADER* bih = dshowtest::Header(mt);
    ASSERT_NE(nullptr, bih);
    EXPECT_EQ(kWidth, bih->biWidth);
    EXPECT_EQ(kHeight, bih->biHeight);
    EXPECT_EQ(static_cast<DWORD>(kWidth * kHeight * 3), bih->biSizeImage);
    EXPECT_EQ(333333, reinterpret_cast<VIDEOINFOHEADER*>(mt.pbFormat)->AvgTimePerFrame) << "the input's";
    FreeMediaType(mt);

    ASSERT_TRUE(rig.Run());
    const std::vector<ReceivedSample> got = rig.pSink->Samples();
    ASSERT_EQ(5u, got.size());
    for (int n = 0; n < 5; ++n) {
        SCOPED_TRACE(n);
        const ReceivedSample& s = got[static_cast<size_t>(n)];
        ASSERT_EQ(kWidth * kHeight * 3, s.lActual);
        EXPECT_EQ(n * 666666LL, s.tStart);
        const BYTE* p = reinterpret_cast<const BYTE*>(s.data.data());
        // Bottom-up: the first row is the picture's bottom line.
        EXPECT_TRUE(Near(p + 3 * 160, Bottom(n)));
        EXPECT_TRUE(Near(p + static_cast<size_t>(kWidth * 3) * (kHeight - 1) + 3 * 160, Top(n)));
    }
}

TEST(MjpegDecompressorTest, GivesYuy2ToAPinThatTakesOnlyYuy2) {
    MjpegRig rig;
    rig.pSink->AcceptOnly({MEDIASUBTYPE_YUY2});
    ASSERT_HRESULT_SUCCEEDED(rig.graph.Connect(rig.source.Get(), rig.decoder.Get()));
    ASSERT_HRESULT_SUCCEEDED(rig.graph.Connect(rig.decoder.Get(), rig.sink.Get()));
    ASSERT_TRUE(rig.Run());
    const std::vector<ReceivedSample> got = rig.pSink->Samples();
    ASSERT_EQ(5u, got.size());
    const ReceivedSample& s = got[3];
    ASSERT_EQ(kWidth * kHeight * 2, s.lActual);
    // Top-down: Y of the top and the bottom colour (BT.601, limited range).
    auto luma = [](Bgr c) { return 16 + (16829 * c.r + 33039 * c.g + 6416 * c.b) / 65536; };
    const BYTE* p = reinterpret_cast<const BYTE*>(s.data.data());
    EXPECT_NEAR(luma(Top(3)), p[2 * 160], 6);
    EXPECT_NEAR(luma(Bottom(3)), p[static_cast<size_t>(kWidth * 2) * (kHeight - 1) + 2 * 160], 6);
}

TEST(MjpegDecompressorTest, ADamagedFrameIsDroppedAndTheStreamGoesOn) {
    MjpegRig rig;
    rig.frames[2].resize(rig.frames[2].size() / 3);  // cut short
    rig.frames[3].assign(2000, 0x55);                 // no JPEG at all
    ASSERT_HRESULT_SUCCEEDED(rig.graph.Connect(rig.source.Get(), rig.decoder.Get()));
    ASSERT_HRESULT_SUCCEEDED(rig.graph.Connect(rig.decoder.Get(), rig.sink.Get()));
    ASSERT_TRUE(rig.Run());
    const std::vector<ReceivedSample> got = rig.pSink->Samples();
    ASSERT_GE(got.size(), 3u);
    ASSERT_LE(got.size(), 4u);  // WIC may still draw a picture from a cut JPEG
    EXPECT_EQ(0LL, got.front().tStart);
    EXPECT_EQ(4 * 666666LL, got.back().tStart);
    for (const ReceivedSample& s : got) EXPECT_NE(3 * 666666LL, s.tStart) << "a frame that is no JPEG got through";
}

TEST(MjpegDecompressorTest, TakesOnlyMjpgVideo) {
    win::ComInit com;
    ComPtr<IBaseFilter> decoder = NewObject<IBaseFilter>(standins::CMjpegDecompressor::CreateInstance);
    ComPtr<IPin> input = dshowtest::FindPin(decoder.Get(), PINDIR_INPUT);
    const CMediaType mjpg = dshowtest::MakeCompressedType(MEDIASUBTYPE_MJPG, MAKEFOURCC('M', 'J', 'P', 'G'), 1280, 800);
    const CMediaType yuy2 = dshowtest::MakeVideoType(MEDIASUBTYPE_YUY2, 1280, 800);
    CMediaType noFormat = mjpg;
    noFormat.ResetFormatBuffer();
    EXPECT_EQ(S_OK, input->QueryAccept(&mjpg));
    EXPECT_EQ(S_FALSE, input->QueryAccept(&yuy2));
    EXPECT_EQ(S_FALSE, input->QueryAccept(&noFormat));
    CLSID clsid = {};
    decoder->GetClassID(&clsid);
    EXPECT_TRUE(clsid == CLSID_MjpegDec);
}
