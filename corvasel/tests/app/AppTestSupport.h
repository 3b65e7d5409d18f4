// What the capture application's tests share beyond the driver (testsupport/AppProcess.h): the
// test bed scenario a test needs, the media folders the application writes to, the settings
// key it keeps per camera, and a start that waits for the main window.
//
// Threads: one test thread.
#pragma once
#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AppProcess.h"
#include "FileUtil.h"

namespace apptest {

using namespace testing_support;

// Installs a test bed scenario (testbed_register install ARGS) and puts the default scenario
// back when the object goes.
class Scenario {
public:
    explicit Scenario(const std::wstring& installArguments);
    ~Scenario();
    Scenario(const Scenario&) = delete;
    Scenario& operator=(const Scenario&) = delete;
    bool Ok() const { return m_ok; }

private:
    bool m_ok;
};

// pexa.ax unregistered for the object's life (registered again afterwards).
class PexaUnregistered {
public:
    PexaUnregistered();
    ~PexaUnregistered();
    PexaUnregistered(const PexaUnregistered&) = delete;
    PexaUnregistered& operator=(const PexaUnregistered&) = delete;
    bool Ok() const { return m_ok; }

private:
    bool m_ok;
};

// My Pictures and My Videos of the prefix, with a trailing backslash. The constructor empties
// both of the application's files (IMG*, AVI*, and the transient names), and so does the
// destructor, so each test starts and ends with empty folders.
class MediaFolders {
public:
    MediaFolders();
    ~MediaFolders();
    MediaFolders(const MediaFolders&) = delete;
    MediaFolders& operator=(const MediaFolders&) = delete;

    const std::wstring& Pictures() const { return m_pictures; }
    const std::wstring& Videos() const { return m_videos; }
    std::wstring Picture(const std::wstring& name) const { return m_pictures + name; }
    std::wstring Video(const std::wstring& name) const { return m_videos + name; }
    // Names of the files in a folder matching a pattern ("*.jpg"), sorted.
    static std::vector<std::wstring> List(const std::wstring& folder, const std::wstring& pattern = L"*");
    void Clear() const;

private:
    std::wstring m_pictures;
    std::wstring m_videos;
};

// The per-camera settings (HKCU\Software\Kavrel\Glimmora): removed at construction and at the
// end, so a test sees a first start.
class SettingsKey {
public:
    SettingsKey();
    ~SettingsKey();
    SettingsKey(const SettingsKey&) = delete;
    SettingsKey& operator=(const SettingsKey&) = delete;

    static const wchar_t kRoot[];   // Software\Kavrel\Glimmora
    // The key of the default scenario's camera.
    static const wchar_t kDefaultCamera[];
};

// Starts the application from the folder and waits for its main window with its final caption;
// the process even when the window did not come (see Started, MainWindow, the log).
std::unique_ptr<AppProcess> StartApp(const AppFolder& folder, const AppStart& start = AppStart());

// A click (clicks = 2: a double click) at `client` in `window`, given through
// AppProcess::DeliverInput with `arrived` as its sign; false with the reason printed.
bool DeliverClickAt(AppProcess& app, const std::string& what, HWND window, POINT client, int clicks,
                    const std::function<bool()>& arrived);
// A click at the centre of control `id`, arrived once the log holds `sign` after the call.
bool DeliverClick(AppProcess& app, const std::string& what, int id, const std::string& sign);

}  // namespace apptest
