// Which camera the application takes when the system lists several: the first supported one
// that has a friendly name, by the USB ids in its device path; what the camera's module kind
// means for the resolution drop-down; and snapshots of a camera that keeps its own format.
#include <gtest/gtest.h>

#include "AppTestSupport.h"
#include "AppTraceLines.h"
#include "AppUser.h"
#include "MainWindowControls.h"
#include "MediaTestSupport.h"
#include "PreviewCheck.h"
#include "RegistryBackup.h"

#include <win/ComInit.h>

#include <sstream>

using namespace apptest;

namespace {

void CloseAndWait(AppProcess& app) {
    ASSERT_TRUE(app.Post(WM_CLOSE));
    ASSERT_TRUE(app.WaitForExit());
}

// The preview's frame as PreviewCheck reads it (MediaTestSupport has a wait of the same name).
std::optional<ScreenFrame> WaitForScreenFrame(const AppProcess& app) {
    std::optional<ScreenFrame> (*wait)(const AppProcess&, uint32_t, DWORD) = WaitForPreviewFrame;
    return wait(app, 0, kAppWaitMs);
}

// For a failure message: how the process ended, once it has.
std::string HowItEnded(const AppProcess& app) {
    if (!app.WaitForExit(10000)) return "the application still runs";
    std::ostringstream text;
    text << "the application ended with exit code 0x" << std::hex << app.ExitCode();
    return text.str();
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
    ASSERT_TRUE(WaitForScreenFrame(*app));

    // Found once at start-up and once for the graph, and nothing else was.
    EXPECT_EQ(2, log.Count("CCorvaselDlg::chkDeviceIdProceed FOUND!!! ==> AlderCam")) << log.Text();
    EXPECT_EQ(2, log.Count("chkDeviceIdProceed FOUND!!!"));
    EXPECT_TRUE(log.Contains("CCorvaselDlg::CheckResolution m_bDeviceHasSSVGA (1280x720)=1"));
    EXPECT_EQ((std::vector<std::wstring>{L"320x240", L"640x480"}), MenuEntries(*app)) << "a VGA module's list";
    EXPECT_EQ(56, app->Info(IDC_RESOLUTION_SEL).Height());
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
// the kind of the lower entry; a camera whose GetFormat fails keeps its own format, and its
// snapshots are stored and numbered as any other camera's.
TEST(Discovery, TwoIdsInOnePathAndACameraWithoutGetFormat) {
    win::ComInit com;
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

    EXPECT_EQ(2, log.Count(kFoundBrisa)) << log.Text();
    EXPECT_FALSE(log.Contains("CorlaCam"));
    EXPECT_EQ((std::vector<std::wstring>{L"320x240", L"640x480", L"1280x800", L"1280x1024"}), MenuEntries(*app));
    EXPECT_EQ(84, app->Info(IDC_RESOLUTION_SEL).Height());
    // No format was set (GetFormat failed), and the camera shows its own 640x480 picture.
    EXPECT_FALSE(LastFormatRequest(path));
    EXPECT_FALSE(log.Contains("Cannot set format"));
    const std::optional<ScreenFrame> frame = WaitForScreenFrame(*app);
    ASSERT_TRUE(frame);
    EXPECT_GE(frame->barColours, 7);
    EXPECT_TRUE(RegistryKeyExists(HKEY_CURRENT_USER, SettingsKeyOf(path)));

    // Two snapshots: the camera's 640x480 frames as IMG0000.jpg and IMG0001.jpg, and the
    // application lives on. No size was asked of the camera, and its trace line says so.
    AppUser user(*app);
    for (const wchar_t* name : {L"IMG0000.jpg", L"IMG0001.jpg"}) {
        SCOPED_TRACE(Narrow(name));
        const int from = log.LineCount();
        ASSERT_TRUE(user.Snapshot(media.Picture(name))) << user.Failure() << "\n" << HowItEnded(*app);
        EXPECT_TRUE(log.Contains("CSampleGrabberCB::CopyBitmap bih.biWidth=0   bih.biHeight=0", from)) << log.Text();
        const DecodedPicture picture = DecodePicture(media.Picture(name));
        ASSERT_HRESULT_SUCCEEDED(picture.hr);
        EXPECT_EQ(640u, picture.width);
        EXPECT_EQ(480u, picture.height);
        EXPECT_NE(kNoFrame, picture.FrameNumber()) << "the picture is no frame of the test camera";
    }
    EXPECT_EQ((std::vector<std::wstring>{L"IMG0000.jpg", L"IMG0001.jpg"}), MediaFolders::List(media.Pictures()));
    EXPECT_TRUE(app->Running());
    CloseAndWait(*app);
    EXPECT_LT(app->ExitCode(), 0xC0000000u) << "ended by an exception";
}
