// ShellNotifyService: the work of tbshellnotify.exe. Watches My Pictures and My Videos (as the
// shell folder functions name them now; a change of "User Shell Folders" moves the watch),
// gathers each folder's events into bursts (BurstCollector: delivered once the folder has been
// quiet for kQuietMs, at the latest kCapMs after the first event) and hands each burst to the
// programs of the prefix (ProcessInjector), whose hook announces it there through
// SHChangeNotify. Runs on the service's thread until the stop event is set.
#pragma once
#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BurstCollector.h"
#include "FolderWatcher.h"
#include "ProcessInjector.h"

namespace shellnotify {

class ShellNotifyService {
public:
    static constexpr uint64_t kQuietMs = 200;
    static constexpr uint64_t kCapMs = 2000;
    static constexpr uint64_t kPollMs = 500;  // new processes are found this often
    static constexpr uint64_t kRetryMs = 2000;  // a watched folder that is missing is looked for again

    // programFolder: where tbshellhook.dll is, with a trailing backslash; stop: set to end Run
    // (it must stay open while the service process lives).
    ShellNotifyService(const std::wstring& programFolder, HANDLE stop);

    // Runs until the stop event is set; calls `ready` once the folders are watched and the
    // programs running now are being looked at. A Win32 error when it cannot start at all.
    DWORD Run(const std::function<void()>& ready);

private:
    std::vector<std::wstring> ResolveFolders() const;  // My Pictures and My Videos, distinct
    void StartWatchers();
    void Collect(size_t watcher);
    void DeliverDue(uint64_t now);
    size_t FolderOf(const std::wstring& fullPath) const;

    HANDLE m_stop;
    ProcessInjector m_injector;
    std::vector<std::wstring> m_folders;  // distinct; the bursts' folder indexes
    std::vector<std::unique_ptr<FolderWatcher>> m_watchers;  // one per folder not inside another
    std::unique_ptr<BurstCollector> m_collector;
    uint64_t m_nextRetry = 0;
};

}  // namespace shellnotify
