// The enlarged preview against work areas of other sizes (a Wine virtual desktop whose display
// mode the test changes while the application runs): too small a work area refuses the
// enlargement, and the restore centres the normal dialog even where it does not fit.
#include <gtest/gtest.h>

#include "AppTestSupport.h"
#include "AppTraceLines.h"
#include "CameraSettingsSupport.h"
#include "ConsoleRun.h"
#include "MainWindowControls.h"

using namespace apptest;

namespace {

const char kDisplayChangeRebuilt[] = "=InitStillGraph();   nTimeout=1";

class EnlargedPreviewTest : public testing::Test {
protected:
    // Changes the display mode of the application's desktop and waits for the rebuild the
    // application makes after it.
    void ChangeDisplay(int width, int height) {
        const int from = Log().LineCount();
        const ConsoleRunResult run =
            RunConsole(L"\"" + ExeFolder() + L"display_mode_child.exe\" " + std::to_wstring(width) + L" " +
                           std::to_wstring(height),
                       L"", 30000, m_app->Desktop().Name());
        ASSERT_TRUE(run.finished);
        ASSERT_EQ(0u, run.exitCode) << "mode " << width << "x" << height;
        ASSERT_TRUE(Log().WaitFor(kDisplayChangeRebuilt, kAppWaitMs, from)) << Log().Text();
        ASSERT_TRUE(m_app->WaitForIdle());
    }

    AppLog Log() const { return m_folder.Log(); }

    // The application's top-level windows, for a start that shows no dialog.
    WindowInfo Main() const { return m_app->Info(m_app->MainWindow()); }

    void DoubleClickPreview(POINT at) {
        const ULONGLONG mark = Log().Mark();
        ASSERT_TRUE(DeliverClickAt(*m_app, "double click on the preview", m_app->Control(IDC_PREVIEW), at, 2,
                                   [&] { return Log().ContainsSince(kPreviewDoubleClick, mark); }));
    }

    // Waits for the dialog's window rectangle, then for the handler that set it to finish (it
    // hides or shows the controls after the move).
    bool WaitForWindow(POINT position, SIZE size) {
        return WaitUntil([&] {
            const WindowInfo main = Main();
            return main.rect.left == position.x && main.rect.top == position.y && main.Width() == size.cx &&
                   main.Height() == size.cy;
        }) && m_app->WaitForIdle();
    }

    SettingsKey m_settings;
    MediaFolders m_media;
    AppFolder m_folder;
    std::unique_ptr<AppProcess> m_app;
};

}  // namespace

TEST_F(EnlargedPreviewTest, RefusedOnASmallWorkAreaAndRestoredCentredOnAnySize) {
    ASSERT_TRUE(m_folder.Ok()) << Narrow(m_folder.Error());
    AppStart start;
    start.screen = SIZE{1100, 1000};   // the large layout, but narrower than the enlarged dialog
    m_app = StartApp(m_folder, start);
    ASSERT_TRUE(m_app->MainWindow()) << Narrow(m_app->Error()) << m_app->WindowReport() << m_folder.Log().Text();

    int from = Log().LineCount();
    HWND list = m_app->Control(IDC_RESOLUTION_SEL);
    ASSERT_TRUE(m_app->Post(list, LB_SETCURSEL, 2, 0));   // 1280x800
    ASSERT_TRUE(m_app->Post(WM_COMMAND, MAKEWPARAM(IDC_RESOLUTION_SEL, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list)));
    ASSERT_TRUE(Log().WaitFor(kStillGraphOut, kAppWaitMs, from));

    // 1100 x 1000: the enlarged dialog (1134 wide) does not fit; nothing changes.
    from = Log().LineCount();
    DoubleClickPreview(POINT{320, 20});
    ASSERT_TRUE(Log().WaitFor("CCorvaselDlg::GetRectToWorkMonitor m_nWindowLeft = 0, m_nWindowTop = 0, "
                              "m_nWindowWidth = 1100, m_nWindowHeight = 1000",
                              kAppWaitMs, from));
    ASSERT_TRUE(m_app->WaitForIdle());
    EXPECT_TRUE(WaitForWindow(POINT{0, 0}, SIZE{646, 636}));
    EXPECT_TRUE(m_app->Info(IDC_RESOLUTION).Visible());
    EXPECT_EQ(640, m_app->Info(IDC_PREVIEW).Width());

    // 1280 x 1024: it fits, centred.
    ASSERT_NO_FATAL_FAILURE(ChangeDisplay(1280, 1024));
    DoubleClickPreview(POINT{320, 20});
    ASSERT_TRUE(WaitForWindow(POINT{73, 148}, SIZE{1134, 728})) << "enlarged";
    EXPECT_FALSE(m_app->Info(IDC_RESOLUTION).Visible());

    // 640 x 480: the restored dialog is centred all the same, partly off the screen.
    // (The enlarged video fills the preview; Wine's video window takes no double clicks, so the
    // preview's notification stands for one.)
    ASSERT_NO_FATAL_FAILURE(ChangeDisplay(640, 480));
    ASSERT_TRUE(m_app->Post(WM_COMMAND, MAKEWPARAM(IDC_PREVIEW, STN_DBLCLK),
                            reinterpret_cast<LPARAM>(m_app->Control(IDC_PREVIEW))));
    EXPECT_TRUE(WaitForWindow(POINT{(640 - 646) / 2, (480 - 636) / 2}, SIZE{646, 636}))
        << "restored at " << Main().rect.left << "," << Main().rect.top;
    EXPECT_TRUE(m_app->Info(IDC_RESOLUTION).Visible());

    ASSERT_NO_FATAL_FAILURE(ChangeDisplay(1280, 1024));
    EXPECT_TRUE(m_app->Post(WM_CLOSE));
    EXPECT_TRUE(m_app->WaitForExit());
}
