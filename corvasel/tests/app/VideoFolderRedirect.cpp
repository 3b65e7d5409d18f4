#include "VideoFolderRedirect.h"

namespace apptest {

namespace {

const wchar_t kUserShellFolders[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
const wchar_t kShellFolders[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
// Wine 8 names the video folder "My Videos" (Windows XP: "My Video").
const wchar_t kMyVideo[] = L"My Videos";

}  // namespace

VideoFolderRedirect::VideoFolderRedirect(const std::wstring& folder)
    : m_user(HKEY_CURRENT_USER, kUserShellFolders, kMyVideo),
      m_shell(HKEY_CURRENT_USER, kShellFolders, kMyVideo),
      m_ok(testing_support::SetRegistryValue(HKEY_CURRENT_USER, kUserShellFolders, kMyVideo, REG_EXPAND_SZ,
                                             folder.c_str(), static_cast<DWORD>((folder.size() + 1) * sizeof(wchar_t))) &&
           testing_support::SetRegistryString(HKEY_CURRENT_USER, kShellFolders, kMyVideo, folder)) {}

}  // namespace apptest
