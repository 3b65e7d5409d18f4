// FolderWatcher: one folder and everything below it, watched with ReadDirectoryChangesW
// (overlapped, with an event the service's loop waits on). Created, used and destroyed on the
// service's thread; the pending read is cancelled and completed before the object goes.
#pragma once
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include <win/UniqueHandle.h>

#include "ChangeBurst.h"

namespace shellnotify {

class FolderWatcher {
public:
    FolderWatcher();
    ~FolderWatcher();
    FolderWatcher(const FolderWatcher&) = delete;
    FolderWatcher& operator=(const FolderWatcher&) = delete;

    // False (with GetLastError) when the folder cannot be watched, e.g. it does not exist.
    bool Start(const std::wstring& folder);
    void Stop();
    bool Active() const { return m_pending; }
    const std::wstring& Folder() const { return m_folder; }
    HANDLE Event() const { return m_event.Get(); }

    // After Event() is signalled: hands each event read to onChange (path relative to the
    // folder), or calls onOverflow when events were lost, and reads on. False when the watch
    // ended (the folder went); the watcher is then stopped.
    bool Collect(const std::function<void(FileAction, const std::wstring&)>& onChange,
                 const std::function<void()>& onOverflow);

private:
    bool Read();

    std::wstring m_folder;
    win::UniqueHandle m_directory;
    win::UniqueHandle m_event;
    OVERLAPPED m_overlapped = {};
    std::vector<DWORD> m_buffer;  // DWORD-aligned, as the call requires
    bool m_pending = false;
};

}  // namespace shellnotify
