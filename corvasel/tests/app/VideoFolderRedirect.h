// VideoFolderRedirect: My Videos moved to another folder for the object's life (the current
// user's "User Shell Folders" value "My Videos", Wine 8's name, and the "Shell Folders" copy
// Wine keeps), put back as they were afterwards. Programs started meanwhile, the application
// and MediaFolders made after it, take their video folder from there.
//
// Threads: one test thread.
#pragma once
#include <string>

#include "RegistryBackup.h"

namespace apptest {

class VideoFolderRedirect {
public:
    explicit VideoFolderRedirect(const std::wstring& folder);
    bool Ok() const { return m_ok; }

private:
    testing_support::RegistryBackup m_user;
    testing_support::RegistryBackup m_shell;
    bool m_ok;
};

}  // namespace apptest
