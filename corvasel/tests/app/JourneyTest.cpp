// User journeys: the application as a user meets it, one real sequence per test, checked at
// every step (files, strip items, registry values, trace lines, screen pixels). Each test
// starts the application as few times as the journey needs.
#include <gtest/gtest.h>

#include <cctype>
#include <map>

#include "AppTraceLines.h"
#include "AppUser.h"
#include "JourneySupport.h"
#include "MainWindowControls.h"
#include "Prerequisite.h"
#include "RegistryBackup.h"
#include "TestMedia.h"

using namespace apptest;
using namespace journey;

namespace {

const char kRecordStopsBanner[] = ">>>>>>>>>>>>>>>> Record Stops <<<<<<<<<<<<<<<";

std::wstring DefaultSettings() {
    return SettingsKey::kDefaultCamera;
}

// Waits until the preview area shows the camera's picture.
::testing::AssertionResult PreviewShowsCamera(const AppProcess& app, HWND window, SIZE video = SIZE{0, 0}) {
    std::string what;
    if (WaitUntil([&] { return ShowsColourBars(app, window, video, &what); })) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the preview shows no colour bars: " << what;
}

// Waits until the preview shows the camera's frames one after another (two different frame
// numbers), not a picture left standing on the screen.
::testing::AssertionResult PreviewIsLive(const AppProcess& app) {
    uint32_t first = 0, next = 0;
    auto read = [&](uint32_t* number) { return testmedia::PictureFrameNumber(app.CaptureClient(IDC_PREVIEW), number); };
    if (WaitUntil([&] { return read(&first); }) && WaitUntil([&] { return read(&next) && next != first; }))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the preview shows no moving camera frames";
}

::testing::AssertionResult StripHolds(const AppProcess& app, int items) {
    if (WaitUntil([&] { return StripCount(app) == items; })) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the strip holds " << StripCount(app) << " items, not " << items;
}

::testing::AssertionResult IsCameraPicture(const std::wstring& path, int width, int height) {
    const Picture picture = ReadPicture(path);
    if (!picture.decoded) return ::testing::AssertionFailure() << Narrow(path) << " does not decode as a JPEG";
    if (picture.width != width || picture.height != height)
        return ::testing::AssertionFailure() << Narrow(path) << " is " << picture.width << "x" << picture.height;
    if (!picture.camera) return ::testing::AssertionFailure() << Narrow(path) << " does not show the camera's frame";
    return ::testing::AssertionSuccess();
}

// Every entry line ("Name[IN]", or with a blank before "[IN]") has an exit line of the same
// name after it; paired by name in order, so nested and repeated calls each need their own. The
// driver never clicks the snapshot button inside the 300 ms window, so no snapshot click of a
// session it drives may end after its entry line.
::testing::AssertionResult EveryEntryHasItsExit(const std::vector<std::string>& lines) {
    // The name right before the marker (one blank allowed between them); empty when none.
    const auto nameBefore = [](const std::string& line, const char* marker) {
        size_t end = line.find(marker);
        if (end == std::string::npos) return std::string();
        if (end > 0 && line[end - 1] == ' ') --end;
        size_t begin = end;
        while (begin > 0 && (std::isalnum(static_cast<unsigned char>(line[begin - 1])) || line[begin - 1] == '_' ||
                             line[begin - 1] == ':' || line[begin - 1] == '~'))
            --begin;
        return line.substr(begin, end - begin);
    };
    std::map<std::string, std::vector<int>> open;   // name: line numbers of its entries not yet left
    for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
        const std::string entered = nameBefore(lines[i], "[IN]");
        if (!entered.empty()) {
            open[entered].push_back(i);
            continue;
        }
        std::string left = nameBefore(lines[i], "[OUT]");
        if (left.empty()) left = nameBefore(lines[i], "[Out]");
        if (!left.empty() && !open[left].empty()) open[left].pop_back();
    }
    std::string missing;
    for (const auto& entry : open)
        for (int line : entry.second) missing += "\n  line " + std::to_string(line + 1) + ": " + lines[line];
    if (missing.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "entry lines without their exit line:" << missing;
}

}  // namespace

