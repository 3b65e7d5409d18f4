// The resolution drop-down and the enlarged preview on the test's own screen (1280x1024, the
// large layout): the entries of each kind of camera module, what a choice changes (the size the
// camera delivers, one graph rebuild, the record and resolution buttons' pictures, where the
// video sits in the preview), the redraw timer, the mouse moves that close the drop-down, and
// the enlarged preview of 1280-wide sizes.
#include <gtest/gtest.h>

#include "AppTestSupport.h"
#include "AppTraceLines.h"
#include "CameraSettingsSupport.h"
#include "MainWindowControls.h"
#include "PreviewCheck.h"

using namespace apptest;

namespace {

const char kRedraw[] = "CCorvaselDlg::OnTimer[IN] ==>RedrawResMenuTimer";

const std::vector<UINT> kRecordPictures = {IDB_RECORD, IDB_RECORD_HOVER, IDB_RECORD_DISABLED, IDB_RECORDING};
const std::vector<UINT> kResolutionPictures = {
    IDB_RES_640X480,  IDB_RES_640X480_HOVER,  IDB_RES_320X240,   IDB_RES_320X240_HOVER,
    IDB_RES_1280X800, IDB_RES_1280X800_HOVER, IDB_RES_1280X1024, IDB_RES_1280X1024_HOVER};

// Normal and hover picture of the resolution button per code shown.
struct CodePictures {
    UINT normal, hover;
};

class ResolutionTest : public testing::Test {
protected:
    void Start() {
        ASSERT_TRUE(m_folder.Ok()) << Narrow(m_folder.Error());
        ASSERT_TRUE(EnableFilterLog(m_folder));
        m_app = StartApp(m_folder);
        ASSERT_TRUE(m_app->MainWindow()) << m_folder.Log().Text();
    }

    AppLog Log() const { return m_folder.Log(); }
    HWND Control(int id) const { return m_app->Control(id); }
    WindowInfo Info(int id) const { return m_app->Info(id); }
    WindowInfo Main() const { return m_app->Info(m_app->MainWindow()); }
    bool MenuShown() const { return Info(IDC_RESOLUTION_SEL).Visible(); }

    // A control's rectangle in the dialog's client coordinates.
    RECT ClientRect(int id) const {
        const WindowInfo main = Main(), info = Info(id);
        return RECT{info.rect.left - main.client.left, info.rect.top - main.client.top,
                    info.rect.right - main.client.left, info.rect.bottom - main.client.top};
    }

