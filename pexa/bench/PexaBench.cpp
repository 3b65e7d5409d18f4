// Down-scaler benchmark: prints cost ratios measured side by side in one run, 1280x1024.
//   1. Receive per frame through a connected filter against two plain memcpy of the frame
//      (its floor: one copy to the output sample, one to the still buffer). Goal: <= 1.15.
//   2. ConvertYUY2ToBGR24 against the scalar form of the formula (goal: >= 6 times faster)
//      and against one memcpy of the 24-bit output.
#include <windows.h>
#include <dshow.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "FilterRig.h"
#include "SideBySide.h"
#include "StillImageBuffer.h"
#include "VideoTypes.h"
#include "Yuy2ToBgr24.h"

using namespace pexatest;
using testing_support::SideBySide;

namespace {

// The filter connected between the test source and sink, paused, fed by hand: each frame is
// a sample of the filter's input allocator handed to the input pin's Receive.
bool BenchReceive(const GUID& subtype, const char* name) {
    const LONG width = 1280, height = 1024;
    FilterRig rig(dshowtest::MakeVideoType(subtype, width, height));
    rig.pSink->SetKeepBytes(0);
    if (FAILED(rig.ConnectAll())) {
        std::printf("%s: connection failed\n", name);
        return false;
    }
    ComPtr<IMemInputPin> input;
    ComPtr<IMemAllocator> allocator;
    if (FAILED(dshowtest::FindPin(rig.filter.Get(), PINDIR_INPUT).As(&input)) || FAILED(input->GetAllocator(&allocator)) ||
        FAILED(allocator->Commit()) || FAILED(rig.sink->Pause()) || FAILED(rig.filter->Pause())) {
        std::printf("%s: could not start streaming\n", name);
        return false;
    }
    const LONG frameSize = static_cast<LONG>(dshowtest::Header(rig.pSource->OutputPinType())->biSizeImage);

    // Source frames as a camera would deliver them; the copies' targets apart from them.
    std::vector<BYTE> src(static_cast<size_t>(frameSize)), dst1(src.size()), dst2(src.size());
    dshowtest::FillPattern(0, src.data(), src.size());
    const int frames = 40;
    REFERENCE_TIME t = 0;
    bool ok = true;
    auto receive = [&] {
        for (int i = 0; i < frames; ++i) {
            ComPtr<IMediaSample> sample;
            if (FAILED(allocator->GetBuffer(&sample, nullptr, nullptr, 0))) {
                ok = false;
                return;
            }
            sample->SetActualDataLength(frameSize);
            REFERENCE_TIME stop = t + 333333;
            sample->SetTime(&t, &stop);
            t = stop;
            if (input->Receive(sample.Get()) != S_OK) ok = false;
        }
    };
    auto copies = [&] {
        for (int i = 0; i < frames; ++i) {
            std::memcpy(dst1.data(), src.data(), src.size());
            std::memcpy(dst2.data(), src.data(), src.size());
            asm volatile("" ::"r"(dst1.data()), "r"(dst2.data()) : "memory");
        }
    };
    receive();  // warm up both
    copies();
    double tReceive = 0, tCopies = 0;
    const double ratio = SideBySide(21, receive, copies, &tReceive, &tCopies);
    rig.filter->Stop();
    rig.sink->Stop();
    allocator->Decommit();
    std::printf("Receive per frame vs two memcpy, %s 1280x1024: ratio %.3f (goal <= 1.15)  [%.3f ms vs %.3f ms]%s\n",
                name, ratio, tReceive / frames * 1e3, tCopies / frames * 1e3, ok ? "" : "  (a frame failed)");
    return ok;
}

void BenchConversion() {
    const LONG width = 1280, height = 1024;
    const size_t yuy2Size = static_cast<size_t>(width * height * 2);
    dshowtest::FillPattern(0, g_StillImageBuffer, yuy2Size);
    StillFrameInfo info = {g_StillImageBuffer, width * 2, width, height, static_cast<DWORD>(yuy2Size), kPixelFormatYUY2};
    std::vector<BYTE> out(static_cast<size_t>(width * height * 3)), out2(out.size()), copyDst(out.size());
    const int frames = 10;

    auto fast = [&] {
        for (int i = 0; i < frames; ++i) ConvertYUY2ToBGR24(info, out.data());
    };
    auto scalar = [&] {
        for (int i = 0; i < frames; ++i) yuy2::ConvertFrame(yuy2::Path::Scalar, info, out2.data());
    };
    auto copy = [&] {
        for (int i = 0; i < frames; ++i) {
            std::memcpy(copyDst.data(), out2.data(), out2.size());
            asm volatile("" ::"r"(copyDst.data()) : "memory");
        }
    };
    fast();
    scalar();
    copy();
    double tFast = 0, tScalar = 0, tCopy = 0, tFast2 = 0;
    const double speedup = 1.0 / SideBySide(15, fast, scalar, &tFast, &tScalar);
    const double vsCopy = SideBySide(15, fast, copy, &tFast2, &tCopy);
    std::printf("ConvertYUY2ToBGR24 (%s) vs scalar form, 1280x1024: %.2f times faster (goal >= 6)  "
                "[%.3f ms vs %.3f ms]%s\n",
                yuy2::PathName(yuy2::BestPath()), speedup, tFast / frames * 1e3, tScalar / frames * 1e3,
                out == out2 ? "" : "  (OUTPUTS DIFFER)");
    std::printf("ConvertYUY2ToBGR24 vs one memcpy of the 24-bit output: ratio %.2f  [%.3f ms vs %.3f ms]\n", vsCopy,
                tFast2 / frames * 1e3, tCopy / frames * 1e3);

    for (yuy2::Path p : {yuy2::Path::Ssse3, yuy2::Path::Sse2}) {
        if (!yuy2::PathSupported(p) || p == yuy2::BestPath()) continue;
        auto path = [&] {
            for (int i = 0; i < frames; ++i) yuy2::ConvertFrame(p, info, out.data());
        };
        double tPath = 0, tRef = 0;
        const double s = 1.0 / SideBySide(9, path, scalar, &tPath, &tRef);
        std::printf("  %s form: %.2f times faster than scalar  [%.3f ms]\n", yuy2::PathName(p), s, tPath / frames * 1e3);
    }
}

}  // namespace

int main() {
    bool ok = BenchReceive(MEDIASUBTYPE_YUY2, "YUY2");
    ok = BenchReceive(MEDIASUBTYPE_RGB24, "RGB24") && ok;
    BenchConversion();
    return ok ? 0 : 1;
}
