// The application's start-up as a user sees it: the window in both layouts, the live picture
// of the test camera in the preview area (and where the video sits at each size in the small
// layout), the buttons' and the strip's looks, the resolution drop-down, the preview graph
// (trace lines, the format asked of the camera, the running object table), and the window
// messages the dialog answers while it runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include <win/ComInit.h>

#include "AppTestSupport.h"
#include "AppTraceLines.h"
#include "MainWindowControls.h"
#include "PreviewCheck.h"

using namespace apptest;

namespace {

const wchar_t kDefaultCamera[] = L"VID_7B22&PID_1B13";

struct Layout {
    SIZE window;
    SIZE preview;
    int menuTop;
};
const Layout kLarge = {{646, 636}, {640, 480}, 515};
const Layout kSmall = {{506, 527}, {500, 375}, 410};

// A control's rectangle in the main window's client coordinates.
RECT ClientRectOf(const AppProcess& app, int id) {
    const WindowInfo main = app.Info(app.MainWindow());
    RECT r = app.Info(id).rect;
    OffsetRect(&r, -main.client.left, -main.client.top);
    return r;
}

void ExpectLayout(const AppProcess& app, const Layout& layout) {
    const WindowInfo main = app.Info(app.MainWindow());
    EXPECT_EQ(0, main.rect.left);
    EXPECT_EQ(0, main.rect.top);
    EXPECT_EQ(layout.window.cx, main.Width());
    EXPECT_EQ(layout.window.cy, main.Height());
    EXPECT_EQ(kCorvaselCaption, main.text);
    const RECT preview = ClientRectOf(app, IDC_PREVIEW);
    EXPECT_EQ(0, preview.left);
    EXPECT_EQ(0, preview.top);
    EXPECT_EQ(layout.preview.cx, app.Info(IDC_PREVIEW).ClientWidth());
    EXPECT_EQ(layout.preview.cy, app.Info(IDC_PREVIEW).ClientHeight());
    EXPECT_EQ(140, ClientRectOf(app, IDC_RESOLUTION_SEL).left);
    EXPECT_EQ(layout.menuTop, ClientRectOf(app, IDC_RESOLUTION_SEL).top);
    EXPECT_FALSE(app.Info(IDC_RESOLUTION_SEL).Visible()) << "the drop-down is hidden until it is opened";
}

// The live picture: the test camera's colour bars and a frame number that goes on.
void ExpectLivePicture(const AppProcess& app) {
    const std::optional<ScreenFrame> first = WaitForPreviewFrame(app);
    ASSERT_TRUE(first) << "the preview shows no frame of the test camera (the placeholder?)";
    EXPECT_GE(first->barColours, 7) << "colour bars of the test camera";
    const std::optional<ScreenFrame> later = WaitForPreviewFrame(app, first->number);
    ASSERT_TRUE(later) << "the picture does not move";
    EXPECT_GT(later->number, first->number);
}

// The about box once it shows.
HWND WaitForAboutBox(const AppProcess& app) {
    HWND about = nullptr;
    WaitUntil([&] {
        for (HWND window : app.TopLevelWindows())
            if (app.Info(window).Visible() && app.Info(window).text == L"About Orvo Glimmora webcam") about = window;
        return about != nullptr;
    });
    return about;
}

// Whether the pixels hold the application icon's main colour in at least a quarter of the
// amount the small icon has of it (as the minimized window's caption shows it).
bool ShowsIcon(const BitmapPixels& shown, const AppFolder& folder) {
    HMODULE module = ::LoadLibraryExW(folder.ExePath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!module) return false;
    const int size = ::GetSystemMetrics(SM_CXSMICON);
    HICON icon = static_cast<HICON>(::LoadImageW(module, MAKEINTRESOURCEW(128), IMAGE_ICON, size, size, 0));
    PixelCanvas canvas(size, size, RGB(1, 2, 3));
    if (icon) ::DrawIconEx(canvas.Dc(), 0, 0, icon, size, size, 0, nullptr, DI_NORMAL);
    if (icon) ::DestroyIcon(icon);
    ::FreeLibrary(module);
    std::map<COLORREF, int> colours;
    for (COLORREF c : canvas.Pixels().pixels)
        if (c != RGB(1, 2, 3)) ++colours[c];
    if (colours.empty()) return false;
    const auto main = std::max_element(colours.begin(), colours.end(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });
    return shown.Count(main->first, 8) * 4 >= main->second;
}

// The buttons' own bitmaps, the grey strip and the white strip with the logo.
void ExpectControlsLook(AppProcess& app, const AppFolder& folder, const Layout& layout) {
    // The pointer away from the buttons, so none shows its hover picture.
    ASSERT_TRUE(app.MoveMouseTo(app.MainWindow(), POINT{layout.preview.cx / 2, layout.preview.cy / 2}));
    const struct {
        int id;
        int bitmap;
    } buttons[] = {{IDC_SNAP, IDB_SNAP}, {IDC_RECORD, IDB_RECORD}, {IDC_DELIMG, IDB_DELETE},
                   {IDC_RESOLUTION, IDB_RES_640X480}, {IDC_PROPERTIES, IDB_PROPERTIES}};
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.id);
        EXPECT_TRUE(WaitUntil([&] { return MatchWithBitmap(app.CaptureClient(b.id), folder.ExePath(), b.bitmap) > 0.95; }))
            << MatchWithBitmap(app.CaptureClient(b.id), folder.ExePath(), b.bitmap);
    }
    const BitmapPixels strip = app.CaptureClient(IDC_THUMBNAIL_LIST);
    ASSERT_GT(strip.width, 0);
    EXPECT_GT(strip.Count(RGB(99, 99, 99)), static_cast<int>(strip.pixels.size()) * 95 / 100) << "grey strip";

    // The logo at the end of the white strip that OnPaint fills.
    const WindowInfo main = app.Info(app.MainWindow());
    const POINT logo = layout.window.cx == 646 ? POINT{555, 485} : POINT{400, 380};
    RECT logoRect = {main.client.left + logo.x, main.client.top + logo.y, 0, 0};
    logoRect.right = logoRect.left + 80;
    logoRect.bottom = logoRect.top + 30;
    EXPECT_GT(MatchWithBitmap(app.Capture(logoRect), folder.ExePath(), 147), 0.95) << "logo";
    const RECT white = {main.client.left + 280, logoRect.top, main.client.left + logo.x - 5, logoRect.bottom};
    const BitmapPixels whiteStrip = app.Capture(white);
    EXPECT_EQ(static_cast<int>(whiteStrip.pixels.size()), whiteStrip.Count(RGB(255, 255, 255))) << "white strip";
}

}  // namespace

