// CMediaType: deep copies and the equality the filters rely on; the GUID-name table.
#include <gtest/gtest.h>

#include <windows.h>
#include <dshow.h>

#include <cstring>
#include <string>

#include "VideoTypes.h"
#include "dshow/CMediaType.h"
#include "dshow/GuidNames.h"
#include "dshow/MediaTypeUtil.h"

using dshowtest::MakeVideoType;

struct EqualityCase {
    const char* name;
    void (*change)(CMediaType& mt);
    bool equal;
};

class MediaTypeEqualityTest : public ::testing::TestWithParam<EqualityCase> {};

TEST_P(MediaTypeEqualityTest, ComparesTypesFormatLengthAndBytes) {
    const CMediaType base = MakeVideoType(MEDIASUBTYPE_YUY2, 640, 480);
    CMediaType other = base;
    GetParam().change(other);
    EXPECT_EQ(GetParam().equal, base == other);
    EXPECT_EQ(!GetParam().equal, base != other);
}

INSTANTIATE_TEST_SUITE_P(
    Table, MediaTypeEqualityTest,
    ::testing::Values(
        EqualityCase{"copy", [](CMediaType&) {}, true},
        EqualityCase{"sample_size", [](CMediaType& mt) { mt.SetSampleSize(7); }, true},
        EqualityCase{"major", [](CMediaType& mt) { mt.SetType(&MEDIATYPE_Audio); }, false},
        EqualityCase{"subtype", [](CMediaType& mt) { mt.SetSubtype(&MEDIASUBTYPE_RGB24); }, false},
        EqualityCase{"format_type", [](CMediaType& mt) { mt.SetFormatType(&FORMAT_VideoInfo2); }, false},
        EqualityCase{"format_byte", [](CMediaType& mt) { mt.Format()[mt.FormatLength() - 1] ^= 1; }, false},
        EqualityCase{"format_length", [](CMediaType& mt) {
                         BYTE copy[sizeof(VIDEOINFOHEADER) + 4] = {};
                         std::memcpy(copy, mt.Format(), mt.FormatLength());
                         mt.SetFormat(copy, sizeof(copy));
                     }, false},
        EqualityCase{"no_format", [](CMediaType& mt) { mt.ResetFormatBuffer(); }, false}),
    [](const ::testing::TestParamInfo<EqualityCase>& info) { return std::string(info.param.name); });

TEST(MediaTypeTest, CopiesOwnTheirFormatBlock) {
    CMediaType a = MakeVideoType(MEDIASUBTYPE_RGB24, 320, 240);
    CMediaType b(a);
    ASSERT_NE(a.Format(), b.Format());
    AM_MEDIA_TYPE* task = CreateMediaType(&a);
    ASSERT_NE(nullptr, task);
    EXPECT_NE(a.pbFormat, task->pbFormat);
    EXPECT_TRUE(a == CMediaType(*task));
    DeleteMediaType(task);
    a.Format()[0] ^= 0xFF;
    EXPECT_FALSE(a == b);
    b = a;
    EXPECT_TRUE(a == b);
    b = b;  // self-assignment keeps the block
    EXPECT_TRUE(a == b);
}

TEST(MediaTypeTest, PartialTypesMatchWhatTheyName) {
    const CMediaType yuy2 = MakeVideoType(MEDIASUBTYPE_YUY2, 640, 480);
    CMediaType anyVideo(&MEDIATYPE_Video);
    EXPECT_TRUE(anyVideo.IsPartiallySpecified());
    EXPECT_FALSE(yuy2.IsPartiallySpecified());
    EXPECT_TRUE(yuy2.MatchesPartial(&anyVideo));
    CMediaType rgb(&MEDIATYPE_Video);
    rgb.SetSubtype(&MEDIASUBTYPE_RGB24);
    EXPECT_FALSE(yuy2.MatchesPartial(&rgb));
}

TEST(GuidNamesTest, NamesPublicGuidsAndOnlyThose) {
    const GUID unknown = {0x12345678, 0x1234, 0x1234, {1, 2, 3, 4, 5, 6, 7, 8}};
    struct {
        const GUID* guid;
        const char* name;
    } cases[] = {{&MEDIATYPE_Video, "MEDIATYPE_Video"},     {&MEDIATYPE_Audio, "MEDIATYPE_Audio"},
                 {&MEDIASUBTYPE_YUY2, "MEDIASUBTYPE_YUY2"}, {&MEDIASUBTYPE_RGB24, "MEDIASUBTYPE_RGB24"},
                 {&MEDIASUBTYPE_MJPG, "MEDIASUBTYPE_MJPG"}, {&FORMAT_VideoInfo, "FORMAT_VideoInfo"},
                 {&FORMAT_VideoInfo2, "FORMAT_VideoInfo2"}, {&FORMAT_WaveFormatEx, "FORMAT_WaveFormatEx"},
                 {&GUID_NULL, "GUID_NULL"},                 {&unknown, "Unknown GUID Name"}};
    for (const auto& c : cases) EXPECT_STREQ(c.name, GuidNames[*c.guid]);
}
