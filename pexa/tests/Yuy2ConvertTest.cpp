// The vector forms of the YUY2 conversion give exactly the scalar formula's bytes; without
// rows or without a destination nothing is read or written.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include <win/UniqueVirtualMemory.h>

#include "StillImageBuffer.h"
#include "Yuy2ToBgr24.h"

using yuy2::Path;

namespace {

std::vector<BYTE> Convert(Path path, const std::vector<BYTE>& frame, LONG width, LONG height) {
    StillFrameInfo info = {const_cast<BYTE*>(frame.data()), width * 2, width, height,
                           static_cast<DWORD>(frame.size()), kPixelFormatYUY2};
    std::vector<BYTE> out(static_cast<size_t>(width * height * 3), 0xCC);
    yuy2::ConvertFrame(path, info, out.data());
    return out;
}

std::vector<Path> FastPaths() {
    std::vector<Path> paths;
    for (Path p : {Path::Sse2, Path::Ssse3, Path::Avx2})
        if (yuy2::PathSupported(p)) paths.push_back(p);
    return paths;
}

}  // namespace

TEST(Yuy2ConvertTest, EveryYuvCombinationMatchesTheScalarForm) {
    // One frame per U: line V holds every Y twice (as Y0 and as Y1) with that U and V.
    const LONG width = 512, height = 256;
    std::vector<BYTE> frame(static_cast<size_t>(width * 2 * height));
    for (int u = 0; u < 256; ++u) {
        for (int v = 0; v < 256; ++v) {
            BYTE* line = frame.data() + static_cast<size_t>(v) * width * 2;
            for (int i = 0; i < 256; ++i) {
                line[4 * i] = static_cast<BYTE>(i);
                line[4 * i + 1] = static_cast<BYTE>(u);
                line[4 * i + 2] = static_cast<BYTE>(255 - i);
                line[4 * i + 3] = static_cast<BYTE>(v);
            }
        }
        const std::vector<BYTE> reference = Convert(Path::Scalar, frame, width, height);
        for (Path p : FastPaths())
            ASSERT_TRUE(Convert(p, frame, width, height) == reference) << yuy2::PathName(p) << " differs at U " << u;
    }
    EXPECT_FALSE(FastPaths().empty()) << "no vector form runs on this CPU";
}

TEST(Yuy2ConvertTest, RowTailsAndOddWidthsMatchTheScalarForm) {
    std::mt19937 random(4);
    for (LONG width : {2, 5, 30, 32, 34, 62, 64, 66, 126, 1282}) {
        const LONG height = 3;
        std::vector<BYTE> frame(static_cast<size_t>(width * 2 * height));
        for (BYTE& b : frame) b = static_cast<BYTE>(random());
        const std::vector<BYTE> reference = Convert(Path::Scalar, frame, width, height);
        for (Path p : FastPaths())
            EXPECT_TRUE(Convert(p, frame, width, height) == reference) << yuy2::PathName(p) << " width " << width;
        if (width & 1) {
            for (LONG r = 0; r < height; ++r)
                EXPECT_EQ(std::vector<BYTE>(3, 0), std::vector<BYTE>(reference.begin() + (r + 1) * width * 3 - 3,
                                                                     reference.begin() + (r + 1) * width * 3))
                    << "an odd last pixel is black";
        }
    }
}

TEST(Yuy2ConvertTest, RowsAreBottomUpAndNothingIsDoneWithoutRowsOrDestination) {
    // Two lines: the top one black (Y 16), the bottom one white (Y 235).
    std::vector<BYTE> frame = {16, 128, 16, 128, 235, 128, 235, 128};
    std::vector<BYTE> out = Convert(yuy2::BestPath(), frame, 2, 2);
    EXPECT_EQ((std::vector<BYTE>{254, 254, 254, 254, 254, 254, 0, 0, 0, 0, 0, 0}), out);

    // A source that faults on any read: without rows or without a destination it is not read,
    // and the destination keeps every byte.
    win::UniqueVirtualMemory page(::VirtualAlloc(nullptr, 4096, MEM_RESERVE | MEM_COMMIT, PAGE_NOACCESS));
    ASSERT_TRUE(page);
    BYTE* unreadable = static_cast<BYTE*>(page.Get());
    std::vector<BYTE> dest(12, 0xCC);
    for (LONG height : {0, -2}) {
        StillFrameInfo noRows = {unreadable, 4, 2, height, 8, kPixelFormatYUY2};
        for (Path p : {Path::Scalar, yuy2::BestPath()}) yuy2::ConvertFrame(p, noRows, dest.data());
        ConvertYUY2ToBGR24(noRows, dest.data());
    }
    StillFrameInfo noWidth = {unreadable, 4, 0, 2, 8, kPixelFormatYUY2};
    ConvertYUY2ToBGR24(noWidth, dest.data());
    EXPECT_EQ(std::vector<BYTE>(12, 0xCC), dest);
    StillFrameInfo whole = {unreadable, 4, 2, 2, 8, kPixelFormatYUY2};
    ConvertYUY2ToBGR24(whole, nullptr);
    yuy2::ConvertFrame(Path::Scalar, whole, nullptr);
}