    std::vector<std::wstring> Entries() const {
        std::vector<std::wstring> texts;
        HWND list = Control(IDC_RESOLUTION_SEL);
        const std::optional<LRESULT> count = m_app->Send(list, LB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; count && i < *count; ++i) {
            wchar_t text[64] = {};
            if (m_app->Send(list, LB_GETTEXTLEN, i, 0).value_or(64) < 64)
                m_app->Send(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
            texts.push_back(text);
        }
        return texts;
    }

    // Opens the drop-down with a click on the resolution button. Two clicks on one spot within
    // the double-click time make a double click, which an owner-drawn button reports as such,
    // not as a click: each click goes to another spot than the last.
    void OpenMenu() {
        const ULONGLONG mark = Log().Mark();
        m_clickSpot = (m_clickSpot + 1) % 2;
        ASSERT_TRUE(DeliverClickAt(*m_app, "resolution button click", Control(IDC_RESOLUTION),
                                   POINT{25 + 40 * m_clickSpot, 15}, 1,
                                   [&] { return Log().ContainsSince(kResolutionClick, mark); }));
        ASSERT_TRUE(WaitUntil([&] { return MenuShown(); }));
        // The handler has finished (it shows the drop-down before it disables the strip).
        ASSERT_TRUE(m_app->WaitForIdle());
    }

    // Waits until the rebuild after a choice made since line `from` has ended and the dialog has
    // handled whatever was due meanwhile, then gives the number of rebuilds since `from`.
    int RebuildsAfter(int from) {
        EXPECT_TRUE(Log().WaitFor(kStillGraphOut, kAppWaitMs, from));
        // A second rebuild timer, had one been left, was due during the first rebuild: the
        // dialog takes it right after two round trips.
        EXPECT_TRUE(m_app->WaitForIdle());
        EXPECT_TRUE(m_app->WaitForIdle());
        return Log().Count(kStillGraphIn, from);
    }

    // Opens the drop-down, clicks the entry and checks that one rebuild followed.
    void Choose(int index) {
        OpenMenu();
        const int from = Log().LineCount();
        ASSERT_TRUE(ClickResolutionEntry(*m_app, index));
        EXPECT_EQ(1, RebuildsAfter(from)) << "entry " << index;
        EXPECT_FALSE(MenuShown());
        EXPECT_TRUE(Info(IDC_THUMBNAIL_LIST).Enabled());
    }

    // The camera was asked for this size and the down scaler got frames of it since line `from`
    // of the filter's log.
    void ExpectCameraSize(int width, int height, int filterFrom) {
        char size[64];
        snprintf(size, sizeof(size), "CCorvaselDlg::GetDownScaler Resolution: %d x %d", width, height);
        EXPECT_TRUE(Log().Contains(size));
        EXPECT_FALSE(Log().Contains("Cannot set format on camera device"));
        snprintf(size, sizeof(size), "[INPUT] %d x %d", width, height);
        EXPECT_TRUE(FilterLog(m_folder).WaitFor(size, kAppWaitMs, filterFrom)) << size;
    }

    void ExpectRecordButton(bool enabled) {
        EXPECT_EQ(enabled, Info(IDC_RECORD).Enabled());
        const UINT expected = enabled ? IDB_RECORD : IDB_RECORD_DISABLED;
        EXPECT_TRUE(WaitUntil([&] {
            const UINT shown = ShownBitmap(*m_app, Control(IDC_RECORD), kRecordPictures);
            return shown == expected || (enabled && shown == IDB_RECORD_HOVER);
        })) << "record button shows " << ShownBitmap(*m_app, Control(IDC_RECORD), kRecordPictures);
    }

    void ExpectResolutionButton(CodePictures pictures) {
        EXPECT_TRUE(WaitUntil([&] {
            const UINT shown = ShownBitmap(*m_app, Control(IDC_RESOLUTION), kResolutionPictures);
            return shown == pictures.normal || shown == pictures.hover;
        })) << "resolution button shows " << ShownBitmap(*m_app, Control(IDC_RESOLUTION), kResolutionPictures);
    }

    // Double click on the preview area at a point of its client area that the video does not
    // cover.
    void DoubleClickPreview(POINT at) {
        const ULONGLONG mark = Log().Mark();
        ASSERT_TRUE(DeliverClickAt(*m_app, "double click on the preview", Control(IDC_PREVIEW), at, 2,
                                   [&] { return Log().ContainsSince(kPreviewDoubleClick, mark); }));
    }
    // The double click where the video covers the preview, as the preview area reports it: Wine's
    // video window class has no CS_DBLCLKS, so a real double click on the video reaches the
    // preview (its message drain) as two single clicks.
    void DoubleClickOnVideo() {
        ASSERT_TRUE(m_app->Post(WM_COMMAND, MAKEWPARAM(IDC_PREVIEW, STN_DBLCLK), reinterpret_cast<LPARAM>(Control(IDC_PREVIEW))));
    }

    // Waits for the dialog's window rectangle, then for the handler that set it to finish.
    bool WaitForWindow(POINT position, SIZE size) {
        return WaitUntil([&] {
            const WindowInfo main = Main();
            return main.rect.left == position.x && main.rect.top == position.y && main.Width() == size.cx &&
                   main.Height() == size.cy;
        }) && m_app->WaitForIdle();
    }

    // Waits until the drop-down has closed and the handler that closed it has finished.
    bool WaitClosed() {
        return WaitUntil([&] { return !MenuShown(); }) && m_app->WaitForIdle() && Info(IDC_THUMBNAIL_LIST).Enabled();
    }

    void ExpectButtonsVisible(bool visible) {
        for (int id : {IDC_SNAP, IDC_RECORD, IDC_DELIMG, IDC_RESOLUTION, IDC_PROPERTIES, IDC_THUMBNAIL_LIST})
            EXPECT_EQ(visible, Info(id).Visible()) << "control " << id;
    }

    SettingsKey m_settings;
    MediaFolders m_media;
    AppFolder m_folder;
    std::unique_ptr<AppProcess> m_app;
    int m_clickSpot = 0;
};

}  // namespace

TEST_F(ResolutionTest, ChoicesOfAModuleWithLargeSizesAndTheEnlargedPreview) {
    ASSERT_NO_FATAL_FAILURE(Start());
    EXPECT_EQ((std::vector<std::wstring>{L"320x240", L"640x480", L"1280x800", L"1280x1024"}), Entries());
    EXPECT_FALSE(MenuShown());

    // A click opens the drop-down under the button and redraws it seven times, 500 ms apart.
    const int clicked = Log().LineCount();
    ASSERT_NO_FATAL_FAILURE(OpenMenu());
    EXPECT_TRUE(Log().Contains("CCorvaselDlg::OnBnClickedResolution[IN]    m_bVGAModule=0  bHaveQHVGA=0  bHaveQSVGA=0",
                               clicked));
    const RECT menu = ClientRect(IDC_RESOLUTION_SEL);
    EXPECT_EQ(140, menu.left);
    EXPECT_EQ(515, menu.top);
    EXPECT_EQ(90, menu.right - menu.left);
    EXPECT_EQ(84, menu.bottom - menu.top);
    EXPECT_FALSE(Info(IDC_THUMBNAIL_LIST).Enabled());
    ASSERT_TRUE(Log().WaitForCount(kRedraw, 7, kAppWaitMs, clicked));

    // Over another control the drop-down stays; over the dialog itself it closes.
    ASSERT_TRUE(m_app->MoveMouseTo(Control(IDC_SNAP), POINT{20, 15}));
    EXPECT_TRUE(WaitUntil([&] { return ShownBitmap(*m_app, Control(IDC_SNAP), {IDB_SNAP, IDB_SNAP_HOVER}) == IDB_SNAP_HOVER; }))
        << "the pointer reached the snapshot button";
    EXPECT_TRUE(m_app->WaitForIdle());
    EXPECT_TRUE(MenuShown());
    ASSERT_TRUE(m_app->MoveMouseTo(m_app->MainWindow(), POINT{400, 500}));
    EXPECT_TRUE(WaitClosed()) << "over the dialog";

    // Choosing the current size again (a posted choice, so no click restarts the timer) rebuilds
    // once; meanwhile the redraw timer, stopped after its seventh tick, stays silent.
    int from = Log().LineCount();
    ASSERT_TRUE(m_app->Post(Control(IDC_RESOLUTION_SEL), LB_SETCURSEL, 1, 0));
    ASSERT_TRUE(m_app->Post(WM_COMMAND, MAKEWPARAM(IDC_RESOLUTION_SEL, LBN_SELCHANGE),
                            reinterpret_cast<LPARAM>(Control(IDC_RESOLUTION_SEL))));
    EXPECT_EQ(1, RebuildsAfter(from));
    EXPECT_EQ(7, Log().Count(kRedraw, clicked));

    ASSERT_NO_FATAL_FAILURE(OpenMenu());
    ASSERT_TRUE(m_app->MoveMouseTo(m_app->MainWindow(), POINT{300, -8}));
    EXPECT_TRUE(WaitClosed()) << "over the caption";
    // Back over the dialog, as a hand moving from the caption to the buttons passes it.
    ASSERT_TRUE(m_app->MoveMouseTo(m_app->MainWindow(), POINT{400, 500}));

    // 1280x800: the camera delivers it, recording is off, and a double click enlarges.
    int filterFrom = FilterLog(m_folder).LineCount();
    ASSERT_NO_FATAL_FAILURE(Choose(2));
    ExpectCameraSize(1280, 800, filterFrom);
    ExpectRecordButton(false);
    ExpectResolutionButton({IDB_RES_1280X800, IDB_RES_1280X800_HOVER});
    EXPECT_TRUE(VideoWindowPlacedFor(*m_app, 2, true));

    const int caption = ::GetSystemMetrics(SM_CYCAPTION);
    DoubleClickPreview(POINT{320, 20});   // above the letterboxed video
    ASSERT_TRUE(WaitForWindow(POINT{73, 148}, SIZE{1134, 728})) << "enlarged";
    ExpectButtonsVisible(false);
    const WindowInfo preview = Info(IDC_PREVIEW);
    EXPECT_EQ(1128, preview.Width());
    EXPECT_EQ(725 - caption, preview.Height());
    HWND video = ::GetWindow(Control(IDC_PREVIEW), GW_CHILD);
    ASSERT_TRUE(video) << "the video window";
    const WindowInfo videoInfo = m_app->Info(video);
    EXPECT_LE(videoInfo.rect.left, preview.client.left);
    EXPECT_LE(videoInfo.rect.top, preview.client.top);
    EXPECT_GE(videoInfo.rect.right, preview.client.right);
    EXPECT_GE(videoInfo.rect.bottom, preview.client.bottom);

    // Enlarged, the resolution and properties buttons do nothing (their clicks sent as the
    // hidden buttons would send them).
    from = Log().LineCount();
    const size_t windows = m_app->TopLevelWindows().size();
    EXPECT_TRUE(m_app->Send(WM_COMMAND, MAKEWPARAM(IDC_RESOLUTION, BN_CLICKED),
                            reinterpret_cast<LPARAM>(Control(IDC_RESOLUTION)), 10000));
    EXPECT_TRUE(m_app->Send(WM_COMMAND, MAKEWPARAM(IDC_PROPERTIES, BN_CLICKED),
                            reinterpret_cast<LPARAM>(Control(IDC_PROPERTIES)), 10000));
    EXPECT_FALSE(Log().Contains(kResolutionClick, from));
    EXPECT_FALSE(MenuShown());
    EXPECT_EQ(windows, m_app->TopLevelWindows().size()) << "no property frame";
    EXPECT_TRUE(Main().Enabled());

    // The next double click restores the normal dialog, centred in the work area.
    DoubleClickOnVideo();
    ASSERT_TRUE(WaitForWindow(POINT{317, 194}, SIZE{646, 636})) << "restored";
    ExpectButtonsVisible(true);
    EXPECT_EQ(640, Info(IDC_PREVIEW).Width());
    EXPECT_EQ(480, Info(IDC_PREVIEW).Height());
    EXPECT_TRUE(VideoWindowPlacedFor(*m_app, 2, true)) << "placed again after the restore";

    // 1280x1024 keeps recording off and has its own enlarged size.
    filterFrom = FilterLog(m_folder).LineCount();
    ASSERT_NO_FATAL_FAILURE(Choose(3));
    ExpectCameraSize(1280, 1024, filterFrom);
    ExpectRecordButton(false);
    ExpectResolutionButton({IDB_RES_1280X1024, IDB_RES_1280X1024_HOVER});
    EXPECT_TRUE(VideoWindowPlacedFor(*m_app, 3, true));
    DoubleClickOnVideo();   // the 1280x1024 video overhangs the whole preview
    ASSERT_TRUE(WaitForWindow(POINT{196, 148}, SIZE{888, 728})) << "enlarged";
    DoubleClickOnVideo();
    ASSERT_TRUE(WaitForWindow(POINT{317, 194}, SIZE{646, 636})) << "restored";
    EXPECT_TRUE(VideoWindowPlacedFor(*m_app, 3, true)) << "placed again after the restore";

    // 640x480 turns recording on again; a double click there only closes the drop-down.
    filterFrom = FilterLog(m_folder).LineCount();
    ASSERT_NO_FATAL_FAILURE(Choose(1));
    ExpectCameraSize(640, 480, filterFrom);
    ExpectRecordButton(true);
    ExpectResolutionButton({IDB_RES_640X480, IDB_RES_640X480_HOVER});
    EXPECT_TRUE(VideoWindowPlacedFor(*m_app, 0, true));
    ASSERT_NO_FATAL_FAILURE(OpenMenu());
    from = Log().LineCount();
    DoubleClickOnVideo();   // the 640x480 video covers the whole preview
    EXPECT_TRUE(WaitClosed());
    EXPECT_TRUE(WaitForWindow(POINT{317, 194}, SIZE{646, 636}));
    EXPECT_FALSE(Log().Contains("GetRectToWorkMonitor", from));

    // Two choices within 100 ms rebuild once, at the second choice's size.
    from = Log().LineCount();
    filterFrom = FilterLog(m_folder).LineCount();
    HWND list = Control(IDC_RESOLUTION_SEL);
    for (int index : {0, 2}) {
        ASSERT_TRUE(m_app->Post(list, LB_SETCURSEL, index, 0));
        ASSERT_TRUE(m_app->Post(WM_COMMAND, MAKEWPARAM(IDC_RESOLUTION_SEL, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list)));
    }
    EXPECT_EQ(1, RebuildsAfter(from));
    ExpectCameraSize(1280, 800, filterFrom);
    EXPECT_FALSE(FilterLog(m_folder).Contains("[INPUT] 320 x 240", filterFrom));
    ExpectRecordButton(false);

    // 320x240: recording on again; a double click only closes the drop-down here too.
    filterFrom = FilterLog(m_folder).LineCount();
    ASSERT_NO_FATAL_FAILURE(Choose(0));
    ExpectCameraSize(320, 240, filterFrom);
    ExpectRecordButton(true);
    ExpectResolutionButton({IDB_RES_320X240, IDB_RES_320X240_HOVER});
    EXPECT_TRUE(VideoWindowPlacedFor(*m_app, 1, true));
    ASSERT_NO_FATAL_FAILURE(OpenMenu());
    from = Log().LineCount();
    DoubleClickOnVideo();   // (the real double click beside the video is checked at 1280x800)
    EXPECT_TRUE(WaitClosed());
    EXPECT_TRUE(WaitForWindow(POINT{317, 194}, SIZE{646, 636}));
    EXPECT_FALSE(Log().Contains("GetRectToWorkMonitor", from));

    EXPECT_TRUE(m_app->Post(WM_CLOSE));
    EXPECT_TRUE(m_app->WaitForExit());
}

// A VGA module offers two sizes; the first entry is 320x240.
TEST_F(ResolutionTest, VgaModuleOffersTwoSizes) {
    Scenario scenario(L"--camera 1");
    ASSERT_TRUE(scenario.Ok());
    ASSERT_NO_FATAL_FAILURE(Start());
    EXPECT_EQ((std::vector<std::wstring>{L"320x240", L"640x480"}), Entries());
    ASSERT_NO_FATAL_FAILURE(OpenMenu());
    EXPECT_TRUE(Log().Contains("m_bVGAModule=1"));
    EXPECT_EQ(56, Info(IDC_RESOLUTION_SEL).Height());
    const int filterFrom = FilterLog(m_folder).LineCount();
    const int from = Log().LineCount();
    ASSERT_TRUE(ClickResolutionEntry(*m_app, 0));
    EXPECT_EQ(1, RebuildsAfter(from));
    ExpectCameraSize(320, 240, filterFrom);
    ExpectRecordButton(true);
    ExpectResolutionButton({IDB_RES_320X240, IDB_RES_320X240_HOVER});
    EXPECT_TRUE(m_app->Post(WM_CLOSE));
    EXPECT_TRUE(m_app->WaitForExit());
}

// The MJPG module's 1280x800 comes as MJPG frames through the MJPEG decompressor, which hands
// the down scaler RGB frames of that size.
TEST_F(ResolutionTest, MjpgModuleDecodesLargeSizes) {
    Scenario scenario(L"--camera 6");
    ASSERT_TRUE(scenario.Ok());
    ASSERT_NO_FATAL_FAILURE(Start());
    EXPECT_EQ(4u, Entries().size());
    const int filterFrom = FilterLog(m_folder).LineCount();
    const int from = Log().LineCount();
    ASSERT_NO_FATAL_FAILURE(Choose(2));
    EXPECT_TRUE(Log().Contains("CCorvaselDlg::InitStillGraph Video Capture <---> MJPeg OK!!!", from));
    EXPECT_TRUE(Log().Contains("CCorvaselDlg::InitStillGraph MJPeg Decompressor  <---> Down Scaler: OK!!!", from));
    ExpectCameraSize(1280, 800, filterFrom);
    EXPECT_FALSE(FilterLog(m_folder).Contains("[INPUT] biBitCount=16", filterFrom)) << "not YUY2";
    EXPECT_TRUE(m_app->Post(WM_CLOSE));
    EXPECT_TRUE(m_app->WaitForExit());
}
