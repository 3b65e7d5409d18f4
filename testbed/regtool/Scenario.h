// Scenario: which simulated devices the test prefix shows, in which order, and how each camera
// is registered; parsed from the registration tool's install options. Plain data; any thread.
//
//   --camera SPEC     add a camera (repeatable; the order given is the enumeration order)
//   --no-camera       no camera at all (the default is one camera, "4")
//   --no-audio        no audio input device
//   --no-pause-audio  the pause-audio filter is not registered
//   --no-standins     Wine's own platform pieces instead of the stand-ins (tbstandins.dll, and
//                     the shell stand-ins: change notifications, the open handler)
//   --vmr9            the stand-ins leave VMR-9 available (it draws nothing under Xvfb)
//
// SPEC is ID[,OPTION]... with ID one of 1 to 6 (that entry of the supported-camera list),
// u1 to u3 (that entry of the unsupported list) or VID_xxxx&PID_yyyy (any USB ids, any case).
// OPTIONs are the personality options of CameraOptions (hd720, notopology, noxunode, vpat0,
// badbridge, nogain, refuseset, failsetformat, failgetformat, vih2) and the registration
// options nofriendlyname (the device has no "FriendlyName"), ownclsid (its "CLSID" is the
// camera's own class id instead of the kernel-streaming proxy's) and name=TEXT (the friendly
// name; takes the rest of SPEC).
// pathextra=TEXT adds TEXT to the device path's instance part (no '#', '\', '/' or braces):
// a second USB id in the path, or a path thousands of characters long.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "CameraPersonality.h"

namespace testbed {

struct CameraSpec {
    std::wstring idText;  // "VID_xxxx&PID_yyyy", upper case
    CameraOptions options;
    bool hasFriendlyName = true;
    bool ownClassId = false;
    std::wstring friendlyName;  // empty: the default name
    std::wstring pathExtra;     // added to the device path's instance part

    static bool Parse(const std::wstring& text, CameraSpec* spec, std::wstring* error);
};

// A camera as it is written to the registry.
struct CameraRegistration {
    std::wstring instanceName;  // sorts in scenario order
    std::wstring friendlyName;  // written unless hasFriendlyName is false
    bool hasFriendlyName;
    std::wstring devicePath;
    CLSID classId;
    std::wstring optionsText;
};

struct Scenario {
    static constexpr size_t kMaxCameras = 99;
    static constexpr wchar_t kInstancePrefix[] = L"Glimmora Testbed ";
    static constexpr wchar_t kAudioInstanceName[] = L"Glimmora Testbed Microphone";
    static constexpr wchar_t kAudioFriendlyName[] = L"Microphone (Glimmora Testbed Audio)";

    std::vector<CameraSpec> cameras;
    bool audio = true;
    bool pauseAudio = true;
    bool standins = true;
    bool vmr9 = false;

    // The install options (everything after the command); false with a message on bad input.
    static bool Parse(const std::vector<std::wstring>& args, Scenario* scenario, std::wstring* error);
    std::vector<CameraRegistration> CameraRegistrations() const;

    // The device path of the n-th camera (from 0) with these ids among cameras of the same ids:
    // \\?\usb#vid_xxxx&pid_yyyy&mi_00#7&<hash>&0&000n<extra>#{65e8773d-8f56-11d0-a3b9-00a0c9223196}\global
    static std::wstring DevicePathFor(const std::wstring& idText, size_t occurrence,
                                      const std::wstring& extra = std::wstring());
};

}  // namespace testbed
