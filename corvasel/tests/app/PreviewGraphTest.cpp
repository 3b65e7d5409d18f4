// The preview graph's renderer when VMR-9 is available, on an MJPG module at start-up (no
// decompressor at 640x480), for a camera whose device path is thousands of characters long.
#include <gtest/gtest.h>

#include <cstdio>

#include "AppTestSupport.h"
#include "PreviewCheck.h"
#include "RegistryBackup.h"

#include <win/ComInit.h>

using namespace apptest;

namespace {

enum class Run { Checked, RendererDeadlocked };

// Wine's VMR-9 draws through Mesa's software GL into an X window. Under load its drawing thread
// now and then deadlocks inside libX11 with the dialog's thread (seen in a debugger: an X error in
// XGetGeometry on the drawing thread while the dialog's thread waits in XSync), and the
// application never answers again, at start-up or at its close. The deadlock is Wine's, so such
// a run is made once more; an application that hangs twice fails.
Run StartCheckAndClose(bool lastTry) {
    AppFolder folder;
    EXPECT_TRUE(folder.Ok()) << Narrow(folder.Error());
    if (!folder.Ok()) return Run::Checked;
    auto app = StartApp(folder);
    const AppLog log = folder.Log();
    if (!app->MainWindow() && app->Running() && !lastTry) return Run::RendererDeadlocked;
    EXPECT_TRUE(app->MainWindow()) << log.Text();
    if (!app->MainWindow()) return Run::Checked;

    EXPECT_TRUE(log.Contains("CCorvaselDlg::chkDeviceIdProceed FOUND!!! ==> CorlaCam [1.3M MJPG]"));
    EXPECT_TRUE(log.Contains("CCorvaselDlg::InitStillGraph Video Capture <---> Down Scaler  OK!!!"));
    EXPECT_FALSE(log.Contains("MJPeg")) << "640x480 comes as YUY2 on an MJPG module";
    EXPECT_FALSE(log.Contains("[WARNNING]")) << "VMR-9 is created first";
    EXPECT_TRUE(log.Contains("CCorvaselDlg::InitStillGraph SmartTee(Preview) <----> VMR: "));
    const std::optional<std::vector<GraphFilter>> filters = RotGraphFilters(app->Id());
    EXPECT_TRUE(filters);
    if (filters) {
        EXPECT_EQ((std::vector<std::wstring>{L"Cap", L"Kavrel Down Scaler", L"SmartTee Filter", L"VMR"}),
                  OwnFilterNames(*filters));
        for (const GraphFilter& f : *filters) {
            if (f.name == L"VMR") {
                EXPECT_EQ(CLSID_VideoMixingRenderer9, f.classId);
            }
        }
    }
    // The key would not fit: the camera gets no settings key, and nothing is stored.
    EXPECT_TRUE(log.Contains("CCorvaselDlg::setSubKeySettingPath[ERROR]"));
    EXPECT_FALSE(RegistryKeyExists(HKEY_CURRENT_USER, SettingsKey::kRoot));

    EXPECT_TRUE(app->Post(WM_CLOSE));
    const bool ended = app->WaitForExit();
    if (!ended && !lastTry) return Run::RendererDeadlocked;
    EXPECT_TRUE(ended) << log.Text();
    EXPECT_TRUE(log.Contains("CCorvaselDlg::DestroyWindow[SaveImageSetting]"));
    EXPECT_FALSE(RegistryKeyExists(HKEY_CURRENT_USER, SettingsKey::kRoot)) << "nothing written at the end either";
    return Run::Checked;
}

}  // namespace

TEST(PreviewGraph, Vmr9FirstMjpgModuleAtStartAndAVeryLongDevicePath) {
    MediaFolders media;
    SettingsKey settings;
    win::ComInit com(COINIT_MULTITHREADED);
    Scenario scenario(L"--vmr9 --camera 6,pathextra=" + std::wstring(4000, L'x'));
    ASSERT_TRUE(scenario.Ok());
    if (StartCheckAndClose(false) == Run::RendererDeadlocked) {
        std::printf("Wine's VMR-9 deadlocked the application; run once more\n");
        StartCheckAndClose(true);
    }
}
