// FramePattern: the simulated camera's picture. Eight colour bars (75 %) that move four pixels
// to the right every frame, under a band at the top that carries the frame number as 32 black
// or white cells (24 bits of number, 8 bits of check), so consecutive frames differ and any
// frame, still picture or recorded frame can be identified by its number. Decode* read the
// number back from a frame that went through a converter or a JPEG codec. Stateless; any thread.
#pragma once

#include <cstddef>
#include <cstdint>

namespace testbed {

class FramePattern {
public:
    static constexpr uint32_t kNumberMask = 0xFFFFFF;

    // width must be even; dst holds width * height * 2 bytes (Y0 U Y1 V), top-down.
    static void RenderYuy2(uint32_t frameNumber, int width, int height, uint8_t* dst);
    // B, G, R per pixel, rows `stride` bytes apart, top row first.
    static void RenderBgr24(uint32_t frameNumber, int width, int height, uint8_t* dst, size_t stride);

    // True with the frame number when the band holds a valid number.
    static bool DecodeYuy2(const uint8_t* frame, int width, int height, uint32_t* frameNumber);
    static bool DecodeBgr24(const uint8_t* pixels, int width, int height, size_t stride, bool bottomUp,
                            uint32_t* frameNumber);

    // The 32 cells as a word, most significant cell at the left.
    static uint32_t Code(uint32_t frameNumber);
    static int BandHeight(int height);
    static int CellWidth(int width);
};

}  // namespace testbed
