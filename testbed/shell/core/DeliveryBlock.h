// DeliveryBlock: writes and reads the block the service hands to TbShellDeliver in a process
// (layout in ShellNotifyProtocol.h). Reading checks every count and length against the size it
// is given and the block's own total, so a damaged block is refused, never overrun. Any thread.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "ChangeBurst.h"

namespace shellnotify {

// One watched folder's part of a delivery.
struct FolderChanges {
    std::wstring folder;  // full path, as the folder functions give it
    bool overflow = false;
    std::vector<PathChange> changes;  // paths relative to `folder`
};

class DeliveryBlock {
public:
    // An empty vector when the block would pass kMaxBlockBytes.
    static std::vector<unsigned char> Build(const std::vector<FolderChanges>& folders);
    // False (and `folders` cleared) unless `data` holds a whole block of this version within `size` bytes.
    static bool Parse(const void* data, size_t size, std::vector<FolderChanges>* folders);
};

}  // namespace shellnotify
