// The registration tool's scenario model: command-line options, and what each camera becomes
// in the registry.
#include <gtest/gtest.h>

#include <glimmora/CameraConfig.h>

#include <algorithm>

#include "CameraPersonality.h"
#include "Scenario.h"
#include "TestbedIds.h"

using namespace testbed;

namespace {

Scenario ParseOk(const std::vector<std::wstring>& args) {
    Scenario scenario;
    std::wstring error;
    EXPECT_TRUE(Scenario::Parse(args, &scenario, &error)) << testing::PrintToString(error);
    return scenario;
}

}  // namespace

TEST(ScenarioTest, DefaultIsOneCameraWithAudioAndPauseAudio) {
    Scenario scenario = ParseOk({});
    ASSERT_EQ(1u, scenario.cameras.size());
    EXPECT_EQ(std::wstring(glimmora::kSupportedCameras[3].idText), scenario.cameras[0].idText);
    EXPECT_TRUE(scenario.audio);
    EXPECT_TRUE(scenario.pauseAudio);
    EXPECT_TRUE(scenario.standins);
    EXPECT_FALSE(scenario.vmr9);

    Scenario bare = ParseOk({L"--no-camera", L"--no-audio", L"--no-pause-audio", L"--no-standins"});
    EXPECT_TRUE(bare.cameras.empty());
    EXPECT_FALSE(bare.audio);
    EXPECT_FALSE(bare.pauseAudio);
    EXPECT_FALSE(bare.standins);
    EXPECT_TRUE(ParseOk({L"--vmr9"}).vmr9);

    Scenario contradiction;
    std::wstring error;
    EXPECT_FALSE(Scenario::Parse({L"--vmr9", L"--no-standins"}, &contradiction, &error));
}

TEST(ScenarioTest, CameraSpecs) {
    struct Case {
        const wchar_t* spec;
        const wchar_t* id;
        const wchar_t* options;
        bool friendlyName;
        bool ownClass;
        const wchar_t* name;
    };
    const Case cases[] = {
        {L"1", L"VID_7A11&PID_0A01", L"", true, false, L""},
        {L"6,hd720,notopology", L"VID_7C33&PID_2C06", L"hd720,notopology", true, false, L""},
        {L"u2", L"VID_7B22&PID_1B99", L"", true, false, L""},
        {L"vid_abcd&pid_00ef,nofriendlyname,ownclsid", L"VID_ABCD&PID_00EF", L"", false, true, L""},
        {L"4,badbridge,name=Cam, the second", L"VID_7B22&PID_1B13", L"badbridge", true, false, L"Cam, the second"},
        {L"5,refuseset", L"VID_7C33&PID_2C05", L"refuseset", true, false, L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.spec)));
        CameraSpec spec;
        std::wstring error;
        ASSERT_TRUE(CameraSpec::Parse(c.spec, &spec, &error)) << testing::PrintToString(error);
        EXPECT_EQ(c.id, spec.idText);
        EXPECT_EQ(c.options, spec.options.ToText());
        EXPECT_EQ(c.friendlyName, spec.hasFriendlyName);
        EXPECT_EQ(c.ownClass, spec.ownClassId);
        EXPECT_EQ(c.name, spec.friendlyName);
    }
}

TEST(ScenarioTest, BadCommandLinesAreRefusedWithAMessage) {
    const std::vector<std::vector<std::wstring>> bad = {
        {L"--camera"},
        {L"--camera", L"7"},
        {L"--camera", L"0"},
        {L"--camera", L"u4"},
        {L"--camera", L"VID_12&PID_3"},
        {L"--camera", L"VID_7B22&PID_1B1G"},
        {L"--camera", L"4,fast"},
        {L"--camera", L"4,name="},
        {L"--camera", L"4,nofriendlyname,name=X"},
        {L"--camera", L"4,notopology,vpat0"},
        {L"--no-camera", L"--camera", L"1"},
        {L"--cameras", L"1"},
        {L"install"},
    };
    for (const auto& args : bad) {
        SCOPED_TRACE(testing::PrintToString(args));
        Scenario scenario;
        std::wstring error;
        EXPECT_FALSE(Scenario::Parse(args, &scenario, &error));
        EXPECT_FALSE(error.empty());
    }
    std::vector<std::wstring> many;
    for (int i = 0; i < 100; ++i) {
        many.push_back(L"--camera");
        many.push_back(L"1");
    }
    Scenario scenario;
    std::wstring error;
    EXPECT_FALSE(Scenario::Parse(many, &scenario, &error));
}

