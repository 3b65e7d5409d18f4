// The camera's picture settings kept per camera in the registry: the defaults written at the
// first start, stored values given to the camera at the next start, the camera's values saved
// at close and at log-off, the power-line frequency (derived once through glint_a.dll, applied
// through the topology or property 13), and what bad registry values, a bad library, a
// refusing camera or a key that cannot be made do.
#include <gtest/gtest.h>

#include <algorithm>

#include <win/UniqueRegKey.h>

#include "AppTestSupport.h"
#include "AppTraceLines.h"
#include "CameraSettingsSupport.h"
#include "RegistryBackup.h"
#include "RegistryHardwareState.h"

using namespace apptest;

namespace {

// The one camera of a test has power-on hardware before and after.
class SettingsTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(testbed::RegistryHardwareState::ResetAll()); }
    void TearDown() override { testbed::RegistryHardwareState::ResetAll(); }

    // Writes a key as an earlier run leaves it: every value REG_BINARY, the defaults but for
    // brightness, and a determined power-line frequency.
    static void WriteEarlierRun(const TestCamera& camera, LONG brightness, LONG powerline) {
        for (const SettingName& s : kPictureSettings)
            ASSERT_TRUE(camera.WriteSetting(s.name, s.property == kBrightness ? brightness : s.cameraDefault));
        ASSERT_TRUE(camera.WriteSetting(kPowerlineName, powerline));
    }

    static void CloseAndWait(AppProcess& app) {
        ASSERT_TRUE(app.Post(WM_CLOSE));
        ASSERT_TRUE(app.WaitForExit());
    }

    static std::vector<std::wstring> Sorted(std::vector<std::wstring> names) {
        std::sort(names.begin(), names.end());
        return names;
    }

    // The value names a key written by the application holds.
    static std::vector<std::wstring> ExpectedNames(bool gain) {
        std::vector<std::wstring> names = {kPowerlineName};
        for (const SettingName& s : kPictureSettings)
            if (gain || s.property != kGain) names.push_back(s.name);
        return Sorted(names);
    }

    // Only this camera's key exists under the settings root, and the root holds no values.
    static void ExpectOnlyKeyOf(const TestCamera& camera) {
        const std::wstring root = SettingsKey::kRoot;
        const std::wstring sub = camera.SettingsKey().substr(root.size() + 1);
        EXPECT_EQ(std::vector<std::wstring>{sub}, SubKeyNames(HKEY_CURRENT_USER, root));
        EXPECT_TRUE(ValueNames(HKEY_CURRENT_USER, root).empty());
    }

    SettingsKey m_settings;
    MediaFolders m_media;
};

}  // namespace

TEST_F(SettingsTest, FirstStartStoresDefaultsThenCloseAndLogOffSaveTheCamerasValues) {
    const TestCamera camera;
    AppFolder folder;
    ASSERT_TRUE(folder.Ok()) << Narrow(folder.Error());
    auto app = StartApp(folder);
    ASSERT_TRUE(app->MainWindow()) << folder.Log().Text();
    const AppLog log = folder.Log();

    // The defaults, with the frequency derived from the locale, written before they are applied.
    EXPECT_EQ(ExpectedNames(true), Sorted(camera.SettingNames()));
    for (const SettingName& s : kPictureSettings) {
        SCOPED_TRACE(Narrow(s.name));
        const RawValue value = camera.Setting(s.name);
        EXPECT_EQ(static_cast<DWORD>(REG_BINARY), value.type);
        EXPECT_EQ(s.cameraDefault, value.Long());
        EXPECT_EQ(s.cameraDefault, camera.Hardware(s.property)) << "set on the camera at the start";
    }
    const RawValue powerline = camera.Setting(kPowerlineName);
    EXPECT_EQ(static_cast<DWORD>(REG_DWORD), powerline.type);
    ASSERT_TRUE(powerline.Long() == 1 || powerline.Long() == 2);
    EXPECT_EQ(powerline.Long(), camera.Hardware(kPowerline)) << "applied through the processing node";
    EXPECT_TRUE(log.Contains(kFromRegistryUndetermined));
    EXPECT_TRUE(log.Contains(kFromLibrary));

    // Windows ends the session: the camera's values are saved and the dialog stays.
    ASSERT_TRUE(camera.SetHardware(kSharpness, 5));
    const int before = log.LineCount();
    EXPECT_EQ(std::optional<LRESULT>(TRUE), app->Send(WM_QUERYENDSESSION, 0, 0));
    EXPECT_TRUE(log.Contains(kEndSessionSaved, before));
    EXPECT_EQ(5, camera.Setting(L"Sharpness").Long());
    EXPECT_EQ(static_cast<DWORD>(REG_BINARY), camera.Setting(kPowerlineName).type) << "read back from the camera";
    EXPECT_EQ(powerline.Long(), camera.Setting(kPowerlineName).Long());
    EXPECT_TRUE(app->Running());
    EXPECT_TRUE(::IsWindowVisible(app->MainWindow()));

    // And at close.
    ASSERT_TRUE(camera.SetHardware(kGamma, 200));
    CloseAndWait(*app);
    EXPECT_EQ(200, camera.Setting(L"Gamma").Long());
    EXPECT_EQ(5, camera.Setting(L"Sharpness").Long());
    EXPECT_EQ(8, camera.Setting(L"Brightness").Long());
    ExpectOnlyKeyOf(camera);
}

