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

std::vector<FolderChanges> LeaveOut(
    const std::vector<FolderChanges>& folders,
    const std::function<bool(const std::wstring& fullPath, const PathChange& change)>& made) {
    std::vector<FolderChanges> kept;
    for (const FolderChanges& folder : folders) {
        FolderChanges left = {folder.folder, folder.overflow, {}};
        for (const PathChange& change : folder.changes)
            if (!made(JoinPath(folder.folder, change.relativePath), change)) left.changes.push_back(change);
        if (left.overflow || !left.changes.empty()) kept.push_back(std::move(left));
    }
    return kept;
}

std::vector<ShellNotification> SummarizeChanges(const std::vector<FolderChanges>& folders) {
    std::vector<ShellNotification> notifications;
    for (const FolderChanges& folder : folders) {
        // With lost events, which paths changed is not known.
        if (folder.overflow || folder.changes.size() > 1)
            notifications.push_back(ShellNotification{SHCNE_UPDATEDIR, folder.folder});
        else if (folder.changes.size() == 1)
            notifications.push_back(
                ShellNotification{EventOf(folder.changes[0]), JoinPath(folder.folder, folder.changes[0].relativePath)});
    }
    return notifications;
}

}  // namespace shellnotify
