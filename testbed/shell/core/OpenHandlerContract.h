// The contract between the test bed's open handler (tbopen.exe), its registration and the
// tests that read what it recorded. The handler appends one line per request to the file named
// by the "Log" value of kOpenHandlerKey (HKEY_CURRENT_USER): the path it was given, exactly as
// given, UTF-8, ended by CR LF. Without that value it writes tbopen.log next to itself.
#pragma once

namespace shellnotify {

inline constexpr wchar_t kOpenHandlerProgram[] = L"tbopen.exe";
inline constexpr wchar_t kOpenHandlerKey[] = L"Software\\Glimmora Testbed\\Open Handler";
inline constexpr wchar_t kOpenHandlerLogValue[] = L"Log";
inline constexpr wchar_t kOpenHandlerLogName[] = L"tbopen.log";

}  // namespace shellnotify
