// The registry key, under HKEY_CURRENT_USER, in which the application keeps one camera's
// picture settings: "Software\Kavrel\Glimmora\" followed by the part of the camera's device
// path between "?\" and "{" (the caller passes the path upper-cased).
//
// Threads: any (a pure function).
#pragma once
#include <afx/Afx.h>

// Characters a key path may have, its terminator included (the dialog keeps it in a buffer of
// this size).
const int kSettingsKeyChars = MAX_PATH;

// The key path for the device path; empty when the path names no camera of its own: nothing
// lies between "?\" and "{" (the key would be the settings root that all cameras share), or the
// key would not fit kSettingsKeyChars (cut short, it could name another camera's key).
CString SettingsKeyPath(const CString& strDevicePath);
