// The application-test driver against appdummy.exe: folders, start and main window, mouse and
// keys, message boxes, window messages, pixels, the trace log, simultaneous starts with the
// single-instance check, killing what a failed test leaves, and a virtual desktop of a given size.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <string>

#include "AppDummyIds.h"
#include "AppFolder.h"
#include "AppProcess.h"
#include "FileUtil.h"
#include "VirtualDesktop.h"

using namespace testing_support;

namespace {

const wchar_t kCaption[] = L"" DUMMY_CAPTION;
const int kLaterInstanceExit = 3;

AppFiles DummyFiles() {
    AppFiles files;
    files.exe = L"appdummy.exe";
    files.companions = {};
    return files;
}

SIZE RealScreen() {
    DEVMODEW mode = {};
    mode.dmSize = sizeof(mode);
    ::EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, &mode);
    return SIZE{static_cast<LONG>(mode.dmPelsWidth), static_cast<LONG>(mode.dmPelsHeight)};
}

std::string ScreenLine(SIZE size) {
    return "start screen " + std::to_string(size.cx) + " x " + std::to_string(size.cy);
}

// A started dummy with its main window.
class DummyTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.Ok()) << Narrow(folder.Error());
    }
    void Start(const AppStart& start = AppStart()) {
        app = std::make_unique<AppProcess>(folder, start);
        ASSERT_TRUE(app->Started()) << Narrow(app->Error());
        ASSERT_NE(nullptr, app->WaitForMainWindow(kCaption)) << folder.Log().Text();
    }

    AppFolder folder{DummyFiles()};
    std::unique_ptr<AppProcess> app;
};

TEST(AppFolderTest, HoldsTheProgramItsCompanionsAndTheIniAndGoesWithThem) {
    std::wstring path;
    {
        AppFiles files = DummyFiles();
        files.companions = {L"testsupport_driver_tests.exe"};
        AppFolder folder(files);
        ASSERT_TRUE(folder.Ok()) << Narrow(folder.Error());
        path = folder.Path();
        EXPECT_EQ(ReadFileBytes(ExeFolder() + L"appdummy.exe"), ReadFileBytes(folder.ExePath()));
        EXPECT_TRUE(FileExists(folder.File(L"testsupport_driver_tests.exe")));
        EXPECT_EQ("[DEBUG]\r\nLOG_LEVEL=3\r\n", ReadFileBytes(folder.IniPath()));
        EXPECT_EQ(folder.File(L"corvasel.log"), folder.Log().Path());

        EXPECT_TRUE(folder.SetLogLevel(1));
        EXPECT_EQ(1u, ::GetPrivateProfileIntW(L"DEBUG", L"LOG_LEVEL", 9, folder.IniPath().c_str()));
        // A Unicode text file reads back through the profile functions, as Lang.ini is read.
        EXPECT_TRUE(folder.WriteText(L"Lang.ini", L"[Texts]\r\nSnap=Schnappschuss \u00fcbel\r\n"));
        wchar_t text[64] = {};
        ::GetPrivateProfileStringW(L"Texts", L"Snap", L"", text, 64, folder.File(L"Lang.ini").c_str());
        EXPECT_STREQ(L"Schnappschuss \u00fcbel", text);
        EXPECT_TRUE(folder.CopyIn(folder.IniPath(), L"copy.ini"));
        EXPECT_TRUE(FileExists(folder.File(L"copy.ini")));
        EXPECT_TRUE(folder.Remove(L"copy.ini"));
        EXPECT_FALSE(FileExists(folder.File(L"copy.ini")));
        EXPECT_TRUE(folder.Remove(L"never-there.txt"));
        ASSERT_TRUE(folder.WriteFile(L"extra.bin", std::string(1000, 'x')));
    }
    EXPECT_FALSE(FileExists(path));
}

TEST(AppFolderTest, ReportsWhatCouldNotBeCopiedAndWritesNoIniWhenAsked) {
    AppFiles files = DummyFiles();
    files.companions = {L"no-such-companion.dll"};
    files.logLevel = AppFiles::kNoIni;
    AppFolder folder(files);
    EXPECT_FALSE(folder.Ok());
    EXPECT_NE(std::wstring::npos, folder.Error().find(L"no-such-companion.dll"));
    EXPECT_TRUE(FileExists(folder.ExePath()));
    EXPECT_FALSE(FileExists(folder.IniPath()));
}

