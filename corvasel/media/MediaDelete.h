// Deleting one file of the media library: it is renamed to its temporary name and removed under
// that name; when it cannot be renamed it is removed under its own name. A file that cannot be
// removed stays under its own name (renamed back) and is named in the trace log.
//
// Threads: the user-interface thread (any one thread at a time).
#pragma once
#include <afx/Afx.h>

// True when the file is gone. bClip chooses the trace line and the temporary name.
bool DeleteMediaFile(const CString& strPath, bool bClip);