// A new camera's first start, three snapshots, a 5-second clip, 320x240 and one more snapshot,
// everything selected and deleted, close; the second start numbers from the folder, gives the
// stored settings to the camera and shows an empty strip.
TEST(Journey, FirstDayWithANewCamera) {
    MediaFolders media;
    SettingsKey settings;
    FreshHardware hardware;
    ASSERT_TRUE(hardware.Ok());
    AppFolder folder;
    ASSERT_TRUE(folder.Ok()) << Narrow(folder.Error());
    {
        auto app = StartApp(folder);
        ASSERT_TRUE(app->MainWindow()) << folder.Log().Text();
        AppLog log = folder.Log();
        AppUser user(*app);
        // A first start: the camera's own values are stored as its settings; nothing is listed.
        const struct {
            const wchar_t* name;
            int value;
        } defaults[] = {{L"Brightness", 8}, {L"Contrast", 32}, {L"Hue", 2},       {L"Saturation", 64},
                        {L"Sharpness", 3},  {L"Gamma", 120},   {L"BackLight", 1}, {L"Gain", 16}};
        for (const auto& d : defaults) {
            int value = -1;
            EXPECT_TRUE(ReadSetting(DefaultSettings(), d.name, &value)) << Narrow(d.name);
            EXPECT_EQ(d.value, value) << Narrow(d.name);
        }
        EXPECT_TRUE(StripHolds(*app, 0));
        EXPECT_FALSE(app->Info(IDC_DELIMG).Enabled());
        EXPECT_EQ(4, ResolutionEntries(*app));
        EXPECT_TRUE(PreviewShowsCamera(*app, app->Control(IDC_PREVIEW)));

        // Three snapshots: IMG0000 to IMG0002, each the camera's 640x480 frame, each listed
        // and selected as it comes.
        uint32_t lastFrame = 0;
        for (int i = 0; i < 3; ++i) {
            const std::wstring name = L"IMG000" + std::to_wstring(i) + L".jpg";
            ASSERT_TRUE(user.Snapshot(media.Picture(name))) << user.Failure();
            EXPECT_TRUE(IsCameraPicture(media.Picture(name), 640, 480));
            const Picture picture = ReadPicture(media.Picture(name));
            if (i > 0) {
                EXPECT_GT(picture.frame, lastFrame) << "a later snapshot shows a later frame";
            }
            lastFrame = picture.frame;
            EXPECT_TRUE(StripHolds(*app, i + 1));
            EXPECT_TRUE(WaitUntil([&] { return StripSelected(*app) == 1; }));
        }
        EXPECT_TRUE(app->Info(IDC_DELIMG).Enabled());
        EXPECT_TRUE(media.List(media.Pictures(), L"*.bmp").empty()) << "the transient BMP is gone";

        // A 5-second clip at 640x480 with sound.
        int from = log.LineCount();
        ASSERT_TRUE(user.StartRecording()) << user.Failure();
        EXPECT_FALSE(app->Info(IDC_RESOLUTION).Enabled()) << "no resolution change while recording";
        ASSERT_TRUE(WaitForRecordedSeconds(*app, 5, from)) << log.Text();
        EXPECT_TRUE(PreviewShowsCamera(*app, app->Control(IDC_PREVIEW)));
        ASSERT_TRUE(user.StopRecording()) << user.Failure();
        const Clip clip = ReadClip(media.Video(L"AVI0000.avi"));
        EXPECT_TRUE(clip.readable);
        EXPECT_EQ(640, clip.width);
        EXPECT_EQ(480, clip.height);
        EXPECT_GT(clip.videoFrames, 10u);
        EXPECT_TRUE(clip.cameraFrame);
        EXPECT_TRUE(clip.audio);
        EXPECT_GT(clip.audioChunks, 0u);
        EXPECT_EQ(std::vector<std::wstring>{L"AVI0000.avi"}, media.List(media.Videos(), L"*.avi"));
        EXPECT_TRUE(StripHolds(*app, 4));
        EXPECT_TRUE(app->Info(IDC_RESOLUTION).Enabled());
        EXPECT_TRUE(PreviewShowsCamera(*app, app->Control(IDC_PREVIEW)));

        // 320x240 (the drop-down's top entry) and one more snapshot at that size.
        ASSERT_TRUE(user.ChooseResolution(0, SIZE{320, 240})) << user.Failure();
        EXPECT_FALSE(app->Info(IDC_RESOLUTION_SEL).Visible());
        EXPECT_TRUE(PreviewShowsCamera(*app, app->Control(IDC_PREVIEW), SIZE{320, 240}));
        ASSERT_TRUE(user.Snapshot(media.Picture(L"IMG0003.jpg"))) << user.Failure();
        EXPECT_TRUE(IsCameraPicture(media.Picture(L"IMG0003.jpg"), 320, 240));
        EXPECT_TRUE(StripHolds(*app, 5));

        // Meanwhile the brightness was changed on the camera itself.
        ASSERT_TRUE(WriteCameraSetting(kDefaultDevice, 0, 20));

        // Ctrl+A, Delete, OK: every file goes, the strip empties.
        ASSERT_TRUE(user.SelectAll(5)) << user.Failure();
        MessageBoxInfo box = user.DeleteQuestion();
        ASSERT_TRUE(box) << user.Failure();
        EXPECT_EQ(L"Confirm Image Delete", box.caption);
        EXPECT_EQ(L"Are you sure you want to delete these files?", box.text);
        EXPECT_TRUE(media.List(media.Pictures(), L"IMG*").size() == 4) << "nothing goes before the answer";
        ASSERT_TRUE(app->PressButton(box, IDOK));
        EXPECT_TRUE(WaitUntil([&] {
            return media.List(media.Pictures(), L"IMG*").empty() && media.List(media.Videos(), L"AVI*").empty();
        }));
        EXPECT_TRUE(StripHolds(*app, 0));
        EXPECT_TRUE(WaitUntil([&] { return !app->Info(IDC_DELIMG).Enabled(); }));
        EXPECT_TRUE(app->Info(app->MainWindow()).Enabled());

        // Close: the camera's settings as they are now go to the registry.
        from = log.LineCount();
        ASSERT_TRUE(app->Post(WM_CLOSE));
        ASSERT_TRUE(app->WaitForExit()) << log.Text();
        EXPECT_TRUE(log.Contains(kAppEnds, from));
        EXPECT_TRUE(log.Contains(kDestroySaved, from));
        // Over the whole session (snapshots, a recording, a resolution change, a delete, the
        // close), every function the dialog entered was left again.
        EXPECT_TRUE(EveryEntryHasItsExit(log.Lines()));
        int brightness = 0;
        EXPECT_TRUE(ReadSetting(DefaultSettings(), L"Brightness", &brightness));
        EXPECT_EQ(20, brightness);
    }

    // The camera forgets its settings (unplugged); the second start gives them back.
    ASSERT_TRUE(DeleteRegistryTree(HKEY_CURRENT_USER, HardwareKey(kDefaultDevice)));
    AppFolder second;
    ASSERT_TRUE(second.Ok()) << Narrow(second.Error());
    auto app = StartApp(second);
    ASSERT_TRUE(app->MainWindow()) << second.Log().Text();
    AppUser user(*app);
    long value = 0, flags = 0;
    EXPECT_TRUE(ReadCameraSetting(kDefaultDevice, 0, &value, &flags));
    EXPECT_EQ(20, value);
    EXPECT_TRUE(ReadCameraSetting(kDefaultDevice, 1, &value, &flags));
    EXPECT_EQ(32, value);
    EXPECT_TRUE(StripHolds(*app, 0));
    EXPECT_FALSE(app->Info(IDC_DELIMG).Enabled());
    // The application starts at 640x480 again, and the numbers follow the folder: with the
    // folder empty they start from 0.
    EXPECT_TRUE(PreviewShowsCamera(*app, app->Control(IDC_PREVIEW)));
    ASSERT_TRUE(user.Snapshot(media.Picture(L"IMG0000.jpg"))) << user.Failure();
    EXPECT_TRUE(IsCameraPicture(media.Picture(L"IMG0000.jpg"), 640, 480));
    EXPECT_TRUE(StripHolds(*app, 1));
    ASSERT_TRUE(app->Post(WM_CLOSE));
    EXPECT_TRUE(app->WaitForExit());
}

