// MJPG frames: a frame encoded by the camera decodes (with WIC, as a decompressor would) to a
// picture that still carries its frame number.
#include <gtest/gtest.h>

#include <wincodec.h>
#include <wrl/client.h>

#include <win/ComInit.h>

#include <vector>

#include "FramePattern.h"
#include "FrameWriter.h"
#include "JpegEncoder.h"

using Microsoft::WRL::ComPtr;
using namespace testbed;

TEST(JpegEncoderTest, FramesDecodeWithTheirNumber) {
    win::ComInit com{COINIT_MULTITHREADED};
    JpegEncoder encoder;
    ASSERT_EQ(S_OK, encoder.Initialize());
    const int w = 1280, h = 800;
    std::vector<uint8_t> bgr(static_cast<size_t>(w) * h * 3);
    FramePattern::RenderBgr24(4242, w, h, bgr.data(), static_cast<size_t>(w) * 3);
    std::vector<uint8_t> jpeg(static_cast<size_t>(w) * h * 3);
    size_t size = 0;
    ASSERT_EQ(S_OK, encoder.Encode(bgr.data(), w, h, static_cast<size_t>(w) * 3, jpeg.data(), jpeg.size(), &size));
    ASSERT_GT(size, 2u);
    EXPECT_LT(size, jpeg.size() / 4) << "compressed";
    EXPECT_EQ(0xFF, jpeg[0]);
    EXPECT_EQ(0xD8, jpeg[1]);

    ComPtr<IWICImagingFactory> factory;
    ASSERT_EQ(S_OK, ::CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&factory)));
    ComPtr<IWICStream> stream;
    ASSERT_EQ(S_OK, factory->CreateStream(&stream));
    ASSERT_EQ(S_OK, stream->InitializeFromMemory(jpeg.data(), static_cast<DWORD>(size)));
    ComPtr<IWICBitmapDecoder> decoder;
    ASSERT_EQ(S_OK, factory->CreateDecoderFromStream(stream.Get(), nullptr, WICDecodeMetadataCacheOnDemand, &decoder));
    ComPtr<IWICBitmapFrameDecode> frame;
    ASSERT_EQ(S_OK, decoder->GetFrame(0, &frame));
    UINT dw = 0, dh = 0;
    ASSERT_EQ(S_OK, frame->GetSize(&dw, &dh));
    EXPECT_EQ(static_cast<UINT>(w), dw);
    EXPECT_EQ(static_cast<UINT>(h), dh);
    std::vector<uint8_t> decoded(static_cast<size_t>(w) * h * 3);
    ASSERT_EQ(S_OK, frame->CopyPixels(nullptr, w * 3, static_cast<UINT>(decoded.size()), decoded.data()));
    uint32_t number = 0;
    ASSERT_TRUE(FramePattern::DecodeBgr24(decoded.data(), w, h, static_cast<size_t>(w) * 3, false, &number));
    EXPECT_EQ(4242u, number);
}

TEST(JpegEncoderTest, TooSmallABufferFails) {
    win::ComInit com{COINIT_MULTITHREADED};
    JpegEncoder encoder;
    ASSERT_EQ(S_OK, encoder.Initialize());
    std::vector<uint8_t> bgr(320 * 240 * 3);
    FramePattern::RenderBgr24(1, 320, 240, bgr.data(), 320 * 3);
    std::vector<uint8_t> out(64);
    size_t size = 99;
    EXPECT_TRUE(FAILED(encoder.Encode(bgr.data(), 320, 240, 320 * 3, out.data(), out.size(), &size)));
    EXPECT_EQ(0u, size);
    JpegEncoder uninitialised;
    EXPECT_EQ(E_UNEXPECTED, uninitialised.Encode(bgr.data(), 320, 240, 320 * 3, out.data(), out.size(), &size));
}

TEST(FrameWriterTest, WritesEitherEncoding) {
    win::ComInit com{COINIT_MULTITHREADED};
    FrameWriter writer;
    std::vector<uint8_t> out(640 * 480 * 2);
    size_t written = 0;
    EXPECT_EQ(E_UNEXPECTED, writer.Write(1, out.data(), out.size(), &written)) << "before Start";

    ASSERT_EQ(S_OK, writer.Start({FrameEncoding::Yuy2, 640, 480, 333333, 333333, 2000000}));
    ASSERT_EQ(S_OK, writer.Write(77, out.data(), out.size(), &written));
    EXPECT_EQ(out.size(), written);
    uint32_t number = 0;
    ASSERT_TRUE(FramePattern::DecodeYuy2(out.data(), 640, 480, &number));
    EXPECT_EQ(77u, number);
    EXPECT_EQ(E_INVALIDARG, writer.Write(78, out.data(), out.size() - 1, &written)) << "a short buffer";

    ASSERT_EQ(S_OK, writer.Start({FrameEncoding::Mjpg, 1280, 800, 666666, 333333, 2000000}));
    std::vector<uint8_t> jpeg(1280 * 800 * 3);
    ASSERT_EQ(S_OK, writer.Write(78, jpeg.data(), jpeg.size(), &written));
    ASSERT_GT(written, 2u);
    EXPECT_EQ(0xFF, jpeg[0]);
    EXPECT_EQ(0xD8, jpeg[1]);
    EXPECT_EQ(0xFF, jpeg[written - 2]) << "ends with the end-of-image marker";
    EXPECT_EQ(0xD9, jpeg[written - 1]);
}
