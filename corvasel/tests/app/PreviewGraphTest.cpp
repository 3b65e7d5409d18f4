// The preview graph's renderer when VMR-9 is available, on an MJPG module at start-up (no
// decompressor at 640x480), for a camera whose device path is thousands of characters long.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "AppTraceLines.h"
#include "PreviewCheck.h"
#include "RegistryBackup.h"
#include "StressSupport.h"

#include <win/ComInit.h>

using namespace apptest;

namespace {

enum class Run { Checked, RendererDeadlocked };

// The Linux process of the corvasel.exe started from this folder (its name is in the command line).
std::wstring UnixProcess(const AppFolder& folder) {
    std::wstring name = folder.Path();
    while (!name.empty() && (name.back() == L'\\' || name.back() == L'/')) name.pop_back();
    return UnixProcessOf(name.substr(name.find_last_of(L"\\/") + 1));
}

// Every thread of the Linux process asleep (state S or D) and none of them using the CPU over two
// seconds: threads waiting for each other, not a loop. *what describes the threads.
bool AllThreadsWaiting(const std::wstring& pid, std::string* what) {
    const auto sample = [&](std::string* states) {
        unsigned long long ticks = 0;
        WIN32_FIND_DATAW found;
        const std::wstring tasks = L"Z:\\proc\\" + pid + L"\\task\\";
        HANDLE search = ::FindFirstFileW((tasks + L"*").c_str(), &found);
        if (search == INVALID_HANDLE_VALUE) return ~0ull;
        bool asleep = true;
        do {
            if (!iswdigit(found.cFileName[0])) continue;
            const std::string stat = ReadUnixFile(tasks + found.cFileName + L"\\stat");
            const size_t close = stat.rfind(')');
            if (close == std::string::npos || close + 2 >= stat.size()) continue;
            const char state = stat[close + 2];
            asleep = asleep && (state == 'S' || state == 'D');
            // Fields after the state: ppid pgrp session tty tpgid flags minflt cminflt majflt cmajflt utime stime.
            unsigned long long field[12] = {};
            std::sscanf(stat.c_str() + close + 3, "%llu %llu %llu %llu %llu %llu %llu %llu %llu %llu %llu %llu",
                        &field[0], &field[1], &field[2], &field[3], &field[4], &field[5], &field[6], &field[7],
                        &field[8], &field[9], &field[10], &field[11]);
            ticks += field[10] + field[11];
            if (states) {
                std::string syscall = ReadUnixFile(tasks + found.cFileName + L"\\syscall");
                if (!syscall.empty() && syscall.back() == '\n') syscall.pop_back();
                *states += " [" + Narrow(found.cFileName) + " " + state + " syscall " + syscall.substr(0, syscall.find(' ')) + "]";
            }
        } while (::FindNextFileW(search, &found));
        ::FindClose(search);
        return asleep ? ticks : ~0ull;
    };
    const unsigned long long before = sample(nullptr);
    ::Sleep(2000);
    const unsigned long long after = sample(what);
    return before != ~0ull && after == before;
}

// Wine's VMR-9 draws through Mesa's software GL into an X window. Under load its drawing thread
// now and then deadlocks inside libX11 with the dialog's thread (seen in a debugger: an X error in
// XGetGeometry on the drawing thread while the dialog's thread waits in XSync), and the
// application never answers again, at start-up or at its close. That hang, and only that one, is
// Wine's, and the run is made once more: the renderer was connected (its line is in the log), the
// window does not answer, and every thread of the process sleeps without using the CPU (threads
// that wait for each other). Any other hang, or a second one, fails.
bool RendererDeadlock(const AppProcess& app, const AppFolder& folder, const char* when) {
    const AppLog log = folder.Log();
    const std::vector<std::string> lines = log.Lines();
    std::string threads;
    const std::wstring pid = UnixProcess(folder);
    const bool deadlock = app.Running() && log.Contains(kVmrConnected) && !app.WaitForIdle(5000) && !pid.empty() &&
                          AllThreadsWaiting(pid, &threads);
    std::printf("VMR-9 run hung %s: %s; log's last line: %s; Linux process %s, threads:%s\n", when,
                deadlock ? "the renderer's deadlock" : "not the renderer's deadlock",
                lines.empty() ? "none" : lines.back().c_str(), Narrow(pid).c_str(), threads.c_str());
    std::fflush(stdout);
    return deadlock;
}

Run StartCheckAndClose(bool lastTry) {
    AppFolder folder;
    EXPECT_TRUE(folder.Ok()) << Narrow(folder.Error());
    if (!folder.Ok()) return Run::Checked;
    auto app = StartApp(folder);
    const AppLog log = folder.Log();
    if (!app->MainWindow() && !lastTry && RendererDeadlock(*app, folder, "at its start")) return Run::RendererDeadlocked;
    EXPECT_TRUE(app->MainWindow()) << log.Text();
    if (!app->MainWindow()) return Run::Checked;

    EXPECT_TRUE(log.Contains("CCorvaselDlg::chkDeviceIdProceed FOUND!!! ==> CorlaCam [1.3M MJPG]"));
    EXPECT_TRUE(log.Contains(kPreviewConnected));
    EXPECT_FALSE(log.Contains("MJPeg")) << "640x480 comes as YUY2 on an MJPG module";
    EXPECT_FALSE(log.Contains("[WARNNING]")) << "VMR-9 is created first";
    EXPECT_TRUE(log.Contains(kVmrConnected)) << log.Text();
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
    if (!ended && !lastTry && RendererDeadlock(*app, folder, "at its close")) return Run::RendererDeadlocked;
    EXPECT_TRUE(ended) << log.Text();
    EXPECT_TRUE(log.Contains(kDestroySaved));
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
