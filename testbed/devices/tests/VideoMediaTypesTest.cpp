// The requests a capture pin gets for its format: what the application sends (its own
// subtype, size and rate on top of whatever GetFormat gave) and what the camera must refuse.
#include <gtest/gtest.h>

#include <string>

#include "CameraPersonality.h"
#include "VideoMediaTypes.h"

using namespace testbed;

namespace {

std::vector<VideoFormat> FormatsOf(const wchar_t* ids, const wchar_t* options = L"") {
    CameraPersonality p;
    std::wstring error;
    EXPECT_TRUE(CameraPersonality::Parse(std::wstring(L"\\\\?\\usb#") + ids + L"&mi_00#1#{x}\\global", options, &p,
                                         &error));
    return p.Formats();
}

// The current format (640x480 YUY2) changed the way a host changes it.
struct Request {
    GUID subtype = MEDIASUBTYPE_YUY2;
    LONG width = 640;
    LONG height = 480;
    REFERENCE_TIME interval = 0;
    GUID formatType = FORMAT_VideoInfo;
    ULONG cbFormat = sizeof(VIDEOINFOHEADER);
    GUID major = MEDIATYPE_Video;
};

bool Match(const std::vector<VideoFormat>& formats, const Request& r, VideoFormat* matched = nullptr,
           REFERENCE_TIME* interval = nullptr) {
    VIDEOINFOHEADER info = VideoMediaTypes::VideoInfo(formats[0], 0);
    info.AvgTimePerFrame = r.interval;
    info.bmiHeader.biWidth = r.width;
    info.bmiHeader.biHeight = r.height;
    info.bmiHeader.biSizeImage = static_cast<DWORD>(r.width * r.height * 3);  // as the application computes it
    AM_MEDIA_TYPE type = VideoMediaTypes::MediaType(formats[0], &info);
    type.majortype = r.major;
    type.subtype = r.subtype;
    type.formattype = r.formatType;
    type.cbFormat = r.cbFormat;
    size_t index = 0;
    REFERENCE_TIME resolved = 0;
    if (!VideoMediaTypes::Match(formats, type, &index, &resolved)) return false;
    if (matched) *matched = formats[index];
    if (interval) *interval = resolved;
    return true;
}

}  // namespace

TEST(VideoMediaTypesTest, RequestsTheApplicationMakes) {
    const auto neither = FormatsOf(L"vid_7b22&pid_1b13");
    const auto mjpg = FormatsOf(L"vid_7c33&pid_2c06");
    const auto vga = FormatsOf(L"vid_7a11&pid_0a01");
    VideoFormat f;
    REFERENCE_TIME interval = 0;

    Request preview;  // AvgTimePerFrame 0: the camera's default rate
    ASSERT_TRUE(Match(vga, preview, &f, &interval));
    EXPECT_EQ(333333, interval);

    Request recording;
    recording.width = 320;
    recording.height = 240;
    recording.interval = 666666;
    ASSERT_TRUE(Match(vga, recording, &f, &interval));
    EXPECT_EQ(320, f.width);
    EXPECT_EQ(666666, interval);

    // MJPG asked on top of a YUY2 header: biCompression and biBitCount still say YUY2.
    Request large;
    large.subtype = MEDIASUBTYPE_MJPG;
    large.width = 1280;
    large.height = 800;
    ASSERT_TRUE(Match(mjpg, large, &f, &interval));
    EXPECT_EQ(FrameEncoding::Mjpg, f.encoding);
    EXPECT_EQ(3072000u, f.ImageSize()) << "its own buffer size, not the host's";
    EXPECT_FALSE(Match(neither, large)) << "no MJPG on a YUY2-only module";
    large.subtype = MEDIASUBTYPE_YUY2;
    EXPECT_TRUE(Match(neither, large));
    EXPECT_FALSE(Match(vga, large)) << "a VGA module has no 1280x800";

    Request hd;
    hd.width = 1280;
    hd.height = 720;
    EXPECT_FALSE(Match(neither, hd)) << "no native 1280x720";
    EXPECT_TRUE(Match(FormatsOf(L"vid_7b22&pid_1b13", L"hd720"), hd));
}

TEST(VideoMediaTypesTest, MalformedOrForeignRequestsAreRefused) {
    const auto formats = FormatsOf(L"vid_7b22&pid_1b13");
    struct Case {
        const char* name;
        Request request;
    };
    std::vector<Case> cases(9);
    cases[0] = {"top-down height", {}};
    cases[0].request.height = -480;
    cases[1] = {"too fast", {}};
    cases[1].request.interval = 100000;
    cases[2] = {"too slow", {}};
    cases[2].request.interval = 20000000;
    cases[3] = {"1280x800 at 15 fps in YUY2", {}};
    cases[3].request.width = 1280;
    cases[3].request.height = 800;
    cases[3].request.interval = 666666;
    cases[4] = {"other format type", {}};
    cases[4].request.formatType = FORMAT_VideoInfo2;
    cases[5] = {"short format block", {}};
    cases[5].request.cbFormat = sizeof(VIDEOINFOHEADER) - 1;
    cases[6] = {"audio", {}};
    cases[6].request.major = MEDIATYPE_Audio;
    cases[7] = {"RGB24", {}};
    cases[7].request.subtype = MEDIASUBTYPE_RGB24;
    cases[8] = {"odd size", {}};
    cases[8].request.width = 600;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(Match(formats, c.request));
    }
    Request noMajor;
    noMajor.major = GUID_NULL;
    EXPECT_TRUE(Match(formats, noMajor));
}

TEST(VideoMediaTypesTest, TypesAndCapsDescribeTheFormat) {
    for (const VideoFormat& f : FormatsOf(L"vid_7c33&pid_2c06", L"hd720")) {
        SCOPED_TRACE(testing::Message() << f.width << "x" << f.height);
        VIDEOINFOHEADER info = VideoMediaTypes::VideoInfo(f, 0);
        AM_MEDIA_TYPE type = VideoMediaTypes::MediaType(f, &info);
        EXPECT_EQ(f.defaultInterval, info.AvgTimePerFrame);
        EXPECT_EQ(f.ImageSize(), info.bmiHeader.biSizeImage);
        EXPECT_EQ(f.FourCC(), info.bmiHeader.biCompression);
        EXPECT_EQ(f.Subtype(), type.subtype);
        VIDEO_STREAM_CONFIG_CAPS caps = VideoMediaTypes::Caps(f);
        EXPECT_EQ(f.width, caps.MaxOutputSize.cx);
        EXPECT_EQ(f.height, caps.MaxOutputSize.cy);
        EXPECT_LE(caps.MinFrameInterval, info.AvgTimePerFrame);
        EXPECT_GE(caps.MaxFrameInterval, info.AvgTimePerFrame);
        EXPECT_LE(caps.MinBitsPerSecond, caps.MaxBitsPerSecond);
        size_t index = 0;
        REFERENCE_TIME interval = 0;
        EXPECT_TRUE(VideoMediaTypes::Match({f}, type, &index, &interval)) << "a type it offers is one it takes";
    }
}
