// How the service and the in-process hook name a file the same way: a Win32 path
// ("C:\users\me\Pictures\IMG0001.jpg") and the NT path the file functions pass down
// ("\??\C:\users\me\Pictures\IMG0001.jpg") give the same key, whatever the letter case.
// PathKey allocates nothing and takes no lock, so the file-function hooks may call it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace shellnotify {

// A 64-bit hash of the path without its "\??\" prefix, lower-cased.
uint64_t PathKey(const wchar_t* path, size_t chars);
inline uint64_t PathKey(const std::wstring& path) { return PathKey(path.c_str(), path.size()); }

// root + "\" + relative (no doubled separator).
std::wstring JoinPath(const std::wstring& root, const std::wstring& relative);

// Whether `path` is `folder` itself or lies below it (case-insensitive, whole components).
bool PathIsWithin(const std::wstring& path, const std::wstring& folder);

}  // namespace shellnotify
