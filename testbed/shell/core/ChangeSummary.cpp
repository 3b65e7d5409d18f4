#include "ChangeSummary.h"

#include <shlobj.h>

#include "ChangePath.h"

namespace shellnotify {

namespace {

LONG EventOf(const PathChange& change) {
    switch (change.change) {
        case NetChange::Created:
            return change.directory ? SHCNE_MKDIR : SHCNE_CREATE;
        case NetChange::Deleted:
            return SHCNE_DELETE;
        case NetChange::Updated:
        default:
            return change.directory ? SHCNE_UPDATEDIR : SHCNE_UPDATEITEM;
    }
}

}  // namespace

std::vector<ShellNotification> SummarizeChanges(
    const std::vector<FolderChanges>& folders,
    const std::function<bool(const std::wstring& fullPath, const PathChange& change)>& madeHere) {
    std::vector<ShellNotification> notifications;
    for (const FolderChanges& folder : folders) {
        if (folder.overflow) {
            // Which paths changed, and who changed them, is lost.
            notifications.push_back(ShellNotification{SHCNE_UPDATEDIR, folder.folder});
            continue;
        }
        const PathChange* single = nullptr;
        size_t count = 0;
        for (const PathChange& change : folder.changes) {
            if (madeHere(JoinPath(folder.folder, change.relativePath), change)) continue;
            single = &change;
            ++count;
        }
        if (count == 1)
            notifications.push_back(ShellNotification{EventOf(*single), JoinPath(folder.folder, single->relativePath)});
        else if (count > 1)
            notifications.push_back(ShellNotification{SHCNE_UPDATEDIR, folder.folder});
    }
    return notifications;
}

}  // namespace shellnotify