// Values of the key reach the camera at the next start; values of the wrong type or size have
// a defined reading (a value of at most 4 bytes is its bytes, a longer one counts as 0), and the
// close writes every value back in its proper form.
TEST_F(SettingsTest, StoredValuesReachTheCameraAtTheNextStart) {
    const TestCamera camera;
    WriteEarlierRun(camera, 30, 2);
    const std::wstring key = camera.SettingsKey();
    ASSERT_TRUE(SetRegistryDword(HKEY_CURRENT_USER, key, L"Contrast", 50));
    ASSERT_TRUE(SetRegistryString(HKEY_CURRENT_USER, key, L"Hue", L"-5"));
    const BYTE twoBytes[2] = {40, 0};
    ASSERT_TRUE(WriteRawValue(HKEY_CURRENT_USER, key, L"Saturation", REG_BINARY, twoBytes, sizeof(twoBytes)));
    const std::vector<BYTE> hundredBytes(100, 7);
    ASSERT_TRUE(WriteRawValue(HKEY_CURRENT_USER, key, L"Sharpness", REG_BINARY, hundredBytes.data(), 100));
    ASSERT_TRUE(DeleteRegistryValue(HKEY_CURRENT_USER, key, L"BackLight"));
    ASSERT_TRUE(camera.SetHardware(kBackLight, 2));
    ASSERT_TRUE(camera.SetHardware(kPowerline, 1));

    AppFolder folder;
    ASSERT_TRUE(folder.Ok()) << Narrow(folder.Error());
    auto app = StartApp(folder);
    ASSERT_TRUE(app->MainWindow()) << folder.Log().Text();

    EXPECT_EQ(30, camera.Hardware(kBrightness));
    EXPECT_EQ(50, camera.Hardware(kContrast)) << "REG_DWORD";
    EXPECT_EQ(0, camera.Hardware(kHue)) << "a text of 6 bytes counts as 0";
    EXPECT_EQ(40, camera.Hardware(kSaturation)) << "2 bytes are the low half";
    EXPECT_EQ(0, camera.Hardware(kSharpness)) << "100 bytes count as 0";
    EXPECT_EQ(0, camera.Hardware(kBackLight)) << "a missing value sets 0";
    // Stored 2 is applied as it is: nothing is derived, nothing written.
    EXPECT_EQ(2, camera.Hardware(kPowerline));
    EXPECT_TRUE(folder.Log().Contains("nPowerLineFrequency=2 (From Registry!!!)"));
    EXPECT_FALSE(folder.Log().Contains(kFromLibrary));
    EXPECT_EQ(static_cast<DWORD>(REG_BINARY), camera.Setting(kPowerlineName).type);
    // The start writes nothing into an existing key.
    EXPECT_EQ(static_cast<DWORD>(REG_SZ), camera.Setting(L"Hue").type);
    EXPECT_FALSE(camera.Setting(L"BackLight").exists);

    CloseAndWait(*app);
    EXPECT_EQ(ExpectedNames(true), Sorted(camera.SettingNames()));
    for (const std::wstring& name : camera.SettingNames()) {
        SCOPED_TRACE(Narrow(name));
        EXPECT_EQ(static_cast<DWORD>(REG_BINARY), camera.Setting(name).type);
        EXPECT_TRUE(camera.Setting(name).Long().has_value());
    }
    EXPECT_EQ(0, camera.Setting(L"Hue").Long());
    EXPECT_EQ(40, camera.Setting(L"Saturation").Long());
    EXPECT_EQ(0, camera.Setting(L"BackLight").Long());
    EXPECT_EQ(2, camera.Setting(kPowerlineName).Long());
    ExpectOnlyKeyOf(camera);
}