TEST(ScenarioTest, RegistrationsKeepOrderAndDistinctPaths) {
    std::vector<std::wstring> args;
    for (const wchar_t* spec : {L"u1", L"4", L"4,ownclsid", L"2,nofriendlyname", L"1", L"6", L"5", L"3", L"4", L"4",
                                L"4", L"4"}) {
        args.push_back(L"--camera");
        args.push_back(spec);
    }
    const std::vector<CameraRegistration> regs = ParseOk(args).CameraRegistrations();
    ASSERT_EQ(12u, regs.size());
    // The system enumerator lists instance names in case-insensitive order: that order is ours.
    for (size_t i = 1; i < regs.size(); ++i) {
        EXPECT_LT(_wcsicmp(regs[i - 1].instanceName.c_str(), regs[i].instanceName.c_str()), 0);
        EXPECT_EQ(0u, regs[i].instanceName.find(Scenario::kInstancePrefix));
    }
    for (size_t i = 0; i < regs.size(); ++i)
        for (size_t j = i + 1; j < regs.size(); ++j) EXPECT_NE(regs[i].devicePath, regs[j].devicePath);

    EXPECT_EQ(kKsProxyClassId, regs[1].classId);
    EXPECT_EQ(CLSID_TestbedCamera, regs[2].classId);
    EXPECT_FALSE(regs[3].hasFriendlyName);
    EXPECT_EQ(L"Glimmora Testbed Camera (VID_7B22&PID_1B13)", regs[1].friendlyName);
    // The same camera keeps its path wherever it stands in the scenario.
    EXPECT_EQ(Scenario::DevicePathFor(L"VID_7B22&PID_1B13", 0), regs[1].devicePath);
    EXPECT_EQ(ParseOk({}).CameraRegistrations()[0].devicePath, regs[1].devicePath);
}

TEST(ScenarioTest, DevicePathsNameTheCameraToItsPersonality) {
    const std::wstring path = Scenario::DevicePathFor(L"VID_7C33&PID_2C06", 2);
    EXPECT_EQ(0u, path.find(L"\\\\?\\usb#vid_7c33&pid_2c06&mi_00#7&"));
    EXPECT_NE(std::wstring::npos, path.find(L"&0&0002#{65e8773d-8f56-11d0-a3b9-00a0c9223196}\\global"));
    CameraPersonality personality;
    std::wstring error;
    ASSERT_TRUE(CameraPersonality::Parse(path, L"", &personality, &error));
    EXPECT_EQ(6, personality.SupportedEntry());
    EXPECT_EQ(L"VID_7C33&PID_2C06", personality.IdText());
}

TEST(ScenarioTest, PathExtraGoesIntoTheInstancePart) {
    const std::wstring longText(4000, L'x');
    Scenario scenario = ParseOk({L"--camera", L"6,pathextra=&vid_7a11&pid_0a01,hd720", L"--camera",
                                 L"4,pathextra=" + longText, L"--camera", L"4"});
    const std::vector<CameraRegistration> regs = scenario.CameraRegistrations();
    ASSERT_EQ(3u, regs.size());
    EXPECT_EQ(L"hd720", regs[0].optionsText);
    EXPECT_EQ(Scenario::DevicePathFor(L"VID_7C33&PID_2C06", 0, L"&vid_7a11&pid_0a01"), regs[0].devicePath);
    EXPECT_NE(std::wstring::npos, regs[0].devicePath.find(L"&0&0000&vid_7a11&pid_0a01#{65e8773d-"));
    // Two ids in one path: the camera is what the lower entry of the list makes it.
    CameraPersonality personality;
    std::wstring error;
    ASSERT_TRUE(CameraPersonality::Parse(regs[0].devicePath, L"", &personality, &error));
    EXPECT_EQ(1, personality.SupportedEntry());
    EXPECT_GT(regs[1].devicePath.size(), 4000u);
    EXPECT_NE(regs[1].devicePath, regs[2].devicePath);

    for (const wchar_t* bad : {L"4,pathextra=", L"4,pathextra=a#b", L"4,pathextra=a\\b", L"4,pathextra={x}"}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(bad)));
        CameraSpec spec;
        EXPECT_FALSE(CameraSpec::Parse(bad, &spec, &error));
    }
}
