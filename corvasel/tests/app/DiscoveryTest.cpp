// Which camera the application takes when the system lists several: the first supported one
// that has a friendly name, by the USB ids in its device path; and what the camera's module
// kind means for the resolution drop-down.
#include <gtest/gtest.h>

#include "AppTestSupport.h"
#include "PreviewCheck.h"
#include "RegistryBackup.h"

#include <win/ComInit.h>

using namespace apptest;

namespace {

void CloseAndWait(AppProcess& app) {
    ASSERT_TRUE(app.Post(WM_CLOSE));
    ASSERT_TRUE(app.WaitForExit());
}

}  // namespace

// An unsupported camera first, then a supported one without a friendly name, then a VGA module
// with a native 1280x720 format, then another supported camera: the VGA module is taken.
TEST(Discovery, FirstSupportedCameraWithAFriendlyNameIsTaken) {
    MediaFolders media;
    SettingsKey settings;
    win::ComInit com(COINIT_MULTITHREADED);
    Scenario scenario(L"--camera u1 --camera 6,nofriendlyname --camera 1,hd720 --camera 6");
    ASSERT_TRUE(scenario.Ok());
    const std::wstring unnamed = TestbedDevicePath(L"VID_7C33&PID_2C06", 0);
    const std::wstring vga = TestbedDevicePath(L"VID_7A11&PID_0A01", 0);
    const std::wstring last = TestbedDevicePath(L"VID_7C33&PID_2C06", 1);
    for (const std::wstring& path : {unnamed, vga, last}) ForgetFormatRequest(path);

    AppFolder folder;
    ASSERT_TRUE(folder.Ok()) << Narrow(folder.Error());
    auto app = StartApp(folder);
    ASSERT_TRUE(app->MainWindow()) << folder.Log().Text();
    const AppLog log = folder.Log();
    ASSERT_TRUE(WaitForPreviewFrame(*app));

    // Found once at start-up and once for the graph, and nothing else was.
    EXPECT_EQ(2, log.Count("CCorvaselDlg::chkDeviceIdProceed FOUND!!! ==> AlderCam")) << log.Text();
    EXPECT_EQ(2, log.Count("chkDeviceIdProceed FOUND!!!"));
    EXPECT_TRUE(log.Contains("CCorvaselDlg::CheckResolution m_bDeviceHasSSVGA (1280x720)=1"));
    EXPECT_EQ((std::vector<std::wstring>{L"320x240", L"640x480"}), MenuEntries(*app)) << "a VGA module's list";
    EXPECT_EQ(56, app->Info(1027).Height());
    const auto filters = RotGraphFilters(app->Id());
    ASSERT_TRUE(filters);
    EXPECT_EQ((std::vector<std::wstring>{L"Cap", L"Kavrel Down Scaler", L"SmartTee Filter", L"VMR"}),
              OwnFilterNames(*filters));

    const std::optional<testbed::FormatRequest> asked = LastFormatRequest(vga);
    ASSERT_TRUE(asked);
    EXPECT_EQ(640, asked->width);
    EXPECT_EQ(480, asked->height);
    EXPECT_EQ(921600u, asked->sizeImage);
    EXPECT_FALSE(LastFormatRequest(unnamed)) << "the camera without a friendly name was passed over";
    EXPECT_FALSE(LastFormatRequest(last));
    EXPECT_TRUE(RegistryKeyExists(HKEY_CURRENT_USER, SettingsKeyOf(vga))) << "first-use defaults of the camera taken";
    EXPECT_FALSE(RegistryKeyExists(HKEY_CURRENT_USER, SettingsKeyOf(unnamed)));
    CloseAndWait(*app);
}

// A device path naming two supported cameras (an MJPG module's ids with entry 4's added) gives
// the kind of the lower entry; a camera whose GetFormat fails keeps its own format.
TEST(Discovery, TwoIdsInOnePathAndACameraWithoutGetFormat) {
    MediaFolders media;
    SettingsKey settings;
    Scenario scenario(L"--camera 6,pathextra=&vid_7b22&pid_1b13,failgetformat");
    ASSERT_TRUE(scenario.Ok());
    const std::wstring path = TestbedDevicePath(L"VID_7C33&PID_2C06", 0, L"&vid_7b22&pid_1b13");
    ForgetFormatRequest(path);

    AppFolder folder;
    ASSERT_TRUE(folder.Ok()) << Narrow(folder.Error());
    auto app = StartApp(folder);
    ASSERT_TRUE(app->MainWindow()) << folder.Log().Text();
    const AppLog log = folder.Log();

    EXPECT_EQ(2, log.Count("CCorvaselDlg::chkDeviceIdProceed FOUND!!! ==> BrisaCam [1.3M]")) << log.Text();
    EXPECT_FALSE(log.Contains("CorlaCam"));
    EXPECT_EQ((std::vector<std::wstring>{L"320x240", L"640x480", L"1280x800", L"1280x1024"}), MenuEntries(*app));
    EXPECT_EQ(84, app->Info(1027).Height());
    // No format was set (GetFormat failed), and the camera shows its own 640x480 picture.
    EXPECT_FALSE(LastFormatRequest(path));
    EXPECT_FALSE(log.Contains("Cannot set format"));
    const std::optional<ScreenFrame> frame = WaitForPreviewFrame(*app);
    ASSERT_TRUE(frame);
    EXPECT_GE(frame->barColours, 7);
    EXPECT_TRUE(RegistryKeyExists(HKEY_CURRENT_USER, SettingsKeyOf(path)));
    CloseAndWait(*app);
}
