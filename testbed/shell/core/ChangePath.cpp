#include "ChangePath.h"

#include <cwctype>

namespace shellnotify {

namespace {

wchar_t Lower(wchar_t c) {
    if (c < 0x80) return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c - L'A' + L'a') : c;
    return static_cast<wchar_t>(std::towlower(c));
}

bool HasNtPrefix(const wchar_t* path, size_t chars) {
    return chars >= 4 && path[0] == L'\\' && path[1] == L'?' && path[2] == L'?' && path[3] == L'\\';
}

}  // namespace

uint64_t PathKey(const wchar_t* path, size_t chars) {
    if (HasNtPrefix(path, chars)) {
        path += 4;
        chars -= 4;
    }
    uint64_t hash = 14695981039346656037ull;  // FNV-1a
    for (size_t i = 0; i < chars; ++i) {
        const uint16_t unit = static_cast<uint16_t>(Lower(path[i]));
        hash = (hash ^ (unit & 0xFF)) * 1099511628211ull;
        hash = (hash ^ (unit >> 8)) * 1099511628211ull;
    }
    return hash;
}

std::wstring JoinPath(const std::wstring& root, const std::wstring& relative) {
    if (relative.empty()) return root;
    if (!root.empty() && root.back() == L'\\') return root + relative;
    return root + L"\\" + relative;
}

bool PathIsWithin(const std::wstring& path, const std::wstring& folder) {
    size_t folderChars = folder.size();
    while (folderChars > 0 && folder[folderChars - 1] == L'\\') --folderChars;
    if (path.size() < folderChars) return false;
    for (size_t i = 0; i < folderChars; ++i)
        if (Lower(path[i]) != Lower(folder[i])) return false;
    return path.size() == folderChars || path[folderChars] == L'\\';
}

}  // namespace shellnotify
