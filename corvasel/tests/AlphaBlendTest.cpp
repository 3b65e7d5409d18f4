// AlphaBlendRect on memory device contexts, checked by pixels: the weight, blending with
// itself, a scaled source, and a failed blit that leaves the destination alone.
#include <gtest/gtest.h>

#include "AlphaBlendRect.h"
#include "PixelCanvas.h"

using testing_support::PixelCanvas;

namespace {

TEST(AlphaBlendRect, BlackOverTheRowKeepsAbout80Percent) {
    PixelCanvas dest(20, 10, RGB(200, 100, 0));
    CDC black;
    ASSERT_TRUE(black.CreateCompatibleDC(nullptr));   // nothing selected: reads as black
    EXPECT_TRUE(AlphaBlendRect(CDC::FromHandle(dest.Dc()), 2, 2, 10, 5, &black, 2, 2, 10, 5, 50));
    EXPECT_EQ(RGB(160, 80, 0), dest.Pixel(2, 2));
    EXPECT_EQ(RGB(160, 80, 0), dest.Pixel(11, 6));
    EXPECT_EQ(RGB(200, 100, 0), dest.Pixel(12, 6));
    EXPECT_EQ(RGB(200, 100, 0), dest.Pixel(1, 1));
}

TEST(AlphaBlendRect, BlendedWithItselfComesOutOneStepDarker) {
    PixelCanvas dest(8, 8, RGB(200, 100, 0));
    CDC* pDC = CDC::FromHandle(dest.Dc());
    EXPECT_TRUE(AlphaBlendRect(pDC, 0, 0, 8, 8, pDC, 0, 0, 8, 8, 128));
    EXPECT_EQ(RGB(199, 99, 0), dest.Pixel(4, 4));
}

TEST(AlphaBlendRect, WeightAndScaledSource) {
    PixelCanvas source(2, 1);
    ::SetPixel(source.Dc(), 0, 0, RGB(255, 0, 0));
    ::SetPixel(source.Dc(), 1, 0, RGB(0, 0, 255));
    PixelCanvas dest(4, 1, RGB(0, 0, 0));
    EXPECT_TRUE(AlphaBlendRect(CDC::FromHandle(dest.Dc()), 0, 0, 4, 1, CDC::FromHandle(source.Dc()), 0, 0, 2, 1, 255));
    EXPECT_EQ(RGB(254, 0, 0), dest.Pixel(0, 0));   // (255 x 255) >> 8
    EXPECT_EQ(RGB(254, 0, 0), dest.Pixel(1, 0));
    EXPECT_EQ(RGB(0, 0, 254), dest.Pixel(3, 0));

    PixelCanvas white(4, 4, RGB(255, 255, 255));
    PixelCanvas grey(4, 4, RGB(100, 100, 100));
    EXPECT_TRUE(AlphaBlendRect(CDC::FromHandle(grey.Dc()), 0, 0, 4, 4, CDC::FromHandle(white.Dc()), 0, 0, 4, 4, 0));
    EXPECT_EQ(RGB(99, 99, 99), grey.Pixel(0, 0));   // weight 0: the destination alone, one step darker
}

TEST(AlphaBlendRect, FailedBlitLeavesTheDestination) {
    PixelCanvas dest(8, 8, RGB(200, 100, 0));
    CDC broken;
    broken.m_hDC = broken.m_hAttribDC = reinterpret_cast<HDC>(static_cast<INT_PTR>(0x7FFF0001));
    EXPECT_FALSE(AlphaBlendRect(CDC::FromHandle(dest.Dc()), 0, 0, 8, 8, &broken, 0, 0, 8, 8, 50));
    broken.Detach();
    EXPECT_EQ(RGB(200, 100, 0), dest.Pixel(3, 3));
    EXPECT_FALSE(AlphaBlendRect(CDC::FromHandle(dest.Dc()), 0, 0, 0, 8, CDC::FromHandle(dest.Dc()), 0, 0, 0, 8, 50));
}

}  // namespace
