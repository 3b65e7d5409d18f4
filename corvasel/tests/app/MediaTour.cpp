// The media part of the demonstration tour (scripts/lib.sh, run_media_tour): starts the
// application against the test bed's devices, takes one snapshot and records a clip of five
// seconds through its buttons, closes it and prints the Windows paths of the new picture and
// clip, one per line ("picture: PATH", "clip: PATH"). Files already in My Pictures and My
// Videos stay; the new ones take the next numbers. Exit code 0 when both were made.
#include <windows.h>

#include <shlobj.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "AppUser.h"
#include "MediaTestSupport.h"
#include "win/ComInit.h"

using namespace apptest;

namespace {

// The name in `after` that `before` did not have; empty when there is none.
std::wstring NewName(const std::vector<std::wstring>& before, const std::vector<std::wstring>& after) {
    for (const std::wstring& name : after)
        if (std::find(before.begin(), before.end(), name) == before.end()) return name;
    return std::wstring();
}

int Fail(const char* what, const AppFolder& folder) {
    std::fprintf(stderr, "media tour: %s\n%s", what, folder.Log().Text().c_str());
    return 1;
}

}  // namespace

int wmain() {
    win::ComInit com;
    WCHAR path[MAX_PATH] = {};
    ::SHGetSpecialFolderPathW(nullptr, path, CSIDL_MYPICTURES, TRUE);
    const std::wstring pictureDir = std::wstring(path) + L"\\";
    ::SHGetSpecialFolderPathW(nullptr, path, CSIDL_MYVIDEO, TRUE);
    const std::wstring videoDir = std::wstring(path) + L"\\";
    const std::vector<std::wstring> picturesBefore = MediaFolders::List(pictureDir, L"IMG*.jpg");
    const std::vector<std::wstring> clipsBefore = MediaFolders::List(videoDir, L"AVI*.avi");

    AppFolder folder;
    if (!folder.Ok()) return Fail(Narrow(folder.Error()).c_str(), folder);
    auto app = StartApp(folder);
    if (!app->MainWindow() || !WaitForLivePreview(*app)) return Fail("the application showed no live preview", folder);
    AppUser user(*app);
    if (!user.Snapshot()) return Fail(("the snapshot did not end: " + user.Failure()).c_str(), folder);
    // Three seconds of warm-up, then five of video.
    if (!user.StartRecording() || !user.WaitForRecordTick(8) || !user.StopRecording())
        return Fail(("the recording did not run: " + user.Failure()).c_str(), folder);
    app->Post(WM_CLOSE);
    app->WaitForExit();

    const std::wstring picture = NewName(picturesBefore, MediaFolders::List(pictureDir, L"IMG*.jpg"));
    const std::wstring clip = NewName(clipsBefore, MediaFolders::List(videoDir, L"AVI*.avi"));
    if (!picture.empty()) std::printf("picture: %s\n", Narrow(pictureDir + picture).c_str());
    if (!clip.empty()) std::printf("clip: %s\n", Narrow(videoDir + clip).c_str());
    return picture.empty() || clip.empty() ? 1 : 0;
}