// Without a topology the frequency goes through the camera's property 13, on the camera of the
// preview graph even when another video device is listed first.
TEST_F(SettingsTest, CameraWithoutTopologyUsesProperty13OfItsOwnFilter) {
    Scenario scenario(L"--camera u1 --camera 4,notopology");
    ASSERT_TRUE(scenario.Ok());
    const TestCamera camera;
    const TestCamera other(L"VID_7D44&PID_3D01");
    WriteEarlierRun(camera, 25, 2);
    ASSERT_TRUE(camera.SetHardware(kPowerline, 1));

    AppFolder folder;
    ASSERT_TRUE(folder.Ok()) << Narrow(folder.Error());
    auto app = StartApp(folder);
    ASSERT_TRUE(app->MainWindow()) << folder.Log().Text();
    EXPECT_EQ(25, camera.Hardware(kBrightness));
    CloseAndWait(*app);

    EXPECT_EQ(1, camera.Setting(kPowerlineName).Long()) << "read back through property 13";
    EXPECT_EQ(25, camera.Setting(L"Brightness").Long());
    for (long property : {kBrightness, kGain, kPowerline}) EXPECT_FALSE(other.Hardware(property).has_value());
    ExpectOnlyKeyOf(camera);
}

// A processing unit at topology node 0: the frequency is derived and stored, but neither applied
// nor read back. Without glint_a.dll the stored -1 stays and is derived at a later start.
TEST_F(SettingsTest, ProcessingNodeZeroAndMissingLibrary) {
    Scenario scenario(L"--camera 4,vpat0");
    ASSERT_TRUE(scenario.Ok());
    const TestCamera camera;
    ASSERT_TRUE(camera.SetHardware(kPowerline, 1));
    {
        AppFolder folder;
        ASSERT_TRUE(folder.Ok()) << Narrow(folder.Error());
        ASSERT_TRUE(folder.Remove(L"glint_a.dll"));
        auto app = StartApp(folder);
        ASSERT_TRUE(app->MainWindow()) << folder.Log().Text();
        EXPECT_TRUE(folder.Log().Contains(kFromRegistryUndetermined));
        EXPECT_FALSE(folder.Log().Contains(kFromLibrary));
        EXPECT_EQ(-1, camera.Setting(kPowerlineName).Long());
        CloseAndWait(*app);
        EXPECT_EQ(-1, camera.Setting(kPowerlineName).Long()) << "nothing read back through node 0";
        EXPECT_EQ(static_cast<DWORD>(REG_BINARY), camera.Setting(kPowerlineName).type);
    }
    AppFolder folder;
    ASSERT_TRUE(folder.Ok()) << Narrow(folder.Error());
    auto app = StartApp(folder);
    ASSERT_TRUE(app->MainWindow()) << folder.Log().Text();
    EXPECT_TRUE(folder.Log().Contains(kFromRegistryUndetermined)) << "tried again";
    EXPECT_TRUE(folder.Log().Contains(kFromLibrary));
    const RawValue derived = camera.Setting(kPowerlineName);
    EXPECT_EQ(static_cast<DWORD>(REG_DWORD), derived.type);
    EXPECT_TRUE(derived.Long() == 1 || derived.Long() == 2);
    CloseAndWait(*app);
    EXPECT_EQ(1, camera.Hardware(kPowerline)) << "never applied through node 0";
    EXPECT_EQ(static_cast<DWORD>(REG_DWORD), camera.Setting(kPowerlineName).type) << "never saved either";
    EXPECT_EQ(derived.Long(), camera.Setting(kPowerlineName).Long());
}

