// Personalities: module kind from the USB ids, formats per kind, options, topology.
#include <gtest/gtest.h>

#include <glimmora/CameraConfig.h>

#include <string>
#include <vector>

#include <sdk/vidcap.h>

#include "CameraPersonality.h"

using namespace glimmora;
using namespace testbed;

namespace {

std::wstring PathFor(const std::wstring& ids) {
    return L"\\\\?\\usb#" + ids + L"&mi_00#7&1b2c3d4e&0&0000#{65e8773d-8f56-11d0-a3b9-00a0c9223196}\\global";
}

CameraPersonality Parse(const std::wstring& path, const std::wstring& options = L"") {
    CameraPersonality p;
    std::wstring error;
    EXPECT_TRUE(CameraPersonality::Parse(path, options, &p, &error)) << testing::PrintToString(error);
    return p;
}

std::string Describe(const std::vector<VideoFormat>& formats) {
    std::string text;
    for (const VideoFormat& f : formats)
        text += (f.encoding == FrameEncoding::Yuy2 ? "YUY2 " : "MJPG ") + std::to_string(f.width) + "x" +
                std::to_string(f.height) + ";";
    return text;
}

const char kVgaFormats[] = "YUY2 640x480;YUY2 160x120;YUY2 176x144;YUY2 320x240;";
const std::string kLargeFormats = std::string(kVgaFormats) + "YUY2 1280x800;YUY2 1280x1024;";

}  // namespace

struct KindCase {
    const wchar_t* ids;
    int entry;
    ModuleKind kind;
    std::string formats;
};

class PersonalityKindTest : public testing::TestWithParam<KindCase> {};

TEST_P(PersonalityKindTest, IdsGiveModuleKindAndFormats) {
    const KindCase& c = GetParam();
    CameraPersonality p = Parse(PathFor(c.ids));
    EXPECT_EQ(c.entry, p.SupportedEntry());
    EXPECT_EQ(c.kind, p.ModuleKind());
    EXPECT_EQ(c.formats, Describe(p.Formats()));
}

INSTANTIATE_TEST_SUITE_P(
    Table, PersonalityKindTest,
    testing::Values(KindCase{L"vid_7a11&pid_0a01", 1, ModuleKind::Vga, kVgaFormats},
                    KindCase{L"vid_7b22&pid_1b01", 2, ModuleKind::Vga, kVgaFormats},
                    KindCase{L"vid_7b22&pid_1b02", 3, ModuleKind::Vga, kVgaFormats},
                    KindCase{L"vid_7b22&pid_1b13", 4, ModuleKind::Neither, kLargeFormats},
                    KindCase{L"VID_7C33&PID_2C05", 5, ModuleKind::Neither, kLargeFormats},
                    KindCase{L"vid_7c33&pid_2c06", 6, ModuleKind::Mjpg,
                             kLargeFormats + "MJPG 1280x800;MJPG 1280x1024;"},
                    KindCase{L"vid_7d44&pid_3d01", 0, ModuleKind::Vga, kVgaFormats},
                    KindCase{L"vid_7d44&pid_1b13", 0, ModuleKind::Vga, kVgaFormats}));

TEST(CameraPersonalityTest, Hd720AddsNativeFormats) {
    EXPECT_EQ(std::string(kVgaFormats) + "YUY2 1280x720;YUY2 1280x800;YUY2 1280x1024;",
              Describe(Parse(PathFor(L"vid_7b22&pid_1b13"), L"hd720").Formats()));
    EXPECT_EQ(std::string(kVgaFormats) +
                  "YUY2 1280x720;YUY2 1280x800;YUY2 1280x1024;MJPG 1280x720;MJPG 1280x800;MJPG 1280x1024;",
              Describe(Parse(PathFor(L"vid_7c33&pid_2c06"), L"hd720").Formats()));
}

TEST(CameraPersonalityTest, FrameIntervalsHoldTheDefault) {
    for (const VideoFormat& f : Parse(PathFor(L"vid_7c33&pid_2c06"), L"hd720").Formats()) {
        EXPECT_LE(f.minInterval, f.defaultInterval);
        EXPECT_LE(f.defaultInterval, f.maxInterval);
    }
}