// A German user: the language value 0x0407 with a German Lang.ini, pictures and videos on a
// disk that is full. Every message the journey meets is the German one, and no file is lost.
TEST(Journey, GermanUserWithAFullDisk) {
    ULARGE_INTEGER free = {};
    if (!::GetDiskFreeSpaceExW(L"L:\\", &free, nullptr, nullptr) || free.QuadPart > 50ull * 1024 * 1024)
        MISSING_PREREQUISITE("no small drive L: (scripts/test.sh mounts it where it may)");
    // Made while the usual folders are the shell's: they are the ones it empties.
    MediaFolders media;
    SettingsKey settings;
    const wchar_t kShellFolders[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
    const wchar_t kShellFoldersCache[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
    RegistryBackup language(HKEY_LOCAL_MACHINE, L"Software\\Kavrel\\Glimmora", L"Language");
    RegistryBackup pictures(HKEY_CURRENT_USER, kShellFolders, L"My Pictures");
    // Windows names the videos' value "My Video", Wine "My Videos".
    RegistryBackup videos(HKEY_CURRENT_USER, kShellFolders, L"My Video");
    RegistryBackup videosWine(HKEY_CURRENT_USER, kShellFolders, L"My Videos");
    RegistryBackup picturesCache(HKEY_CURRENT_USER, kShellFoldersCache, L"My Pictures");
    RegistryBackup videosCache(HKEY_CURRENT_USER, kShellFoldersCache, L"My Video");
    RegistryBackup videosWineCache(HKEY_CURRENT_USER, kShellFoldersCache, L"My Videos");
    const std::wstring pictureDir = L"L:\\JourneyBilder\\";
    const std::wstring videoDir = L"L:\\JourneyVideos\\";
    struct Cleanup {
        std::wstring pictures, videos;
        ~Cleanup() {
            for (const std::wstring& dir : {pictures, videos}) {
                for (const std::wstring& name : MediaFolders::List(dir)) ::DeleteFileW((dir + name).c_str());
                ::RemoveDirectoryW(dir.c_str());
            }
        }
    } cleanup{pictureDir, videoDir};
    ::CreateDirectoryW(pictureDir.c_str(), nullptr);
    ::CreateDirectoryW(videoDir.c_str(), nullptr);
    ASSERT_TRUE(SetRegistryDword(HKEY_LOCAL_MACHINE, L"Software\\Kavrel\\Glimmora", L"Language", 0x0407));
    for (const wchar_t* key : {kShellFolders, kShellFoldersCache}) {
        ASSERT_TRUE(SetRegistryString(HKEY_CURRENT_USER, key, L"My Pictures", pictureDir.substr(0, pictureDir.size() - 1)));
        for (const wchar_t* name : {L"My Video", L"My Videos"})
            ASSERT_TRUE(SetRegistryString(HKEY_CURRENT_USER, key, name, videoDir.substr(0, videoDir.size() - 1)));
    }
    // Two pictures from earlier days on that disk.
    ASSERT_TRUE(WriteTestPicture(pictureDir + L"IMG0000.jpg", 160, 120, 11));
    ASSERT_TRUE(WriteTestPicture(pictureDir + L"IMG0001.jpg", 160, 120, 12));

    AppFolder folder;
    ASSERT_TRUE(folder.Ok()) << Narrow(folder.Error());
    ASSERT_TRUE(folder.WriteText(L"Lang.ini",
                                 L"[Language]\r\n0407=Deutsch\r\n\r\n[Deutsch]\r\n"
                                 L"Error=Fehler!\r\n"
                                 L"FullDisk0=Der Datentr\u00e4ger ist voll.\r\n"
                                 L"FullDisk1=Der Datentr\u00e4ger ist voll; die Aufnahme endet.\r\n"
                                 L"DeleteFile=Diese Datei l\u00f6schen?\r\n"
                                 L"DeleteFiles=Diese Dateien l\u00f6schen?\r\n"
                                 L"ConfirmImageDelete=L\u00f6schen best\u00e4tigen\r\n"));
    auto app = StartApp(folder);
    ASSERT_TRUE(app->MainWindow()) << folder.Log().Text();
    AppLog log = folder.Log();
    AppUser user(*app);
    EXPECT_TRUE(PreviewShowsCamera(*app, app->Control(IDC_PREVIEW)));
    EXPECT_TRUE(StripHolds(*app, 2));

    // A snapshot on the full disk: the German refusal, no file.
    MessageBoxInfo box = user.SnapshotRefusedWithBox();
    ASSERT_TRUE(box) << user.Failure();
    EXPECT_EQ(L"Der Datentr\u00e4ger ist voll.", box.text);
    ASSERT_TRUE(app->PressButton(box, IDOK));
    EXPECT_EQ(2u, MediaFolders::List(pictureDir).size());

    // A recording: refused in German before anything is written.
    const int from = log.LineCount();
    box = user.RecordingRefusedWithBox();
    ASSERT_TRUE(box) << user.Failure();
    EXPECT_EQ(L"Glimmora", box.caption);
    EXPECT_EQ(L"Der Datentr\u00e4ger ist voll.", box.text);
    ASSERT_TRUE(app->PressButton(box, IDOK));
    EXPECT_FALSE(log.Contains(kRecordStartsBanner, from));
    EXPECT_TRUE(MediaFolders::List(videoDir).empty());
    EXPECT_TRUE(PreviewShowsCamera(*app, app->Control(IDC_PREVIEW)));

    // Ctrl+A, Delete: the German question; Cancel keeps both, OK removes both.
    ASSERT_TRUE(user.SelectAll(2)) << user.Failure();
    box = user.DeleteSelected(IDCANCEL);
    ASSERT_TRUE(box) << user.Failure();
    EXPECT_EQ(L"L\u00f6schen best\u00e4tigen", box.caption);
    EXPECT_EQ(L"Diese Dateien l\u00f6schen?", box.text);
    EXPECT_EQ(2u, MediaFolders::List(pictureDir).size());
    EXPECT_TRUE(StripHolds(*app, 2));
    ASSERT_TRUE(user.SelectAll(2)) << user.Failure();
    box = user.DeleteSelected(IDOK);
    ASSERT_TRUE(box) << user.Failure();
    EXPECT_EQ(L"Diese Dateien l\u00f6schen?", box.text);
    EXPECT_TRUE(WaitUntil([&] { return MediaFolders::List(pictureDir).empty(); }));
    EXPECT_TRUE(StripHolds(*app, 0));

    ASSERT_TRUE(app->Post(WM_CLOSE));
    EXPECT_TRUE(app->WaitForExit());
    EXPECT_TRUE(media.List(media.Pictures()).empty()) << "nothing went to the usual folders";
}

// Two supported cameras and an unsupported one, in several orders: the application takes the
// first supported camera wherever it stands, and each module kind works end to end, also one
// whose current format is no VIDEOINFOHEADER.
struct CameraOrder {
    const char* name;
    const wchar_t* scenario;
    const char* found;           // what the discovery traces
    const wchar_t* settingsKey;  // the chosen camera's ids, as its settings key carries them
    int entries;                 // of the resolution drop-down
    bool mjpg;
};

class JourneyCameras : public ::testing::TestWithParam<CameraOrder> {};

TEST_P(JourneyCameras, FirstSupportedCameraWorksEndToEnd) {
    const CameraOrder& c = GetParam();
    Scenario scenario(c.scenario);
    ASSERT_TRUE(scenario.Ok());
    MediaFolders media;
    SettingsKey settings;
    FreshHardware hardware;
    AppFolder folder;
    ASSERT_TRUE(folder.Ok()) << Narrow(folder.Error());
    auto app = StartApp(folder);
    ASSERT_TRUE(app->MainWindow()) << folder.Log().Text();
    AppLog log = folder.Log();
    AppUser user(*app);
    EXPECT_TRUE(log.Contains(std::string("CCorvaselDlg::chkDeviceIdProceed FOUND!!! ==> ") + c.found)) << log.Text();
    const std::vector<std::wstring> cameras = SettingsCameras();
    ASSERT_EQ(1u, cameras.size()) << "only the chosen camera has settings";
    std::wstring key = cameras[0];
    ::CharUpperW(&key[0]);
    EXPECT_EQ(0u, key.find(c.settingsKey)) << Narrow(cameras[0]);
    EXPECT_EQ(c.entries, ResolutionEntries(*app));

    // 640x480: preview and snapshot.
    EXPECT_TRUE(PreviewShowsCamera(*app, app->Control(IDC_PREVIEW)));
    ASSERT_TRUE(user.Snapshot(media.Picture(L"IMG0000.jpg"))) << user.Failure();
    EXPECT_TRUE(IsCameraPicture(media.Picture(L"IMG0000.jpg"), 640, 480));
    EXPECT_TRUE(StripHolds(*app, 1));
    if (c.entries == 2) {
        ASSERT_TRUE(app->Post(WM_CLOSE));
        EXPECT_TRUE(app->WaitForExit());
        return;
    }

    // 1280x800 (third entry): preview, snapshot, no recording, the enlarged preview and back.
    int from = log.LineCount();
    ASSERT_TRUE(user.ChooseResolution(2, SIZE{1280, 800})) << user.Failure();
    EXPECT_EQ(c.mjpg, log.Contains("InitStillGraph Video Capture <---> MJPeg OK!!!", from));
    EXPECT_FALSE(app->Info(IDC_RECORD).Enabled()) << "1280x800 is not recorded";
    EXPECT_TRUE(PreviewShowsCamera(*app, app->Control(IDC_PREVIEW)));
    ASSERT_TRUE(user.Snapshot(media.Picture(L"IMG0001.jpg"))) << user.Failure();
    EXPECT_TRUE(IsCameraPicture(media.Picture(L"IMG0001.jpg"), 1280, 800));
    EXPECT_TRUE(StripHolds(*app, 2));

    ASSERT_TRUE(user.ToggleEnlarged(1134)) << user.Failure();
    EXPECT_EQ(728, app->Info(app->MainWindow()).Height());
    EXPECT_FALSE(app->Info(IDC_SNAP).Visible());
    EXPECT_FALSE(app->Info(IDC_THUMBNAIL_LIST).Visible());
    EXPECT_EQ(1128, app->Info(IDC_PREVIEW).Width());
    EXPECT_TRUE(PreviewShowsCamera(*app, app->Control(IDC_PREVIEW)));
    ASSERT_TRUE(user.ToggleEnlarged(646)) << user.Failure();
    EXPECT_EQ(636, app->Info(app->MainWindow()).Height());
    EXPECT_TRUE(app->Info(IDC_SNAP).Visible());
    EXPECT_TRUE(app->Info(IDC_THUMBNAIL_LIST).Visible());
    EXPECT_TRUE(PreviewShowsCamera(*app, app->Control(IDC_PREVIEW)));

    ASSERT_TRUE(app->Post(WM_CLOSE));
    EXPECT_TRUE(app->WaitForExit());
}

INSTANTIATE_TEST_SUITE_P(
    Orders, JourneyCameras,
    ::testing::Values(
        // The VGA module tells its format as a VIDEOINFOHEADER2, which the application does not
        // change: the camera keeps its 640x480.
        CameraOrder{"UnsupportedThenVgaWithVih2FormatThenMjpg", L"--camera u1 --camera 1,vih2 --camera 6", "AlderCam",
                    L"USB#VID_7A11&PID_0A01", 2, false},
        CameraOrder{"MjpgThenUnsupportedThenYuy2", L"--camera 6 --camera u2 --camera 4", "CorlaCam [1.3M MJPG]",
                    L"USB#VID_7C33&PID_2C06", 4, true},
        CameraOrder{"LookalikeThenYuy2ThenVga", L"--camera u3 --camera 4 --camera 2", "BrisaCam [1.3M]",
                    L"USB#VID_7B22&PID_1B13", 4, false}),
    [](const ::testing::TestParamInfo<CameraOrder>& info) { return std::string(info.param.name); });

// Windows asks to log off while the user only previews, and the log-off is cancelled: the next
// recording is an ordinary one, and its stop brings the live picture back. Windows then logs off
// during a recording: the query stops the recording (the clip is complete) and saves the
// settings; the log-off is cancelled, the window stays; closed later, it ends cleanly, makes no
// further clip and leaves alone a clip the user put under the next number.
TEST(Journey, LogOffsCancelledWhilePreviewingAndDuringARecording) {
    MediaFolders media;
    SettingsKey settings;
    FreshHardware hardware;
    AppFolder folder;
    ASSERT_TRUE(folder.Ok()) << Narrow(folder.Error());
    auto app = StartApp(folder);
    ASSERT_TRUE(app->MainWindow()) << folder.Log().Text();
    AppLog log = folder.Log();
    AppUser user(*app);
    EXPECT_TRUE(PreviewShowsCamera(*app, app->Control(IDC_PREVIEW)));

    int from = log.LineCount();
    auto query = app->Send(WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF);
    ASSERT_TRUE(query.has_value());
    EXPECT_EQ(TRUE, *query);
    EXPECT_TRUE(log.Contains(kEndSessionSaved, from));
    EXPECT_FALSE(log.Contains(kRecordStopsBanner, from)) << "nothing was recording";
    auto end = app->Send(WM_ENDSESSION, FALSE, ENDSESSION_LOGOFF);
    EXPECT_TRUE(end.has_value());
    from = log.LineCount();
    ASSERT_TRUE(user.StartRecording()) << user.Failure();
    ASSERT_TRUE(WaitForRecordedSeconds(*app, 5, from)) << log.Text();
    ASSERT_TRUE(user.StopRecording()) << user.Failure();
    EXPECT_TRUE(log.Contains(kStillGraphOut, from)) << "the stop rebuilt the preview";
    EXPECT_TRUE(PreviewIsLive(*app));
    from = log.LineCount();
    ASSERT_TRUE(user.Snapshot(media.Picture(L"IMG0000.jpg"))) << user.Failure();
    EXPECT_EQ(1, log.Count(kSnapIn, from)) << "a click was refused and made again";
    EXPECT_TRUE(IsCameraPicture(media.Picture(L"IMG0000.jpg"), 640, 480));
    const Clip first = ReadClip(media.Video(L"AVI0000.avi"));
    EXPECT_TRUE(first.readable);
    EXPECT_TRUE(first.cameraFrame);

    from = log.LineCount();
    ASSERT_TRUE(user.StartRecording()) << user.Failure();
    ASSERT_TRUE(WaitForRecordedSeconds(*app, 5, from)) << log.Text();
    ASSERT_TRUE(WriteCameraSetting(kDefaultDevice, 1, 40));

    from = log.LineCount();
    query = app->Send(WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF);
    ASSERT_TRUE(query.has_value());
    EXPECT_EQ(TRUE, *query) << "the application lets Windows log off";
    EXPECT_TRUE(log.Contains(kEndSessionIn, from));
    EXPECT_TRUE(log.Contains(kEndSessionSaved, from));
    EXPECT_TRUE(log.Contains(kRecordStopsBanner, from));
    EXPECT_TRUE(log.Contains(kRecordOut, from));
    EXPECT_FALSE(log.Contains(kStillGraphIn, from)) << "no preview while the session ends";
    int contrast = 0;
    EXPECT_TRUE(ReadSetting(DefaultSettings(), L"Contrast", &contrast));
    EXPECT_EQ(40, contrast);
    const Clip clip = ReadClip(media.Video(L"AVI0001.avi"));
    EXPECT_TRUE(clip.readable) << "the clip is complete once the query is answered";
    EXPECT_GT(clip.videoFrames, 0u);
    EXPECT_TRUE(clip.cameraFrame);

    // The log-off is cancelled: the application stays and answers.
    from = log.LineCount();
    end = app->Send(WM_ENDSESSION, FALSE, ENDSESSION_LOGOFF);
    EXPECT_TRUE(end.has_value());
    EXPECT_TRUE(app->WaitForIdle());
    EXPECT_TRUE(app->Running());
    EXPECT_TRUE(app->Info(app->MainWindow()).Visible());
    EXPECT_FALSE(log.Contains(kDestroyIn, from));

    // Meanwhile the user copies a clip from elsewhere in, under the next number.
    from = log.LineCount();
    ASSERT_TRUE(::CopyFileW(media.Video(L"AVI0001.avi").c_str(), media.Video(L"AVI0002.avi").c_str(), TRUE));
    EXPECT_TRUE(log.WaitFor(kShellChange, kAppWaitMs, from));
    EXPECT_TRUE(app->WaitForIdle());

    // Closed later: the pending stop finds nothing to stop; no clip is made, and none is lost.
    from = log.LineCount();
    ASSERT_TRUE(app->Post(WM_CLOSE));
    ASSERT_TRUE(app->WaitForExit()) << log.Text();
    EXPECT_TRUE(log.Contains(kAppEnds, from));
    EXPECT_TRUE(log.Contains(kDestroyIn, from));
    EXPECT_EQ((std::vector<std::wstring>{L"AVI0000.avi", L"AVI0001.avi", L"AVI0002.avi"}),
              media.List(media.Videos(), L"*.avi"));
    EXPECT_EQ(first.videoFrames, ReadClip(media.Video(L"AVI0000.avi")).videoFrames);
    for (const std::wstring name : {L"AVI0001.avi", L"AVI0002.avi"}) {
        const Clip after = ReadClip(media.Video(name));
        EXPECT_TRUE(after.readable) << Narrow(name);
        EXPECT_EQ(clip.videoFrames, after.videoFrames) << Narrow(name);
    }
}

// A display change during a recording ends that clip and records on into the next file; a
// system suspend during that second recording ends the application, and the clip it was
// writing stays on the disk, complete.
TEST(Journey, DisplayChangeThenSuspendDuringRecordings) {
    MediaFolders media;
    SettingsKey settings;
    FreshHardware hardware;
    AppFolder folder;
    ASSERT_TRUE(folder.Ok()) << Narrow(folder.Error());
    auto app = StartApp(folder);
    ASSERT_TRUE(app->MainWindow()) << folder.Log().Text();
    AppLog log = folder.Log();
    AppUser user(*app);
    int from = log.LineCount();
    ASSERT_TRUE(user.StartRecording()) << user.Failure();
    ASSERT_TRUE(WaitForRecordedSeconds(*app, 5, from)) << log.Text();

    from = log.LineCount();
    ASSERT_TRUE(app->Post(WM_DISPLAYCHANGE, 24, MAKELPARAM(1280, 1024)));
    ASSERT_TRUE(log.WaitFor(kDisplayChange, kAppWaitMs, from));
    ASSERT_TRUE(log.WaitFor(kRecordStartsBanner, kAppWaitMs, from)) << log.Text();
    EXPECT_TRUE(log.Contains(kRecordStopsBanner, from));
    const Clip first = ReadClip(media.Video(L"AVI0000.avi"));
    EXPECT_TRUE(first.readable) << "the first clip is complete";
    EXPECT_TRUE(first.cameraFrame);
    ASSERT_TRUE(WaitForRecordedSeconds(*app, 5, from)) << log.Text();
    EXPECT_TRUE(FileExists(media.Video(L"AVI0001.avi")));
    EXPECT_TRUE(PreviewShowsCamera(*app, app->Control(IDC_PREVIEW)));
    EXPECT_TRUE(StripHolds(*app, 1)) << "the finished clip is listed, the one being written is not";

    from = log.LineCount();
    ASSERT_TRUE(app->Post(WM_POWERBROADCAST, PBT_APMSUSPEND, 0));
    ASSERT_TRUE(app->WaitForExit()) << log.Text();
    EXPECT_TRUE(log.Contains("CCorvaselDlg::WindowProc[WM_POWERBROADCAST] wParam == PBT_APMSUSPEND  ==> m_nCapState=1",
                             from));
    EXPECT_TRUE(log.Contains(kDestroySaved, from));
    EXPECT_FALSE(log.Contains(kRecordStopsBanner, from)) << "the suspend does not go through the record button";
    const std::vector<std::wstring> clips = {L"AVI0000.avi", L"AVI0001.avi"};
    EXPECT_EQ(clips, media.List(media.Videos(), L"*.avi"));
    const Clip second = ReadClip(media.Video(L"AVI0001.avi"));
    EXPECT_TRUE(second.readable) << "the clip being written when the system suspended is complete";
    EXPECT_GT(second.videoFrames, 0u);
    EXPECT_TRUE(second.cameraFrame);
    const Clip firstAfter = ReadClip(media.Video(L"AVI0000.avi"));
    EXPECT_EQ(first.videoFrames, firstAfter.videoFrames);
}