// The application uses the first supported camera; another camera's key stays as it was.
TEST_F(SettingsTest, CameraWithoutGainAndAnotherCameraKeepSeparateKeys) {
    Scenario scenario(L"--camera 5,nogain --camera 4");
    ASSERT_TRUE(scenario.Ok());
    const TestCamera used(L"VID_7C33&PID_2C05");
    const TestCamera other;
    WriteEarlierRun(other, -10, 1);

    AppFolder folder;
    ASSERT_TRUE(folder.Ok()) << Narrow(folder.Error());
    auto app = StartApp(folder);
    ASSERT_TRUE(app->MainWindow()) << folder.Log().Text();
    EXPECT_EQ(ExpectedNames(false), Sorted(used.SettingNames())) << "eight values, no Gain";
    ASSERT_TRUE(used.SetHardware(kBrightness, 20));
    CloseAndWait(*app);

    EXPECT_EQ(ExpectedNames(false), Sorted(used.SettingNames()));
    EXPECT_EQ(20, used.Setting(L"Brightness").Long());
    EXPECT_EQ(ExpectedNames(true), Sorted(other.SettingNames()));
    EXPECT_EQ(-10, other.Setting(L"Brightness").Long());
    EXPECT_EQ(1, other.Setting(kPowerlineName).Long());
    EXPECT_FALSE(other.Hardware(kBrightness).has_value()) << "the other camera was never touched";
}

// A camera that refuses every Set: the start goes on, the camera keeps its values, and the
// close stores what the camera really holds. An unreadable frequency (100 bytes) is derived
// again.
TEST_F(SettingsTest, CameraThatRefusesEverySet) {
    Scenario scenario(L"--camera 4,refuseset");
    ASSERT_TRUE(scenario.Ok());
    const TestCamera camera;
    WriteEarlierRun(camera, 20, 1);
    const std::vector<BYTE> hundredBytes(100, 1);
    ASSERT_TRUE(WriteRawValue(HKEY_CURRENT_USER, camera.SettingsKey(), kPowerlineName, REG_BINARY,
                              hundredBytes.data(), 100));

    AppFolder folder;
    ASSERT_TRUE(folder.Ok()) << Narrow(folder.Error());
    auto app = StartApp(folder);
    ASSERT_TRUE(app->MainWindow()) << folder.Log().Text();
    EXPECT_TRUE(folder.Log().Contains(kFromRegistryUndetermined));
    EXPECT_TRUE(folder.Log().Contains(kFromLibrary));
    EXPECT_EQ(static_cast<DWORD>(REG_DWORD), camera.Setting(kPowerlineName).type);
    for (long property : {kBrightness, kGain, kPowerline}) EXPECT_FALSE(camera.Hardware(property).has_value());
    CloseAndWait(*app);

    EXPECT_EQ(8, camera.Setting(L"Brightness").Long()) << "the camera's own value";
    EXPECT_EQ(2, camera.Setting(kPowerlineName).Long());
    ExpectOnlyKeyOf(camera);
}

// glint_a.dll that cannot be loaded or has no GetAreaCodeFrequency: the stored -1 is applied
// (the camera refuses it) and the value read back at close replaces it.
TEST_F(SettingsTest, LibraryThatIsNoDllOrLacksTheExport) {
    struct Case {
        const char* name;
        bool copyModule;   // a real module without the export, else bytes that are no module
    };
    for (const Case& c : {Case{"notADll", false}, Case{"noExport", true}}) {
        SCOPED_TRACE(c.name);
        DeleteRegistryTree(HKEY_CURRENT_USER, SettingsKey::kRoot);
        const TestCamera camera;
        ASSERT_TRUE(camera.ResetHardware());
        ASSERT_TRUE(camera.SetHardware(kPowerline, 1));
        AppFolder folder;
        ASSERT_TRUE(folder.Ok()) << Narrow(folder.Error());
        ASSERT_TRUE(c.copyModule ? folder.CopyIn(ExeFolder() + L"mura.ax", L"glint_a.dll")
                                 : folder.WriteFile(L"glint_a.dll", std::string("MZ this is no module") + std::string(200, 'x')));
        auto app = StartApp(folder);
        ASSERT_TRUE(app->MainWindow()) << folder.Log().Text();
        EXPECT_TRUE(folder.Log().Contains(kFromRegistryUndetermined));
        EXPECT_FALSE(folder.Log().Contains(kFromLibrary));
        EXPECT_EQ(-1, camera.Setting(kPowerlineName).Long());
        EXPECT_EQ(1, camera.Hardware(kPowerline));
        CloseAndWait(*app);
        EXPECT_EQ(1, camera.Setting(kPowerlineName).Long());
        ExpectOnlyKeyOf(camera);
    }
}

