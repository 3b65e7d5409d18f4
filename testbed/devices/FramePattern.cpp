#include "FramePattern.h"

#include <algorithm>
#include <cstring>

namespace testbed {

namespace {

struct Rgb {
    int r, g, b;
};
struct Yuv {
    uint8_t y, u, v;
};

const Rgb kBars[8] = {{191, 191, 191}, {191, 191, 0}, {0, 191, 191}, {0, 191, 0},
                      {191, 0, 191},   {191, 0, 0},   {0, 0, 191},   {0, 0, 0}};
const Rgb kCellOn = {255, 255, 255};
const Rgb kCellOff = {0, 0, 0};
const Rgb kBandBackground = {128, 128, 128};
const int kCells = 32;
const int kStepPerFrame = 4;

uint8_t Clamp(int v) { return static_cast<uint8_t>(std::min(255, std::max(0, v))); }

// BT.601, studio range.
Yuv ToYuv(const Rgb& c) {
    return {Clamp(16 + ((66 * c.r + 129 * c.g + 25 * c.b + 128) >> 8)),
            Clamp(128 + ((-38 * c.r - 74 * c.g + 112 * c.b + 128) >> 8)),
            Clamp(128 + ((112 * c.r - 94 * c.g - 18 * c.b + 128) >> 8))};
}

uint8_t Check(uint32_t number) {
    return static_cast<uint8_t>(((number & 0xFF) + ((number >> 8) & 0xFF) + ((number >> 16) & 0xFF)) ^ 0x5A);
}

// Colour of pixel (x, y) of frame `frameNumber`.
Rgb PixelAt(uint32_t code, uint32_t frameNumber, int width, int height, int x, int y) {
    const int band = FramePattern::BandHeight(height);
    if (y < band) {
        const int cell = x / FramePattern::CellWidth(width);
        if (cell >= kCells) return kBandBackground;
        return (code >> (kCells - 1 - cell)) & 1 ? kCellOn : kCellOff;
    }
    const int shift = static_cast<int>((static_cast<uint64_t>(frameNumber) * kStepPerFrame) % width);
    const int barWidth = std::max(1, width / 8);
    const int bar = (((x - shift) % width + width) % width) / barWidth;
    return kBars[std::min(bar, 7)];
}

bool DecodeCells(uint32_t* frameNumber, int width, int height, int (*brightness)(const void*, int, int),
                 const void* ctx) {
    if (width < kCells || height < 2) return false;
    const int cellWidth = FramePattern::CellWidth(width);
    const int y = FramePattern::BandHeight(height) / 2;
    uint32_t code = 0;
    for (int cell = 0; cell < kCells; ++cell) {
        const int x = cell * cellWidth + cellWidth / 2;
        code = (code << 1) | (brightness(ctx, x, y) >= 128 ? 1u : 0u);
    }
    const uint32_t number = code >> 8;
    if ((code & 0xFF) != Check(number)) return false;
    *frameNumber = number;
    return true;
}

struct Yuy2View {
    const uint8_t* frame;
    int width;
};
struct BgrView {
    const uint8_t* pixels;
    int height;
    size_t stride;
    bool bottomUp;
};

}  // namespace

uint32_t FramePattern::Code(uint32_t frameNumber) {
    const uint32_t number = frameNumber & kNumberMask;
    return (number << 8) | Check(number);
}

int FramePattern::BandHeight(int height) { return std::max(std::min(8, height), height / 8); }

int FramePattern::CellWidth(int width) { return std::max(1, width / kCells); }

void FramePattern::RenderYuy2(uint32_t frameNumber, int width, int height, uint8_t* dst) {
    const uint32_t code = Code(frameNumber);
    const size_t rowBytes = static_cast<size_t>(width) * 2;
    const int band = BandHeight(height);
    // Every band row is alike and so is every bar row: draw one of each, copy the rest.
    for (int y = 0; y < height; ++y) {
        uint8_t* row = dst + static_cast<size_t>(y) * rowBytes;
        if (y != 0 && y != band) {
            std::memcpy(row, row - rowBytes, rowBytes);
            continue;
        }
        for (int x = 0; x + 1 < width; x += 2) {
            const Yuv a = ToYuv(PixelAt(code, frameNumber, width, height, x, y));
            const Yuv b = ToYuv(PixelAt(code, frameNumber, width, height, x + 1, y));
            row[x * 2] = a.y;
            row[x * 2 + 1] = static_cast<uint8_t>((a.u + b.u + 1) / 2);
            row[x * 2 + 2] = b.y;
            row[x * 2 + 3] = static_cast<uint8_t>((a.v + b.v + 1) / 2);
        }
    }
}

void FramePattern::RenderBgr24(uint32_t frameNumber, int width, int height, uint8_t* dst, size_t stride) {
    const uint32_t code = Code(frameNumber);
    const size_t rowBytes = static_cast<size_t>(width) * 3;
    const int band = BandHeight(height);
    for (int y = 0; y < height; ++y) {
        uint8_t* row = dst + static_cast<size_t>(y) * stride;
        if (y != 0 && y != band) {
            std::memcpy(row, row - stride, rowBytes);
            continue;
        }
        for (int x = 0; x < width; ++x) {
            const Rgb c = PixelAt(code, frameNumber, width, height, x, y);
            row[x * 3] = static_cast<uint8_t>(c.b);
            row[x * 3 + 1] = static_cast<uint8_t>(c.g);
            row[x * 3 + 2] = static_cast<uint8_t>(c.r);
        }
    }
}

bool FramePattern::DecodeYuy2(const uint8_t* frame, int width, int height, uint32_t* frameNumber) {
    if (!frame || !frameNumber) return false;
    const Yuy2View view = {frame, width};
    return DecodeCells(
        frameNumber, width, height,
        [](const void* ctx, int x, int y) {
            const Yuy2View* v = static_cast<const Yuy2View*>(ctx);
            return static_cast<int>(v->frame[(static_cast<size_t>(y) * v->width + x) * 2]);
        },
        &view);
}

bool FramePattern::DecodeBgr24(const uint8_t* pixels, int width, int height, size_t stride, bool bottomUp,
                               uint32_t* frameNumber) {
    if (!pixels || !frameNumber) return false;
    const BgrView view = {pixels, height, stride, bottomUp};
    return DecodeCells(
        frameNumber, width, height,
        [](const void* ctx, int x, int y) {
            const BgrView* v = static_cast<const BgrView*>(ctx);
            const int row = v->bottomUp ? v->height - 1 - y : y;
            const uint8_t* p = v->pixels + static_cast<size_t>(row) * v->stride + static_cast<size_t>(x) * 3;
            return (p[0] + p[1] + p[2]) / 3;
        },
        &view);
}

}  // namespace testbed