TEST_F(DummyTest, MainWindowControlsPixelsLogAndClose) {
    ASSERT_NO_FATAL_FAILURE(Start());
    const WindowInfo main = app->Info(app->MainWindow());
    EXPECT_EQ(L"#32770", main.className);
    EXPECT_EQ(40, main.rect.left);
    EXPECT_EQ(30, main.rect.top);
    EXPECT_TRUE(main.Visible());
    EXPECT_LT(main.rect.left, main.client.left);
    EXPECT_LT(main.rect.top, main.client.top);
    EXPECT_LE(main.client.right, main.rect.right);

    const WindowInfo snap = app->Info(IDC_DUMMY_SNAP);
    EXPECT_EQ(IDC_DUMMY_SNAP, snap.id);
    EXPECT_TRUE(snap.Visible());
    EXPECT_TRUE(snap.Enabled());
    EXPECT_EQ(BS_OWNERDRAW, snap.style & BS_TYPEMASK);
    EXPECT_EQ(L"Snap", snap.text);
    EXPECT_FALSE(app->Info(IDC_DUMMY_PROPERTIES).Enabled());
    EXPECT_FALSE(app->Info(IDC_DUMMY_RESOLUTION_SEL).Visible());
    EXPECT_EQ(L"SysListView32", app->Info(IDC_DUMMY_THUMBNAILS).className);
    EXPECT_FALSE(app->Info(4711));

    // The owner-drawn static's colour on the screen, and not on the owner-drawn button.
    const WindowInfo preview = app->Info(IDC_DUMMY_PREVIEW);
    const int area = preview.ClientWidth() * preview.ClientHeight();
    ASSERT_GT(area, 0);
    BitmapPixels pixels;
    EXPECT_TRUE(WaitUntil([&] {
        pixels = app->CaptureClient(IDC_DUMMY_PREVIEW);
        return pixels.Count(DUMMY_PREVIEW_COLOUR) == area;
    })) << pixels.Count(DUMMY_PREVIEW_COLOUR) << " of " << area;
    EXPECT_EQ(0, app->CaptureClient(IDC_DUMMY_SNAP).Count(DUMMY_PREVIEW_COLOUR));

    AppLog log = app->Log();
    EXPECT_TRUE(log.WaitFor("ready"));
    EXPECT_TRUE(log.Contains(ScreenLine(RealScreen())));
    EXPECT_EQ(1, log.Count("start screen"));
    EXPECT_TRUE(app->WaitForIdle());

    // WM_CLOSE ends the dialog through its cancel command.
    EXPECT_TRUE(app->Post(WM_CLOSE));
    ASSERT_TRUE(app->WaitForExit());
    EXPECT_EQ(static_cast<DWORD>(IDCANCEL), app->ExitCode());
    const std::vector<std::string> lines = log.Lines();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_NE(std::string::npos, lines[lines.size() - 3].find("WM_CLOSE"));
    EXPECT_NE(std::string::npos, lines[lines.size() - 2].find("IDCANCEL"));
    EXPECT_NE(std::string::npos, lines.back().find("end 2"));
}