// A settings key that cannot be made (its parent is volatile, and a volatile key takes no
// lasting sub keys): nothing is read or written, the start goes on, and the frequency is
// derived for this run only.
TEST_F(SettingsTest, KeyThatCannotBeCreated) {
    win::UniqueRegKey root;
    ASSERT_EQ(ERROR_SUCCESS, ::RegCreateKeyExW(HKEY_CURRENT_USER, SettingsKey::kRoot, 0, nullptr, REG_OPTION_VOLATILE,
                                              KEY_ALL_ACCESS, nullptr, root.Put(), nullptr));
    const TestCamera camera;
    win::UniqueRegKey probe;
    ASSERT_NE(ERROR_SUCCESS, ::RegCreateKeyExW(HKEY_CURRENT_USER, camera.SettingsKey().c_str(), 0, nullptr,
                                              REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, probe.Put(), nullptr))
        << "the registry lets a lasting key under a volatile one";

    AppFolder folder;
    ASSERT_TRUE(folder.Ok()) << Narrow(folder.Error());
    auto app = StartApp(folder);
    ASSERT_TRUE(app->MainWindow()) << folder.Log().Text();
    EXPECT_TRUE(folder.Log().Contains(kFromRegistryUndetermined));
    EXPECT_TRUE(folder.Log().Contains(kFromLibrary));
    const std::optional<LONG> applied = camera.Hardware(kPowerline);
    EXPECT_TRUE(applied == 1 || applied == 2) << "the derived frequency is applied";
    EXPECT_FALSE(camera.Hardware(kBrightness).has_value()) << "nothing to load";
    CloseAndWait(*app);
    EXPECT_TRUE(SubKeyNames(HKEY_CURRENT_USER, SettingsKey::kRoot).empty());
    EXPECT_TRUE(ValueNames(HKEY_CURRENT_USER, SettingsKey::kRoot).empty());
}

// A start that fails (no camera; a camera whose preview cannot be built) writes no settings.
TEST_F(SettingsTest, FailedStartsWriteNothing) {
    {
        Scenario scenario(L"--no-camera");
        ASSERT_TRUE(scenario.Ok());
        AppFolder folder;
        ASSERT_TRUE(folder.Ok()) << Narrow(folder.Error());
        AppProcess app(folder);
        ASSERT_TRUE(app.Started()) << Narrow(app.Error());
        MessageBoxInfo box = app.WaitForMessageBox();
        ASSERT_TRUE(box) << folder.Log().Text();
        EXPECT_TRUE(app.PressButton(box, IDOK));
        EXPECT_TRUE(app.WaitForExit());
        EXPECT_FALSE(RegistryKeyExists(HKEY_CURRENT_USER, SettingsKey::kRoot));
    }
    PexaUnregistered pexa;
    ASSERT_TRUE(pexa.Ok());
    AppFolder folder;
    ASSERT_TRUE(folder.Ok()) << Narrow(folder.Error());
    AppProcess app(folder);
    ASSERT_TRUE(app.Started()) << Narrow(app.Error());
    // The down scaler's box, then the preview's.
    for (int i = 0; i < 2; ++i) {
        MessageBoxInfo box = app.WaitForMessageBox();
        ASSERT_TRUE(box) << folder.Log().Text();
        EXPECT_TRUE(app.PressButton(box, IDOK));
    }
    EXPECT_TRUE(app.WaitForExit());
    EXPECT_FALSE(RegistryKeyExists(HKEY_CURRENT_USER, SettingsKey::kRoot));
    EXPECT_TRUE(folder.Log().Contains(kDestroyIn));
    EXPECT_FALSE(folder.Log().Contains(kDestroySaved));
}
