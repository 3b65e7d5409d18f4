#include "TestMedia.h"

#include <objidl.h>
#include <shlwapi.h>
#include <wrl/client.h>

#include <gdiplus.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "AviWriter.h"
#include "FileUtil.h"
#include "FramePattern.h"

using Microsoft::WRL::ComPtr;
using testing_support::BitmapPixels;

namespace testmedia {

namespace {

using namespace Gdiplus::DllExports;

bool JpegEncoder(CLSID* pClsid) {
    UINT n = 0, bytes = 0;
    if (GdipGetImageEncodersSize(&n, &bytes) != Gdiplus::Ok || bytes == 0) return false;
    std::vector<BYTE> block(bytes);
    auto* codecs = reinterpret_cast<Gdiplus::ImageCodecInfo*>(block.data());
    if (GdipGetImageEncoders(n, bytes, codecs) != Gdiplus::Ok) return false;
    for (UINT i = 0; i < n; ++i) {
        if (codecs[i].MimeType && std::wcscmp(codecs[i].MimeType, L"image/jpeg") == 0) {
            *pClsid = codecs[i].Clsid;
            return true;
        }
    }
    return false;
}

avi::StreamSpec RgbVideo(const ClipSpec& spec) {
    avi::StreamSpec s;
    s.video = true;
    s.avgTimePerFrame = 10000000LL / spec.framesPerSecond;
    BITMAPINFOHEADER bih = {};
    bih.biSize = sizeof(bih);
    bih.biWidth = spec.width;
    bih.biHeight = spec.height;
    bih.biPlanes = 1;
    bih.biBitCount = 24;
    bih.biCompression = BI_RGB;
    bih.biSizeImage = static_cast<DWORD>(((spec.width * 3 + 3) & ~3) * spec.height);
    s.format.assign(reinterpret_cast<BYTE*>(&bih), reinterpret_cast<BYTE*>(&bih) + sizeof(bih));
    return s;
}

avi::StreamSpec PcmAudio() {
    avi::StreamSpec s;
    s.video = false;
    WAVEFORMATEX wfx = {};
    wfx.wFormatTag = WAVE_FORMAT_PCM;
    wfx.nChannels = 1;
    wfx.nSamplesPerSec = 8000;
    wfx.wBitsPerSample = 16;
    wfx.nBlockAlign = 2;
    wfx.nAvgBytesPerSec = 16000;
    s.format.assign(reinterpret_cast<BYTE*>(&wfx), reinterpret_cast<BYTE*>(&wfx) + sizeof(wfx));
    return s;
}

}  // namespace

GdiplusSession::GdiplusSession() {
    Gdiplus::GdiplusStartupInput input;
    if (Gdiplus::GdiplusStartup(&m_token, &input, nullptr) != Gdiplus::Ok) m_token = 0;
}

GdiplusSession::~GdiplusSession() {
    if (m_token) Gdiplus::GdiplusShutdown(m_token);
}

bool WriteSolidJpeg(const std::wstring& path, int w, int h, COLORREF colour) {
    CLSID jpeg;
    if (!JpegEncoder(&jpeg)) return false;
    Gdiplus::GpBitmap* bitmap = nullptr;
    if (GdipCreateBitmapFromScan0(w, h, 0, PixelFormat24bppRGB, nullptr, &bitmap) != Gdiplus::Ok) return false;
    bool ok = false;
    Gdiplus::GpGraphics* graphics = nullptr;
    if (GdipGetImageGraphicsContext(bitmap, &graphics) == Gdiplus::Ok) {
        const Gdiplus::ARGB argb = 0xFF000000u | (static_cast<Gdiplus::ARGB>(GetRValue(colour)) << 16) |
                                   (static_cast<Gdiplus::ARGB>(GetGValue(colour)) << 8) | GetBValue(colour);
        ok = GdipGraphicsClear(graphics, argb) == Gdiplus::Ok;
        GdipDeleteGraphics(graphics);
    }
    if (ok) {
        ULONG quality = 95;
        Gdiplus::EncoderParameters params = {};
        params.Count = 1;
        params.Parameter[0].Guid = Gdiplus::EncoderQuality;
        params.Parameter[0].Type = Gdiplus::EncoderParameterValueTypeLong;
        params.Parameter[0].NumberOfValues = 1;
        params.Parameter[0].Value = &quality;
        ok = GdipSaveImageToFile(bitmap, path.c_str(), &jpeg, &params) == Gdiplus::Ok;
    }
    GdipDisposeImage(bitmap);
    return ok;
}

bool WritePatternClip(const std::wstring& path, const ClipSpec& spec) {
    ComPtr<IStream> file;
    if (FAILED(::SHCreateStreamOnFileEx(path.c_str(), STGM_CREATE | STGM_READWRITE, FILE_ATTRIBUTE_NORMAL, TRUE,
                                        nullptr, &file)))
        return false;
    const REFERENCE_TIME frameTime = 10000000LL / spec.framesPerSecond;
    avi::AviWriter writer(file.Get(), {spec.audioOnly ? PcmAudio() : RgbVideo(spec)}, true, -1);
    const size_t stride = static_cast<size_t>((spec.width * 3 + 3) & ~3);
    std::vector<uint8_t> topDown(stride * static_cast<size_t>(spec.height));
    std::vector<uint8_t> bottomUp(topDown.size());
    for (int k = 0; k < spec.frames; ++k) {
        avi::ChunkTimes t;
        t.valid = true;
        t.start = k * frameTime;
        t.stop = (k + 1) * frameTime;
        if (spec.audioOnly) {
            const std::vector<BYTE> samples(1600, 0);
            if (FAILED(writer.WriteChunk(0, samples.data(), static_cast<uint32_t>(samples.size()), true, t))) return false;
            continue;
        }
        testbed::FramePattern::RenderBgr24(spec.firstNumber + static_cast<uint32_t>(k), spec.width, spec.height,
                                           topDown.data(), stride);
        for (LONG y = 0; y < spec.height; ++y)
            std::memcpy(&bottomUp[static_cast<size_t>(spec.height - 1 - y) * stride],
                        &topDown[static_cast<size_t>(y) * stride], stride);
        if (FAILED(writer.WriteChunk(0, bottomUp.data(), static_cast<uint32_t>(bottomUp.size()), true, t))) return false;
    }
    return SUCCEEDED(writer.Finish());
}

uint32_t FrameNumberAt(const ClipSpec& spec, double seconds) {
    int k = static_cast<int>(seconds * spec.framesPerSecond + 1e-9);
    if (k >= spec.frames) k = spec.frames - 1;
    if (k < 0) k = 0;
    return spec.firstNumber + static_cast<uint32_t>(k);
}

bool BreakAviIndex(const std::wstring& path) {
    std::string bytes = testing_support::ReadFileBytes(path);
    const size_t at = bytes.rfind("idx1");
    if (at == std::string::npos || at + 8 > bytes.size()) return false;
    uint32_t size = 0;
    std::memcpy(&size, &bytes[at + 4], 4);
    // Each entry: id, flags, offset, size. Offsets and sizes far past the end.
    for (size_t e = at + 8; e + 16 <= bytes.size() && e + 16 <= at + 8 + size; e += 16) {
        const uint32_t junk = 0x7FFFFF00u;
        std::memcpy(&bytes[e + 8], &junk, 4);
        std::memcpy(&bytes[e + 12], &junk, 4);
    }
    return testing_support::WriteFileBytes(path, bytes);
}

bool TruncateFile(const std::wstring& path, uint64_t bytes) {
    std::string content = testing_support::ReadFileBytes(path);
    if (content.size() < bytes) return false;
    content.resize(static_cast<size_t>(bytes));
    return testing_support::WriteFileBytes(path, content);
}

bool WriteRandomFile(const std::wstring& path, size_t bytes, uint32_t seed) {
    std::string content(bytes, '\0');
    uint32_t x = seed ? seed : 1;
    for (char& c : content) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        c = static_cast<char>(x & 0xFF);
    }
    return testing_support::WriteFileBytes(path, content);
}