TEST_F(DummyTest, MouseOpensMessageBoxesWhoseButtonsArePressed) {
    ASSERT_TRUE(folder.WriteText(L"Lang.ini", L"[Texts]\r\nSnap=Das Bild fehlt\r\n"));
    ASSERT_NO_FATAL_FAILURE(Start());
    AppLog log = app->Log();

    // Owner-drawn button: an error box owned by the dialog, closed with OK by its id.
    ASSERT_TRUE(app->Click(IDC_DUMMY_SNAP));
    MessageBoxInfo box = app->WaitForMessageBox();
    ASSERT_TRUE(box) << log.Text();
    EXPECT_EQ(L"Error!", box.caption);
    EXPECT_EQ(L"Das Bild fehlt", box.text);
    EXPECT_EQ(app->MainWindow(), box.owner);
    ASSERT_EQ(1u, box.buttons.size());
    EXPECT_EQ(IDOK, box.buttons[0].id);
    EXPECT_EQ(L"OK", box.buttons[0].text);
    // The box is modal: the dialog underneath cannot be clicked meanwhile.
    EXPECT_FALSE(app->Info(app->MainWindow()).Enabled());
    EXPECT_TRUE(app->PressButton(box, IDOK));
    EXPECT_TRUE(log.WaitFor("snap box answered 1"));

    // Push button: an ownerless OK/Cancel question, answered by the button's text.
    ASSERT_TRUE(app->Click(IDC_DUMMY_DELETE));
    box = app->WaitForMessageBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(L"Delete", box.caption);
    EXPECT_EQ(L"Delete the selected pictures?", box.text);
    EXPECT_EQ(nullptr, box.owner);
    EXPECT_TRUE(box.Button(IDOK));
    EXPECT_TRUE(box.Button(L"&Cancel"));
    EXPECT_FALSE(box.Button(IDYES));
    EXPECT_TRUE(app->PressButton(box, L"Cancel"));
    EXPECT_TRUE(log.WaitFor("delete box answered 2"));
    EXPECT_TRUE(app->MessageBoxes().empty());

    // BM_CLICK reaches the button without the pointer; a disabled button takes a real click
    // without an effect.
    ASSERT_TRUE(app->BmClick(IDC_DUMMY_DELETE));
    box = app->WaitForMessageBox();
    ASSERT_TRUE(box);
    EXPECT_TRUE(app->PressButton(box, IDOK));
    EXPECT_TRUE(log.WaitFor("delete box answered 1"));
    EXPECT_TRUE(app->Click(IDC_DUMMY_PROPERTIES));
    EXPECT_TRUE(app->WaitForIdle());
    EXPECT_TRUE(app->MessageBoxes().empty());
}

TEST_F(DummyTest, ListDoubleAndRightClicksAndPointerMoves) {
    ASSERT_NO_FATAL_FAILURE(Start());
    AppLog log = app->Log();
    HWND list = app->Control(IDC_DUMMY_THUMBNAILS);
    // The first item sits at the list's top-left.
    ASSERT_TRUE(app->ClickAt(list, POINT{12, 6}, MouseButton::Left, 2));
    EXPECT_TRUE(log.WaitFor("NM_DBLCLK 0"));
    ASSERT_TRUE(app->ClickAt(list, POINT{12, 6}, MouseButton::Right));
    EXPECT_TRUE(log.WaitFor("NM_RCLICK 0"));
    // Double- and right-click at a control's centre (no item there).
    ASSERT_TRUE(app->DoubleClick(IDC_DUMMY_THUMBNAILS));
    EXPECT_TRUE(log.WaitFor("NM_DBLCLK -1"));
    ASSERT_TRUE(app->RightClick(IDC_DUMMY_THUMBNAILS));
    EXPECT_TRUE(log.WaitFor("NM_RCLICK -1"));

    // The pointer is read back before the Shift+click below: after a click the X server's late
    // events about the pointer's earlier warp can put Wine's cursor back where the click was.
    ASSERT_TRUE(app->WaitForIdle());
    ASSERT_TRUE(app->MoveMouseTo(app->MainWindow(), POINT{3, 4}));
    EXPECT_TRUE(log.WaitFor("mouse move 3 4"));
    const WindowInfo main = app->Info(app->MainWindow());
    EXPECT_EQ(main.client.left + 3, app->Desktop().CursorPos().x);
    EXPECT_EQ(main.client.top + 4, app->Desktop().CursorPos().y);

    // A click on the first item, then a Shift+click on the third: the Shift comes with its click
    // and the selection grows to all three.
    const auto selected = [&] { return app->Send(list, LVM_GETSELECTEDCOUNT, 0, 0).value_or(-1); };
    ASSERT_TRUE(app->ClickAt(list, POINT{12, 6}));
    ASSERT_TRUE(WaitUntil([&] { return selected() == 1; }));
    ASSERT_TRUE(app->ClickAt(list, POINT{12, 35}, MouseButton::Left, 1, {VK_SHIFT}));
    EXPECT_TRUE(WaitUntil([&] { return selected() == 3; })) << selected() << " selected";
}

