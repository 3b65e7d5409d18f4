// KernelbaseHooks: sees every file this process opens to change it. Every Win32 file function
// of Wine (CreateFileW, CopyFileW, MoveFileExW, DeleteFileW, and through them the C runtime,
// GDI+ and the shell) reaches the NT file functions through kernelbase.dll's import table;
// Install points those entries (NtCreateFile, NtOpenFile, NtSetInformationFile, NtClose) at
// wrappers that call the original and tell the OwnChangeLog what was opened for changing.
// Opens only for reading cost a few comparisons.
//
// Install runs once, from DllMain (loader lock held); the wrappers run on any thread.
#pragma once
#include "OwnChangeLog.h"

namespace shellnotify {

class KernelbaseHooks {
public:
    // Number of entries hooked (0: kernelbase.dll has none of them, nothing is recorded).
    static int Install(OwnChangeLog* log);
};

}  // namespace shellnotify