// One start on the normal 1280x1024 screen, trace level 3: the large layout with the live
// picture, the graph as traced and as asked of the camera, then the window messages, and Esc.
TEST(Startup, LargeLayoutLivePictureGraphAndWindowMessages) {
    MediaFolders media;
    SettingsKey settings;
    win::ComInit com(COINIT_MULTITHREADED);
    const std::wstring camera = TestbedDevicePath(kDefaultCamera);
    ForgetFormatRequest(camera);
    AppFolder folder;
    ASSERT_TRUE(folder.Ok()) << Narrow(folder.Error());
    auto app = StartApp(folder);
    ASSERT_TRUE(app->MainWindow()) << folder.Log().Text();
    const AppLog log = folder.Log();

    ExpectLayout(*app, kLarge);
    ExpectLivePicture(*app);
    ExpectControlsLook(*app, folder, kLarge);
    EXPECT_EQ((std::vector<std::wstring>{L"320x240", L"640x480", L"1280x800", L"1280x1024"}), MenuEntries(*app));
    EXPECT_EQ(84, app->Info(IDC_RESOLUTION_SEL).Height());

    // The graph: discovery, the connections in order, the renderer after VMR-9's refusal.
    EXPECT_TRUE(log.Contains(kFoundBrisa));
    EXPECT_TRUE(log.Contains("CCorvaselDlg::CheckResolution m_bDeviceHasSSVGA (1280x720)=0"));
    EXPECT_TRUE(log.Contains("CCorvaselDlg::GetDownScaler Resolution: 640 x 480"));
    std::vector<std::string> graphLines = LinesWith(log, "CCorvaselDlg::InitStillGraph");
    graphLines.erase(std::remove_if(graphLines.begin(), graphLines.end(),
                                    [](const std::string& line) {
                                        return line.find("InitStillGraph[IN]") != std::string::npos ||
                                               line.find("InitStillGraph[OUT]") != std::string::npos;
                                    }),
                     graphLines.end());
    const std::vector<std::string> expected = {
        kPreviewConnected,
        "CCorvaselDlg::InitStillGraph Down Scaler  <---> SmartTee : OK!!!",
        "CCorvaselDlg::InitStillGraph[WARNNING] Failed to create VMR9, try CLSID_VideoRendererDefault!",
        kVmrConnected,
    };
    ASSERT_EQ(expected.size(), graphLines.size()) << log.Text();
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_NE(std::string::npos, graphLines[i].find(expected[i]));
    EXPECT_FALSE(log.Contains("MJPeg")) << "no MJPEG decompressor for this module";
    EXPECT_FALSE(log.Contains("try CLSID_VideoMixingRenderer!"));

    const std::optional<testbed::FormatRequest> asked = LastFormatRequest(camera);
    ASSERT_TRUE(asked) << "the format was not set";
    EXPECT_EQ(MEDIASUBTYPE_YUY2, asked->subtype);
    EXPECT_EQ(640, asked->width);
    EXPECT_EQ(480, asked->height);
    EXPECT_EQ(921600u, asked->sizeImage);
    EXPECT_EQ(0, asked->avgTimePerFrame);
    EXPECT_EQ(S_OK, asked->result);

    // At level 2 and above the graph is in the running object table.
    const std::vector<std::wstring> graphs = RotGraphNames(app->Id());
    ASSERT_EQ(1u, graphs.size());
    EXPECT_EQ(0u, graphs[0].find(L"FilterGraph "));
    const std::optional<std::vector<GraphFilter>> filters = RotGraphFilters(app->Id());
    ASSERT_TRUE(filters) << "the graph's filters cannot be read through the running object table";
    EXPECT_EQ((std::vector<std::wstring>{L"Cap", L"Kavrel Down Scaler", L"SmartTee Filter", L"VMR"}),
              OwnFilterNames(*filters));
    // Without VMR-9 the default video renderer, which the test bed serves with the classic one.
    for (const GraphFilter& f : *filters) {
        if (f.name == L"VMR") {
            EXPECT_EQ(CLSID_VideoRenderer, f.classId);
        }
    }

    // Log-off query: settings saved, the dialog stays.
    const std::optional<LRESULT> answer = app->Send(WM_QUERYENDSESSION, 0, 0);
    ASSERT_TRUE(answer);
    EXPECT_EQ(TRUE, *answer);
    EXPECT_TRUE(log.Contains(kEndSessionIn));
    EXPECT_TRUE(log.Contains(kEndSessionSaved));
    EXPECT_TRUE(app->Running());
    EXPECT_TRUE(app->Info(app->MainWindow()).Visible());

    // System command 0x0010 opens the about box; its OK closes it.
    ASSERT_TRUE(app->Post(WM_SYSCOMMAND, 0x0010, 0));
    const HWND about = WaitForAboutBox(*app);
    ASSERT_TRUE(about);
    const HWND ok = ::GetDlgItem(about, IDOK);
    const WindowInfo okInfo = app->Info(ok);
    ASSERT_TRUE(okInfo);
    EXPECT_TRUE(DeliverClickAt(*app, "about box OK click", ok, POINT{okInfo.ClientWidth() / 2, okInfo.ClientHeight() / 2},
                               1, [&] { return !::IsWindow(about); }));

    // A mouse move over the frame closes the open drop-down.
    ASSERT_TRUE(DeliverClick(*app, "resolution button click", IDC_RESOLUTION, kResolutionClick));
    ASSERT_TRUE(WaitUntil([&] { return app->Info(IDC_RESOLUTION_SEL).Visible(); }));
    ASSERT_TRUE(app->MoveMouseTo(app->MainWindow(), POINT{400, -8}));   // the caption
    EXPECT_TRUE(WaitUntil([&] { return !app->Info(IDC_RESOLUTION_SEL).Visible(); }));

    // Minimized, the window shows the application icon.
    ::ShowWindowAsync(app->MainWindow(), SW_MINIMIZE);
    ASSERT_TRUE(WaitUntil([&] { return ::IsIconic(app->MainWindow()) && app->WaitForIdle(); }));
    EXPECT_TRUE(WaitUntil([&] { return ShowsIcon(app->Capture(app->Info(app->MainWindow()).rect), folder); }));
    ::ShowWindowAsync(app->MainWindow(), SW_RESTORE);
    ASSERT_TRUE(WaitUntil([&] { return !::IsIconic(app->MainWindow()); }));

    // A maximize request gives the normal size back.
    ::ShowWindowAsync(app->MainWindow(), SW_MAXIMIZE);
    EXPECT_TRUE(WaitUntil([&] {
        const WindowInfo w = app->Info(app->MainWindow());
        return app->WaitForIdle() && !::IsZoomed(app->MainWindow()) && w.Width() == 646 && w.Height() == 636;
    }));

    // Esc ends the application through the cancel command: no OnClose line, DestroyWindow's
    // lines with the settings saved.
    const int before = log.LineCount();
    ASSERT_TRUE(app->PressKeys({VK_ESCAPE}));
    ASSERT_TRUE(app->WaitForExit());
    EXPECT_FALSE(log.Contains(kCloseIn, before));
    EXPECT_TRUE(log.Contains(kDestroyIn, before));
    EXPECT_TRUE(log.Contains(kDestroySaved, before));
    EXPECT_TRUE(RotGraphNames(app->Id()).empty());
}