TEST_F(DummyTest, KeysReachTheDialogInFront) {
    ASSERT_NO_FATAL_FAILURE(Start());
    AppLog log = app->Log();
    ASSERT_TRUE(app->PressKeys({VK_CONTROL, 'A'}));
    EXPECT_TRUE(log.WaitFor("select all 3"));
    int mark = log.LineCount();
    ASSERT_TRUE(app->PressKeys({VK_DELETE}));
    EXPECT_TRUE(log.WaitFor("key down 46", kAppWaitMs, mark));
    // A plain A after the Ctrl chord: Ctrl was released.
    mark = log.LineCount();
    ASSERT_TRUE(app->PressKeys({'A'}));
    ASSERT_TRUE(log.WaitFor("key down 65", kAppWaitMs, mark));
    EXPECT_FALSE(log.Contains("select all", mark));
    ASSERT_TRUE(app->PressKeys({VK_RETURN}));
    EXPECT_TRUE(log.WaitFor("IDOK"));
    EXPECT_TRUE(app->Running());
    ASSERT_TRUE(app->PressKeys({VK_ESCAPE}));
    ASSERT_TRUE(app->WaitForExit());
    EXPECT_EQ(static_cast<DWORD>(IDCANCEL), app->ExitCode());
    EXPECT_TRUE(log.Contains("end 2"));
}

