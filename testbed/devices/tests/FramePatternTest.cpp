// The camera's picture: the frame number survives the paths a frame takes (YUY2 as sent, BGR
// after a converter, bottom-up in a still file), frames differ, and foreign pictures are not
// mistaken for numbered frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "FramePattern.h"

using namespace testbed;

namespace {

// YUY2 to bottom-up BGR24 the way a BT.601 converter does it.
std::vector<uint8_t> ToBottomUpBgr(const std::vector<uint8_t>& yuy2, int width, int height) {
    std::vector<uint8_t> bgr(static_cast<size_t>(width) * height * 3);
    auto clamp = [](double v) { return static_cast<uint8_t>(std::min(255.0, std::max(0.0, v + 0.5))); };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint8_t* pair = &yuy2[(static_cast<size_t>(y) * width + (x & ~1)) * 2];
            const double Y = 1.164 * ((x & 1 ? pair[2] : pair[0]) - 16);
            const double U = pair[1] - 128.0, V = pair[3] - 128.0;
            uint8_t* p = &bgr[(static_cast<size_t>(height - 1 - y) * width + x) * 3];
            p[0] = clamp(Y + 2.018 * U);
            p[1] = clamp(Y - 0.391 * U - 0.813 * V);
            p[2] = clamp(Y + 1.596 * V);
        }
    }
    return bgr;
}

}  // namespace

TEST(FramePatternTest, NumberSurvivesEveryPathAtEverySize) {
    const int sizes[][2] = {{160, 120}, {176, 144}, {320, 240}, {640, 480}, {1280, 720}, {1280, 1024}};
    for (const auto& size : sizes) {
        const int w = size[0], h = size[1];
        for (uint32_t number : {0u, 1u, 0x123456u, 0xFFFFFFu}) {
            SCOPED_TRACE(testing::Message() << w << "x" << h << " #" << number);
            std::vector<uint8_t> yuy2(static_cast<size_t>(w) * h * 2);
            FramePattern::RenderYuy2(number, w, h, yuy2.data());
            uint32_t decoded = 0;
            ASSERT_TRUE(FramePattern::DecodeYuy2(yuy2.data(), w, h, &decoded));
            EXPECT_EQ(number, decoded);

            std::vector<uint8_t> still = ToBottomUpBgr(yuy2, w, h);
            ASSERT_TRUE(FramePattern::DecodeBgr24(still.data(), w, h, static_cast<size_t>(w) * 3, true, &decoded));
            EXPECT_EQ(number, decoded);

            const size_t stride = static_cast<size_t>(w) * 3 + 4;
            std::vector<uint8_t> bgr(stride * h);
            FramePattern::RenderBgr24(number, w, h, bgr.data(), stride);
            ASSERT_TRUE(FramePattern::DecodeBgr24(bgr.data(), w, h, stride, false, &decoded));
            EXPECT_EQ(number, decoded);
        }
    }
}

TEST(FramePatternTest, NumbersWrapAfterTwentyFourBits) {
    std::vector<uint8_t> frame(160 * 120 * 2);
    FramePattern::RenderYuy2(0x1000005u, 160, 120, frame.data());
    uint32_t decoded = 0;
    ASSERT_TRUE(FramePattern::DecodeYuy2(frame.data(), 160, 120, &decoded));
    EXPECT_EQ(5u, decoded);
}

TEST(FramePatternTest, ConsecutiveFramesDifferOutsideTheBand) {
    const int w = 320, h = 240;
    std::vector<uint8_t> a(w * h * 2), b(w * h * 2);
    FramePattern::RenderYuy2(10, w, h, a.data());
    FramePattern::RenderYuy2(11, w, h, b.data());
    const size_t bandBytes = static_cast<size_t>(FramePattern::BandHeight(h)) * w * 2;
    EXPECT_FALSE(std::equal(a.begin() + bandBytes, a.end(), b.begin() + bandBytes)) << "the bars move";
}

TEST(FramePatternTest, ForeignPicturesAreNotNumbered) {
    const int w = 320, h = 240;
    uint32_t decoded = 0;
    std::vector<uint8_t> grey(w * h * 2, 128);
    EXPECT_FALSE(FramePattern::DecodeYuy2(grey.data(), w, h, &decoded));
    std::vector<uint8_t> white(w * h * 3, 255);
    EXPECT_FALSE(FramePattern::DecodeBgr24(white.data(), w, h, w * 3, false, &decoded));
    std::vector<uint8_t> black(w * h * 3, 0);
    EXPECT_FALSE(FramePattern::DecodeBgr24(black.data(), w, h, w * 3, false, &decoded));
    EXPECT_FALSE(FramePattern::DecodeYuy2(grey.data(), 16, 2, &decoded)) << "too narrow for the band";
}
