// From a delivery's folder changes to the shell notifications a process announces itself:
// per watched folder one notification, as the shell combines a folder's many events into one
// SHCNE_UPDATEDIR. A single changed path gives its own event (SHCNE_CREATE, SHCNE_MKDIR,
// SHCNE_DELETE, SHCNE_UPDATEITEM, SHCNE_UPDATEDIR for a folder); several, or lost events, give
// SHCNE_UPDATEDIR of the watched folder. The changes a process made itself are taken out
// before (LeaveOut). Any thread.
#pragma once
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "DeliveryBlock.h"

namespace shellnotify {

struct ShellNotification {
    LONG event;         // SHCNE_*
    std::wstring path;  // for SHCNF_PATHW
};

// The changes without those for which made(fullPath, change) is true; folders left with no
// change (and no lost events) are dropped.
std::vector<FolderChanges> LeaveOut(
    const std::vector<FolderChanges>& folders,
    const std::function<bool(const std::wstring& fullPath, const PathChange& change)>& made);

std::vector<ShellNotification> SummarizeChanges(const std::vector<FolderChanges>& folders);

}  // namespace shellnotify
