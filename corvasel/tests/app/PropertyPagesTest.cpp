// The properties button opens the camera driver's own pages in a frame while the dialog waits
// disabled (its timers still run: the record clock ticks on); what is typed there reaches the
// camera at once and the registry at close. During a recording the window cannot be moved out
// of the work area; while previewing it moves freely.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "AppTestSupport.h"
#include "AppTraceLines.h"
#include "CameraSettingsSupport.h"
#include "MainWindowControls.h"
#include "PropertyFrame.h"
#include "RegistryHardwareState.h"

using namespace apptest;
using testing_support::FindDescendant;
using testing_support::FrameHolding;
using testing_support::PostClick;

namespace {

const int kPageBrightnessEdit = 1001;   // the test bed camera's page

// The process's visible top-level window, other than the dialog, that holds the camera's page.
HWND CameraPageFrame(const AppProcess& app) {
    std::vector<HWND> windows = app.TopLevelWindows();
    windows.erase(std::remove(windows.begin(), windows.end(), app.MainWindow()), windows.end());
    return FrameHolding(windows, kPageBrightnessEdit);
}

bool MoveWindowTo(HWND window, int x, int y) {
    return ::SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE) != FALSE;
}

}  // namespace

TEST(PropertyPages, FrameWhileRecordingAndTheWindowKeptInTheWorkArea) {
    ASSERT_TRUE(testbed::RegistryHardwareState::ResetAll());
    SettingsKey settings;
    MediaFolders media;
    const TestCamera camera;
    AppFolder folder;
    ASSERT_TRUE(folder.Ok()) << Narrow(folder.Error());
    auto app = StartApp(folder);
    ASSERT_TRUE(app->MainWindow()) << folder.Log().Text();
    const AppLog log = folder.Log();
    HWND main = app->MainWindow();

    // A recording started while the resolution drop-down is open: a choice there then only
    // closes it (no rebuild under the recording, the record button stays usable).
    ASSERT_TRUE(DeliverClick(*app, "resolution button click", IDC_RESOLUTION, kResolutionClick));
    ASSERT_TRUE(WaitUntil([&] { return app->Info(IDC_RESOLUTION_SEL).Visible(); }));
    int from = log.LineCount();
    ASSERT_TRUE(DeliverClick(*app, "record click", IDC_RECORD, "CCorvaselDlg::OnBnClickedRecord[IN]"));
    ASSERT_TRUE(log.WaitFor(kRecordStartsBanner, kAppWaitMs, from)) << log.Text();
    ASSERT_TRUE(app->WaitForIdle());
    ASSERT_TRUE(app->Info(IDC_RESOLUTION_SEL).Visible());
    from = log.LineCount();
    ASSERT_TRUE(ClickResolutionEntry(*app, 2));   // 1280x800
    EXPECT_TRUE(WaitUntil([&] { return !app->Info(IDC_RESOLUTION_SEL).Visible(); }));
    EXPECT_TRUE(app->WaitForIdle());
    EXPECT_TRUE(app->WaitForIdle());
    EXPECT_FALSE(log.Contains(kStillGraphIn, from));
    EXPECT_TRUE(app->Info(IDC_RECORD).Enabled());

    // Recording: every edge of the work area (the whole 1280x1024 screen) holds the window.
    ASSERT_TRUE(MoveWindowTo(main, -300, -200));
    EXPECT_EQ(0, app->Info(main).rect.left);
    EXPECT_EQ(0, app->Info(main).rect.top);
    ASSERT_TRUE(MoveWindowTo(main, 1000, 900));
    EXPECT_EQ(1280 - 646, app->Info(main).rect.left);
    EXPECT_EQ(1024 - 636, app->Info(main).rect.top);

    // The property frame: the dialog is disabled, its record clock goes on.
    ASSERT_TRUE(DeliverClick(*app, "properties click", IDC_PROPERTIES, "CCorvaselDlg::OnBnClickedProperties[IN]"));
    HWND frame = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (frame = CameraPageFrame(*app)) != nullptr; })) << "the camera's page";
    from = log.LineCount();
    EXPECT_FALSE(app->Info(main).Enabled());
    EXPECT_TRUE(log.WaitFor("CCorvaselDlg::OnTimer IsDiskFull=0 m_recordLenthInSec=", kAppWaitMs, from))
        << "the record clock ticks while the frame is open";

    HWND edit = FindDescendant(frame, kPageBrightnessEdit);
    ASSERT_TRUE(edit);
    EXPECT_TRUE(app->Send(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"-20")).has_value());
    EXPECT_TRUE(WaitUntil([&] { return camera.Hardware(kBrightness) == -20; })) << "reaches the camera at once";

    HWND cancel = FindDescendant(frame, 0, L"Cancel");
    ASSERT_TRUE(cancel);
    PostClick(cancel);
    EXPECT_TRUE(WaitUntil([&] { return !::IsWindow(frame); })) << "Cancel closes the frame";
    EXPECT_TRUE(WaitUntil([&] { return app->Info(main).Enabled(); })) << "and the dialog is enabled again";

    from = log.LineCount();
    ASSERT_TRUE(DeliverClick(*app, "record click", IDC_RECORD, "CCorvaselDlg::OnBnClickedRecord[IN]"));
    ASSERT_TRUE(log.WaitFor(kRecordOut, kAppWaitMs, from));
    ASSERT_TRUE(app->WaitForIdle());

    // Previewing: the window moves freely.
    ASSERT_TRUE(MoveWindowTo(main, -300, -200));
    EXPECT_EQ(-300, app->Info(main).rect.left);
    EXPECT_EQ(-200, app->Info(main).rect.top);

    EXPECT_TRUE(app->Post(WM_CLOSE));
    EXPECT_TRUE(app->WaitForExit());
    EXPECT_EQ(-20, camera.Setting(L"Brightness").Long()) << "the page's value is saved at close";
    testbed::RegistryHardwareState::ResetAll();
}