// Input is sent again only when it never arrived: not when its sign is late because the window
// was busy (the window's idle comes first), and never more than kMaxRepeats times.
TEST_F(DummyTest, InputIsSentAgainOnlyWhenItNeverArrived) {
    ASSERT_NO_FATAL_FAILURE(Start());
    AppLog log = app->Log();
    const struct {
        const char* name;
        DWORD busyMs;            // the window works this long when the input comes
        int control;             // clicked
        bool clickable;          // false: the input cannot be given at all
        const char* sign;        // of arrival, in the log
        bool delivered;
        int repeats;
        int clicksLogged;        // "preview clicked" lines afterwards
    } cases[] = {
        {"arrives at once", 0, IDC_DUMMY_PREVIEW, true, "preview clicked", true, 0, 1},
        {"late behind a busy window", 3000, IDC_DUMMY_PREVIEW, true, "preview clicked", true, 0, 1},
        {"a disabled button's click never arrives", 0, IDC_DUMMY_PROPERTIES, true, "never written", false,
         AppProcess::kMaxRepeats, 0},
        {"cannot be given", 0, IDC_DUMMY_PREVIEW, false, "preview clicked", false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int repeatsBefore = app->Repeats();
        const int from = log.LineCount();
        if (c.busyMs) {
            ASSERT_TRUE(app->Post(WM_DUMMY_BUSY, c.busyMs, 0));
        }
        std::string failure;
        const bool delivered = app->DeliverInput(
            c.name, [&] { return c.clickable && app->Click(c.control); }, [&] { return log.Contains(c.sign, from); },
            &failure, 500);
        EXPECT_EQ(c.delivered, delivered) << failure;
        EXPECT_EQ(c.delivered, failure.empty()) << failure;
        EXPECT_EQ(c.repeats, app->Repeats() - repeatsBefore) << app->InputReport();
        ASSERT_TRUE(app->WaitForIdle());
        EXPECT_EQ(c.clicksLogged, log.Count("preview clicked", from));
    }
    EXPECT_EQ(4, app->Deliveries());
    EXPECT_NE(std::string::npos, app->InputReport().find("never arrives")) << app->InputReport();
}

TEST_F(DummyTest, WindowMessagesAndTheirAnswers) {
    ASSERT_NO_FATAL_FAILURE(Start());
    AppLog log = app->Log();
    EXPECT_EQ(42, app->Send(WM_DUMMY_DOUBLE, 21).value_or(-1));
    EXPECT_EQ(TRUE, app->Send(WM_QUERYENDSESSION, 0, 0).value_or(-1));
    EXPECT_TRUE(app->Post(WM_DISPLAYCHANGE, 32, MAKELPARAM(800, 600)));
    EXPECT_TRUE(log.WaitFor("WM_DISPLAYCHANGE 800 x 600"));
    EXPECT_TRUE(app->Post(WM_SYSCOMMAND, 0x10, 0));
    EXPECT_TRUE(log.WaitFor("WM_SYSCOMMAND 0x10"));
    // A busy window answers once its work is done.
    ASSERT_EQ(TRUE, app->Send(WM_DUMMY_BUSY, 300, 0).value_or(-1));
    EXPECT_TRUE(log.Contains("busy done"));
    EXPECT_TRUE(app->Running());

    EXPECT_TRUE(app->Post(WM_POWERBROADCAST, PBT_APMSUSPEND, 0));
    ASSERT_TRUE(app->WaitForExit());
    EXPECT_EQ(0u, app->ExitCode());
    EXPECT_TRUE(log.Contains("end 0"));
    // A window that is gone answers nothing.
    EXPECT_FALSE(app->Send(WM_DUMMY_DOUBLE, 1, 0, 1000).has_value());
    EXPECT_FALSE(app->Post(WM_CLOSE));
}

TEST_F(DummyTest, StartUpErrorBoxBeforeAnyWindowIsShown) {
    ASSERT_TRUE(folder.WriteFile(L"corvasel.ini", "[DEBUG]\r\nLOG_LEVEL=3\r\n[DUMMY]\r\nStartError=1\r\n"));
    app = std::make_unique<AppProcess>(folder);
    ASSERT_TRUE(app->Started());
    MessageBoxInfo box = app->WaitForMessageBox();
    ASSERT_TRUE(box) << folder.Log().Text();
    EXPECT_EQ(L"Error!", box.caption);
    EXPECT_EQ(L"No video capture device was detected on your system.", box.text);
    EXPECT_EQ(nullptr, box.owner);
    EXPECT_EQ(nullptr, app->MainWindow());
    EXPECT_TRUE(app->PressButton(box, IDOK));
    ASSERT_TRUE(app->WaitForExit());
    EXPECT_EQ(0u, app->ExitCode());
    EXPECT_TRUE(folder.Log().Contains("start error box answered 1"));
    EXPECT_FALSE(folder.Log().Contains("ready"));
}

TEST_F(DummyTest, LogLevelBelowThreeWritesNoLog) {
    ASSERT_TRUE(folder.SetLogLevel(2));
    ASSERT_NO_FATAL_FAILURE(Start());
    EXPECT_TRUE(app->Post(WM_CLOSE));
    ASSERT_TRUE(app->WaitForExit());
    EXPECT_FALSE(app->Log().Exists());
    EXPECT_EQ(0, app->Log().LineCount());
}

TEST_F(DummyTest, TwentyStartsAtOnceLeaveOneWindow) {
    auto apps = AppProcess::StartTogether(folder, 20);
    ASSERT_EQ(20u, apps.size());
    for (auto& p : apps) ASSERT_TRUE(p->Started()) << Narrow(p->Error());
    auto ended = [&] {
        int n = 0;
        for (auto& p : apps) n += p->Running() ? 0 : 1;
        return n;
    };
    EXPECT_TRUE(WaitUntil([&] { return ended() >= 19; })) << ended();
    int later = 0;
    AppProcess* first = nullptr;
    for (auto& p : apps) {
        if (p->Running())
            first = p.get();
        else if (p->ExitCode() == kLaterInstanceExit)
            ++later;
    }
    EXPECT_EQ(19, later);
    ASSERT_NE(nullptr, first);
    EXPECT_TRUE(first->Running());
    EXPECT_NE(nullptr, first->WaitForMainWindow(kCaption));
    int windows = 0;
    for (auto& p : apps)
        for (HWND w : p->TopLevelWindows())
            if (WindowText(w) == kCaption) ++windows;
    EXPECT_EQ(1, windows);
    EXPECT_EQ(1, folder.Log().Count("start screen"));
}

// What a test that fails half-way leaves: the driver object goes out of scope with the process
// running, here hung in a window message.
DWORD StartHangAndGiveUp(const AppFolder& folder, win::UniqueHandle* process) {
    AppProcess app(folder);
    if (!app.WaitForMainWindow(kCaption)) return 0;
    process->Reset(::OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, app.Id()));
    app.Post(WM_DUMMY_HANG);
    if (!app.Log().WaitFor("hang")) return 0;
    // A hung window answers no message, but its texts are still read (kept by the system).
    EXPECT_FALSE(app.WaitForIdle(500));
    EXPECT_FALSE(app.Send(WM_DUMMY_DOUBLE, 1, 0, 500).has_value());
    EXPECT_EQ(L"Snap", app.Info(IDC_DUMMY_SNAP).text);
    EXPECT_TRUE(app.Running());
    return app.Id();
}

