// ShellStandinRegistrar: installs the test bed's shell stand-ins in the prefix and removes them.
//
// - The service tbshellnotify.exe ("GlimmoraTestbedShell", own process, automatic start, so a
//   new session of the prefix starts it too). Install creates or updates it and waits until it
//   runs (restarting it when its program file is newer than the running process); removal
//   stops and deletes it. The hook it has put into running programs stays there, idle.
// - tbopen.exe as the "open" command of .jpg and .avi: HKCR\.jpg and HKCR\.avi name the ProgIDs
//   "GlimmoraTestbed.jpgfile" and "GlimmoraTestbed.avifile" (Wine 8's HKCR is
//   HKLM\Software\Classes only; a ProgID under HKCU\Software\Classes is not seen), whose
//   shell\open\command is "<folder>\tbopen.exe" "%1". What the extension keys named before is
//   kept under HKCU\Software\Glimmora Testbed\Open Handler ("Previous .jpg", or "Created .jpg"
//   when the key was new) and given back by the removal, unless someone changed the association
//   since. Install also points that key's "Log" at <folder>\tbopen.log.
//
// Any thread; no COM needed.
#pragma once
#include <windows.h>

#include <string>

namespace shellnotify {

class ShellStandinRegistrar {
public:
    // moduleFolder: where tbshellnotify.exe, tbshellhook.dll and tbopen.exe are, with a trailing backslash.
    explicit ShellStandinRegistrar(std::wstring moduleFolder);

    HRESULT Install(std::wstring* error);
    HRESULT Uninstall(std::wstring* error);
    // Whether the service is installed.
    static bool Installed();

    static const wchar_t* const kJpegProgId;
    static const wchar_t* const kAviProgId;

private:
    HRESULT InstallService(std::wstring* error);
    HRESULT UninstallService(std::wstring* error);

    std::wstring m_moduleFolder;
};

}  // namespace shellnotify
