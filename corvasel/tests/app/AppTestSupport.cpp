#include "AppTestSupport.h"

#include <shlobj.h>

#include <algorithm>
#include <cstdio>

#include "ProcessRun.h"
#include "Wait.h"
#include "RegistryBackup.h"

namespace apptest {

namespace {

int RunTool(const std::wstring& arguments) {
    const std::wstring tool = ExeFolder() + L"testbed_register.exe";
    return static_cast<int>(RunToExit(L"\"" + tool + L"\" " + arguments, 120000));
}

std::wstring SpecialFolder(int csidl) {
    WCHAR path[MAX_PATH] = {};
    ::SHGetSpecialFolderPathW(nullptr, path, csidl, TRUE);
    return std::wstring(path) + L"\\";
}

bool IsApplicationFile(const std::wstring& name) {
    auto starts = [&](const wchar_t* prefix) { return _wcsnicmp(name.c_str(), prefix, wcslen(prefix)) == 0; };
    return starts(L"IMG") || starts(L"AVI") || starts(L"_IMG") || starts(L"_AVI") || name == L"thumb.db";
}

}  // namespace

Scenario::Scenario(const std::wstring& installArguments) : m_ok(RunTool(L"install " + installArguments) == 0) {}

Scenario::~Scenario() {
    RunTool(L"install");
}

PexaUnregistered::PexaUnregistered() : m_ok(RunRegsvr32(L"/u /s \"" + ExeFolder() + L"pexa.ax\"") == 0) {}

PexaUnregistered::~PexaUnregistered() {
    RunRegsvr32(L"/s \"" + ExeFolder() + L"pexa.ax\"");
}

MediaFolders::MediaFolders() : m_pictures(SpecialFolder(CSIDL_MYPICTURES)), m_videos(SpecialFolder(CSIDL_MYVIDEO)) {
    Clear();
}

MediaFolders::~MediaFolders() {
    Clear();
}

std::vector<std::wstring> MediaFolders::List(const std::wstring& folder, const std::wstring& pattern) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW data;
    HANDLE find = ::FindFirstFileW((folder + pattern).c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return names;
    do {
        if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(data.cFileName);
    } while (::FindNextFileW(find, &data));
    ::FindClose(find);
    std::sort(names.begin(), names.end());
    return names;
}

void MediaFolders::Clear() const {
    for (const std::wstring& folder : {m_pictures, m_videos}) {
        for (const std::wstring& name : List(folder)) {
            if (!IsApplicationFile(name)) continue;
            const std::wstring path = folder + name;
            ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
            ::DeleteFileW(path.c_str());
        }
    }
}

const wchar_t SettingsKey::kRoot[] = L"Software\\Kavrel\\Glimmora";
const wchar_t SettingsKey::kDefaultCamera[] =
    L"Software\\Kavrel\\Glimmora\\USB#VID_7B22&PID_1B13&MI_00#7&2E1199EF&0&0000#";

SettingsKey::SettingsKey() {
    DeleteRegistryTree(HKEY_CURRENT_USER, kRoot);
}

SettingsKey::~SettingsKey() {
    DeleteRegistryTree(HKEY_CURRENT_USER, kRoot);
}

std::unique_ptr<AppProcess> StartApp(const AppFolder& folder, const AppStart& start) {
    auto app = std::make_unique<AppProcess>(folder, start);
    if (app->Started() && app->WaitForMainWindow(kCorvaselCaption)) {
        // The window shows before start-up has ended; its last steps (the first folder scan,
        // then the snapshot clock that refuses clicks for 300 ms) follow at once. Without a log
        // the dialog's thread coming back to its message loop marks the end.
        if (folder.WritesLog() ? app->Log().WaitFor("CCorvaselDlg::OnBnClickedDirectory[IN]") : app->WaitForIdle()) {
            // A snapshot click within 300 ms of the end of start-up is refused by design; a
            // person never clicks that fast.
            const ULONGLONG ready = ::GetTickCount64() + 350;
            WaitUntil([&] { return ::GetTickCount64() >= ready; }, 1000, 10);
        }
    }
    return app;
}

namespace {

bool Delivered(AppProcess& app, const std::string& what, const std::function<bool()>& send,
               const std::function<bool()>& arrived) {
    std::string failure;
    if (app.DeliverInput(what, send, arrived, &failure)) return true;
    std::printf("%s\n", failure.c_str());
    std::fflush(stdout);
    return false;
}

}  // namespace

bool DeliverClickAt(AppProcess& app, const std::string& what, HWND window, POINT client, int clicks,
                    const std::function<bool()>& arrived) {
    return Delivered(app, what, [&] { return app.ClickAt(window, client, MouseButton::Left, clicks); }, arrived);
}

bool DeliverClick(AppProcess& app, const std::string& what, int id, const std::string& sign) {
    const ULONGLONG mark = app.Log().Mark();
    return Delivered(app, what, [&] { return app.Click(id); }, [&] { return app.Log().ContainsSince(sign, mark); });
}

}  // namespace apptest