bool ThumbnailFrameNumber(const BitmapPixels& thumb, uint32_t* number) {
    if (thumb.width != 80 || thumb.height != 60) return false;
    // Back to the camera's 640 x 480, each thumbnail pixel an 8 x 8 block, so the pattern's cells
    // are where the decoder looks for them.
    const int w = 640, h = 480;
    std::vector<uint8_t> bgr(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const COLORREF c = thumb.At(x / 8, y / 8);
            uint8_t* p = &bgr[(static_cast<size_t>(y) * w + x) * 3];
            p[0] = GetBValue(c);
            p[1] = GetGValue(c);
            p[2] = GetRValue(c);
        }
    return testbed::FramePattern::DecodeBgr24(bgr.data(), w, h, static_cast<size_t>(w) * 3, false, number);
}

bool PictureFrameNumber(const BitmapPixels& picture, uint32_t* number) {
    if (picture.width < 32 || picture.height < 8) return false;
    std::vector<uint8_t> bgr(static_cast<size_t>(picture.width) * picture.height * 3);
    for (size_t i = 0; i < picture.pixels.size(); ++i) {
        bgr[i * 3] = GetBValue(picture.pixels[i]);
        bgr[i * 3 + 1] = GetGValue(picture.pixels[i]);
        bgr[i * 3 + 2] = GetRValue(picture.pixels[i]);
    }
    return testbed::FramePattern::DecodeBgr24(bgr.data(), picture.width, picture.height,
                                              static_cast<size_t>(picture.width) * 3, false, number);
}

std::string DescribeOthers(const BitmapPixels& p, COLORREF colour, int tolerance) {
    auto within = [tolerance](int a, int b) { return a - b <= tolerance && b - a <= tolerance; };
    int n = 0, left = p.width, top = p.height, right = -1, bottom = -1;
    COLORREF first = 0;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const COLORREF c = p.At(x, y);
            if (within(GetRValue(c), GetRValue(colour)) && within(GetGValue(c), GetGValue(colour)) &&
                within(GetBValue(c), GetBValue(colour)))
                continue;
            if (n++ == 0) first = c;
            left = std::min(left, x), top = std::min(top, y), right = std::max(right, x), bottom = std::max(bottom, y);
        }
    if (n == 0) return "every pixel has the colour";
    char text[160];
    snprintf(text, sizeof text, "%d other pixels in (%d,%d)-(%d,%d), the first RGB(%d,%d,%d)", n, left, top, right,
             bottom, GetRValue(first), GetGValue(first), GetBValue(first));
    return text;
}

BitmapPixels Crop(const BitmapPixels& from, int x, int y, int w, int h) {
    BitmapPixels out;
    if (x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > from.width || y + h > from.height) return out;
    out.width = w;
    out.height = h;
    out.pixels.reserve(static_cast<size_t>(w) * h);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) out.pixels.push_back(from.At(x + i, y + j));
    return out;
}

int CountNear(const BitmapPixels& pixels, COLORREF colour, int tolerance) {
    return pixels.Count(colour, tolerance);
}

}  // namespace testmedia
