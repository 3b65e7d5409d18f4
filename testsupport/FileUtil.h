// Small file helpers for tests.
#pragma once
#include <windows.h>

#include <set>
#include <string>

namespace testing_support {

bool FileExists(const std::wstring& path);
// Whole file as bytes; empty when it cannot be read.
std::string ReadFileBytes(const std::wstring& path);
bool WriteFileBytes(const std::wstring& path, const std::string& bytes);
bool CopyFileTo(const std::wstring& from, const std::wstring& to);
// The names of a folder's files and folders ("." and ".." left out); empty when it cannot be read.
std::set<std::wstring> FilesIn(const std::wstring& folder);
// Folder of the running test program, with a trailing backslash.
std::wstring ExeFolder();
std::string Narrow(const std::wstring& text);   // to the ANSI code page
std::wstring Widen(const std::string& text);
// Any text as hex digits (four per UTF-16 unit) and back, to pass it through a command line
// untouched by quoting rules; FromHex gives an empty text for malformed input.
std::wstring ToHex(const std::wstring& text);
std::wstring FromHex(const std::wstring& hex);

}  // namespace testing_support