// A screen 767 pixels high gives the small layout. The machine suspends while the about box is
// open: the application ends all the same, through DestroyWindow with the settings saved.
TEST(Startup, SmallLayoutBelow768AndSuspendWithTheAboutBoxOpen) {
    MediaFolders media;
    SettingsKey settings;
    AppFolder folder;
    ASSERT_TRUE(folder.Ok()) << Narrow(folder.Error());
    AppStart start;
    start.screen = SIZE{1280, 767};
    auto app = StartApp(folder, start);
    ASSERT_TRUE(app->MainWindow()) << Narrow(app->Error()) << app->WindowReport() << folder.Log().Text();
    const AppLog log = folder.Log();

    ExpectLayout(*app, kSmall);
    ExpectLivePicture(*app);
    ExpectControlsLook(*app, folder, kSmall);

    // Where the video sits in the small preview area at each size (the large layout's places are
    // checked as the resolution tests choose the sizes).
    EXPECT_TRUE(VideoWindowPlacedFor(*app, 0, false));
    const struct {
        int entry, code;
    } choices[] = {{0, 1}, {2, 2}, {3, 3}};
    const HWND menu = app->Control(IDC_RESOLUTION_SEL);
    for (const auto& choice : choices) {
        const int from = log.LineCount();
        ASSERT_TRUE(app->Post(menu, LB_SETCURSEL, choice.entry, 0));
        ASSERT_TRUE(app->Post(WM_COMMAND, MAKEWPARAM(IDC_RESOLUTION_SEL, LBN_SELCHANGE), reinterpret_cast<LPARAM>(menu)));
        ASSERT_TRUE(log.WaitFor(kStillGraphOut, kAppWaitMs, from)) << log.Text();
        EXPECT_TRUE(VideoWindowPlacedFor(*app, choice.code, false));
    }

    ASSERT_TRUE(app->Post(WM_SYSCOMMAND, 0x0010, 0));
    ASSERT_TRUE(WaitForAboutBox(*app));
    app->Send(WM_POWERBROADCAST, PBT_APMSUSPEND, 0);
    ASSERT_TRUE(app->WaitForExit());
    EXPECT_TRUE(log.Contains("CCorvaselDlg::WindowProc[WM_POWERBROADCAST] wParam == PBT_APMSUSPEND  ==> m_nCapState=0"));
    EXPECT_TRUE(log.Contains(kDestroyIn));
    EXPECT_TRUE(log.Contains(kDestroySaved));
    EXPECT_FALSE(log.Contains(kCloseIn));
}

// From 768 pixels on, the large layout. At trace level 1 the graph stays out of the running
// object table.
TEST(Startup, LargeLayoutFrom768AndNoRunningObjectTableAtLevel1) {
    MediaFolders media;
    SettingsKey settings;
    win::ComInit com(COINIT_MULTITHREADED);
    AppFiles files;
    files.logLevel = 1;
    AppFolder folder(files);
    ASSERT_TRUE(folder.Ok()) << Narrow(folder.Error());
    AppStart start;
    start.screen = SIZE{1280, 768};
    auto app = StartApp(folder, start);
    ASSERT_TRUE(app->MainWindow()) << Narrow(app->Error()) << app->WindowReport() << folder.Log().Text();

    ExpectLayout(*app, kLarge);
    ASSERT_TRUE(WaitForPreviewFrame(*app)) << "the graph runs";
    EXPECT_TRUE(RotGraphNames(app->Id()).empty());
    ASSERT_TRUE(app->Post(WM_CLOSE));
    EXPECT_TRUE(app->WaitForExit());
}