TEST(CameraPersonalityTest, IdTextAndHardwareKey) {
    CameraPersonality p = Parse(PathFor(L"vid_7b22&pid_1b13"));
    EXPECT_EQ(L"VID_7B22&PID_1B13", p.IdText());
    EXPECT_EQ(L"usb#vid_7b22&pid_1b13&mi_00#7&1b2c3d4e&0&0000", p.HardwareKey());
    CameraPersonality odd = Parse(L"C:\\odd\\path");
    EXPECT_EQ(L"", odd.IdText());
    EXPECT_EQ(L"C:#odd#path", odd.HardwareKey()) << "no backslash reaches the registry key name";
}

TEST(CameraPersonalityTest, TopologyPerOption) {
    struct Case {
        const wchar_t* options;
        bool hasTopology;
        size_t nodes;
        int processing;
        int extension;
    };
    const Case cases[] = {{L"", true, 4, 1, 3},
                          {L"notopology", false, 0, -1, -1},
                          {L"noxunode", true, 2, 1, -1},
                          {L"vpat0", true, 4, 0, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.options)));
        CameraPersonality p = Parse(PathFor(L"vid_7b22&pid_1b13"), c.options);
        EXPECT_EQ(c.hasTopology, p.HasTopology());
        std::vector<TopologyNode> nodes = p.TopologyNodes();
        ASSERT_EQ(c.nodes, nodes.size());
        EXPECT_EQ(c.processing, p.ProcessingNode());
        EXPECT_EQ(c.extension, p.ExtensionNode());
        if (c.processing >= 0) {
            EXPECT_EQ(KSNODETYPE_VIDEO_PROCESSING, nodes[c.processing].type);
        }
        if (c.extension >= 0) {
            // Ours is the last device-specific node, as the library's node search expects.
            EXPECT_EQ(KSNODETYPE_DEV_SPECIFIC, nodes[c.extension].type);
            for (size_t i = c.extension + 1; i < nodes.size(); ++i) EXPECT_NE(KSNODETYPE_DEV_SPECIFIC, nodes[i].type);
        }
    }
}

TEST(CameraOptionsTest, ParseAndPrint) {
    CameraOptions options;
    std::wstring error;
    ASSERT_TRUE(CameraOptions::Parse(L" hd720, nogain ,badbridge,vpat0", &options, &error));
    EXPECT_TRUE(options.hd720);
    EXPECT_TRUE(options.noGain);
    EXPECT_TRUE(options.badBridgeId);
    EXPECT_EQ(TopologyKind::ProcessingFirst, options.topology);
    EXPECT_EQ(L"hd720,vpat0,badbridge,nogain", options.ToText());
    EXPECT_FALSE(options.refuseSet);
    ASSERT_TRUE(CameraOptions::Parse(L"refuseset", &options, &error));
    EXPECT_TRUE(options.refuseSet);
    EXPECT_EQ(L"refuseset", options.ToText());

    for (const wchar_t* bad : {L"hd", L"notopology,noxunode", L"HD720"}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(bad)));
        error.clear();
        EXPECT_FALSE(CameraOptions::Parse(bad, &options, &error));
        EXPECT_FALSE(error.empty());
    }
    CameraPersonality p;
    EXPECT_FALSE(CameraPersonality::Parse(L"", L"", &p, &error)) << "a device needs its path";
}

TEST(CameraOptionsTest, FormatFailureOptions) {
    CameraOptions options;
    std::wstring error;
    ASSERT_TRUE(CameraOptions::Parse(L"vih2,failgetformat,failsetformat", &options, &error));
    EXPECT_TRUE(options.failSetFormat);
    EXPECT_TRUE(options.failGetFormat);
    EXPECT_TRUE(options.vih2Format);
    EXPECT_EQ(L"failsetformat,failgetformat,vih2", options.ToText());
    ASSERT_TRUE(CameraOptions::Parse(L"hd720", &options, &error));
    EXPECT_FALSE(options.failSetFormat || options.failGetFormat || options.vih2Format);
}
