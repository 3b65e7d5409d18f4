// What the fault tests need beyond AppTestSupport: the test bed tool run at any moment (devices
// taken away and given back while the application runs), a video folder moved away, and the low-disk drive L: grown and filled while a
// recording runs.
//
// Threads: one test thread.
#pragma once
#include <windows.h>

#include <string>

#include "AppTestSupport.h"
#include "RegistryBackup.h"
#include "TempDir.h"

namespace apptest {

// testbed_register with these arguments; its exit code.
int RunTestbedTool(const std::wstring& arguments);

// Items of the thumbnail strip; -1 when the window did not answer.
int ThumbnailCount(const AppProcess& app);

// My Videos pointed at a folder of the test's own for the object's life (the prefix's own My
// Videos is a link Wine would make again elsewhere when it goes), so that Delete can remove the
// folder for real while the application runs. Afterwards My Videos gets its value back.
class OwnVideoFolder {
public:
    OwnVideoFolder();
    OwnVideoFolder(const OwnVideoFolder&) = delete;
    OwnVideoFolder& operator=(const OwnVideoFolder&) = delete;

    bool Ok() const { return m_ok; }
    const std::wstring& Folder() const { return m_folder; }   // with the trailing backslash
    std::wstring File(const std::wstring& name) const { return m_folder + name; }
    // Removes the folder with everything in it; true when it is gone.
    bool Delete() const;

private:
    testing_support::RegistryBackup m_myVideos;
    testing_support::TempDir m_dir;
    std::wstring m_folder;
    bool m_ok;
};

// Drive L: (a small tmpfs) made large enough for the application to record (free space above
// its 1200 MB limit, which costs no memory until written), with My Videos on L:\Videos. The
// size of a tmpfs can only change from the Unix side: a shell started through Wine (which runs
// Unix programs from CreateProcess) remounts it, and the test waits for the new size. Without
// drive L: or the right to remount, Ok() is false and Why() says why (the test fails under CI, else skips).
// Afterwards the clips and the folder go, L: gets its size back and My Videos its value.
class LowDiskVideos {
public:
    LowDiskVideos();
    ~LowDiskVideos();
    LowDiskVideos(const LowDiskVideos&) = delete;
    LowDiskVideos& operator=(const LowDiskVideos&) = delete;

    bool Ok() const { return m_why.empty(); }
    const std::string& Why() const { return m_why; }
    static const wchar_t kFolder[];   // L:\Videos\ (with the backslash)

    // The disk fills: L: shrinks to what is used now plus `leaveKB`. True once it has.
    bool FillUp(ULONGLONG leaveKB);

private:
    bool Resize(const std::string& sizeExpression, ULONGLONG expectTotalAtMost, ULONGLONG expectTotalAtLeast);

    testing_support::RegistryBackup m_myVideos;
    std::string m_unixPath;
    ULONGLONG m_originalTotal = 0;
    bool m_resized = false;
    std::string m_why;
};

}  // namespace apptest
