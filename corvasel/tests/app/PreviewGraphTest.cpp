// The preview graph's renderer when VMR-9 is available, on an MJPG module at start-up (no
// decompressor at 640x480), for a camera whose device path is thousands of characters long.
#include <gtest/gtest.h>

#include "AppTestSupport.h"
#include "PreviewCheck.h"
#include "RegistryBackup.h"

#include <win/ComInit.h>

using namespace apptest;

TEST(PreviewGraph, Vmr9FirstMjpgModuleAtStartAndAVeryLongDevicePath) {
    MediaFolders media;
    SettingsKey settings;
    win::ComInit com(COINIT_MULTITHREADED);
    Scenario scenario(L"--vmr9 --camera 6,pathextra=" + std::wstring(4000, L'x'));
    ASSERT_TRUE(scenario.Ok());
    AppFolder folder;
    ASSERT_TRUE(folder.Ok()) << Narrow(folder.Error());
    auto app = StartApp(folder);
    ASSERT_TRUE(app->MainWindow()) << folder.Log().Text();
    const AppLog log = folder.Log();

    EXPECT_TRUE(log.Contains("CCorvaselDlg::chkDeviceIdProceed FOUND!!! ==> CorlaCam [1.3M MJPG]"));
    EXPECT_TRUE(log.Contains("CCorvaselDlg::InitStillGraph Video Capture <---> Down Scaler  OK!!!"));
    EXPECT_FALSE(log.Contains("MJPeg")) << "640x480 comes as YUY2 on an MJPG module";
    EXPECT_FALSE(log.Contains("[WARNNING]")) << "VMR-9 is created first";
    EXPECT_TRUE(log.Contains("CCorvaselDlg::InitStillGraph SmartTee(Preview) <----> VMR: "));
    const std::optional<std::vector<GraphFilter>> filters = RotGraphFilters(app->Id());
    ASSERT_TRUE(filters);
    EXPECT_EQ((std::vector<std::wstring>{L"Cap", L"Kavrel Down Scaler", L"SmartTee Filter", L"VMR"}),
              OwnFilterNames(*filters));
    for (const GraphFilter& f : *filters) {
        if (f.name == L"VMR") {
            EXPECT_EQ(CLSID_VideoMixingRenderer9, f.classId);
        }
    }
    // The key would not fit: the camera gets no settings key, and nothing is stored.
    EXPECT_TRUE(log.Contains("CCorvaselDlg::setSubKeySettingPath[ERROR]"));
    EXPECT_FALSE(RegistryKeyExists(HKEY_CURRENT_USER, SettingsKey::kRoot));

    ASSERT_TRUE(app->Post(WM_CLOSE));
    ASSERT_TRUE(app->WaitForExit());
    EXPECT_TRUE(log.Contains("CCorvaselDlg::DestroyWindow[SaveImageSetting]"));
    EXPECT_FALSE(RegistryKeyExists(HKEY_CURRENT_USER, SettingsKey::kRoot)) << "nothing written at the end either";
}