TEST_F(DummyTest, HungProcessIsKilledWhenTheTestEndsEarly) {
    win::UniqueHandle process;
    ASSERT_NE(0u, StartHangAndGiveUp(folder, &process)) << folder.Log().Text();
    ASSERT_TRUE(process);
    // The destructor killed it and waited for its end.
    EXPECT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(process.Get(), 0));
    DWORD code = 0;
    ::GetExitCodeProcess(process.Get(), &code);
    EXPECT_EQ(kKilledExitCode, code);
}

TEST_F(DummyTest, VirtualDesktopOfAGivenSizeGoesWithItsProcess) {
    const SIZE real = RealScreen();
    win::UniqueHandle process;
    std::wstring desktop;
    {
        AppStart start;
        start.screen = SIZE{1280, 767};
        ASSERT_NO_FATAL_FAILURE(Start(start));
        process.Reset(::OpenProcess(SYNCHRONIZE, FALSE, app->Id()));
        desktop = app->Desktop().Name();
        EXPECT_FALSE(app->Desktop().IsOwn());
        EXPECT_TRUE(app->Log().Contains(ScreenLine(start.screen)));
        const SIZE seen = app->Desktop().ScreenSize();
        EXPECT_EQ(1280, seen.cx);
        EXPECT_EQ(767, seen.cy);
        // The window lives on the other desktop: the test's own desktop does not list it.
        EXPECT_TRUE(TestDesktop().TopLevelWindows(app->Id()).empty());

        // Mouse, message box, keys, pixels and messages there.
        ASSERT_TRUE(app->Click(IDC_DUMMY_SNAP));
        MessageBoxInfo box = app->WaitForMessageBox();
        ASSERT_TRUE(box);
        EXPECT_EQ(L"Snapshot failed.", box.text);
        EXPECT_TRUE(app->PressButton(box, IDOK));
        EXPECT_TRUE(app->Log().WaitFor("snap box answered 1"));
        ASSERT_TRUE(app->PressKeys({VK_CONTROL, 'A'}));
        EXPECT_TRUE(app->Log().WaitFor("select all 3"));
        const WindowInfo preview = app->Info(IDC_DUMMY_PREVIEW);
        EXPECT_TRUE(WaitUntil([&] {
            return app->CaptureClient(IDC_DUMMY_PREVIEW).Count(DUMMY_PREVIEW_COLOUR) ==
                   preview.ClientWidth() * preview.ClientHeight();
        }));
        EXPECT_EQ(84, app->Send(WM_DUMMY_DOUBLE, 42).value_or(-1));
        // Left running: the driver kills it, and its desktop goes with its explorer.
        app.reset();
    }
    EXPECT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(process.Get(), 0));
    HDESK gone = ::OpenDesktopW(desktop.c_str(), 0, FALSE, DESKTOP_ENUMERATE);
    EXPECT_EQ(nullptr, gone);
    if (gone) ::CloseDesktop(gone);

    // A program started on the test's own desktop afterwards sees the real screen again.
    const int mark = folder.Log().LineCount();
    ASSERT_NO_FATAL_FAILURE(Start());
    EXPECT_TRUE(folder.Log().Contains(ScreenLine(real), mark)) << folder.Log().Text();
}

}  // namespace
