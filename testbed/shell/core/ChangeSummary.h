// From a delivery's folder changes to the shell notifications a process announces itself:
// per watched folder one notification, as the shell combines a folder's many events into one
// SHCNE_UPDATEDIR. A single changed path gives its own event (SHCNE_CREATE, SHCNE_MKDIR,
// SHCNE_DELETE, SHCNE_UPDATEITEM, SHCNE_UPDATEDIR for a folder); several, or lost events, give
// SHCNE_UPDATEDIR of the watched folder. Changes the process made itself are left out first.
// Any thread.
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

// madeHere(fullPath, change): whether this process made that change itself.
std::vector<ShellNotification> SummarizeChanges(
    const std::vector<FolderChanges>& folders,
    const std::function<bool(const std::wstring& fullPath, const PathChange& change)>& madeHere);

}  // namespace shellnotify
