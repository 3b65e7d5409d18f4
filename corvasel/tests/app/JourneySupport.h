// What the user journeys check beyond the shared application fixture: the camera's simulated
// hardware (its picture settings), the files the application makes (pictures decoded back to
// the camera's frame, clips read as AVI files), the strip and the drop-down as the user sees
// them, and the preview's pixels (the user's steps themselves are AppUser's).
//
// Threads: one test thread (it enters COM for the picture decoder).
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "AppTestSupport.h"

namespace journey {

using namespace testing_support;

// The test bed's hardware state of every camera forgotten at construction and at the end
// (testbed_register reset-hardware): the camera is new to the machine.
class FreshHardware {
public:
    FreshHardware();
    ~FreshHardware();
    FreshHardware(const FreshHardware&) = delete;
    FreshHardware& operator=(const FreshHardware&) = delete;
    bool Ok() const { return m_ok; }

private:
    bool m_ok;
};

// The hardware key of a camera (HKCU\Software\Glimmora Testbed\Hardware\<device>).
std::wstring HardwareKey(const std::wstring& device);
// The default scenario's camera, as the hardware key and the settings key name it.
extern const wchar_t kDefaultDevice[];
// A picture setting of the camera as its hardware holds it now: value and flags; false when
// never written (power-on value).
bool ReadCameraSetting(const std::wstring& device, long property, long* value, long* flags);
// Changes a picture setting in the camera itself, as the camera's own page would (manual).
bool WriteCameraSetting(const std::wstring& device, long property, long value);

// A 4-byte value of the application's settings key (REG_BINARY or REG_DWORD, little endian).
bool ReadSetting(const std::wstring& key, const std::wstring& name, int* value);
// The names of the settings key's subkeys (one per camera the application met).
std::vector<std::wstring> SettingsCameras();

struct Picture {
    bool decoded = false;   // a JPEG that WIC reads
    int width = 0;
    int height = 0;
    bool camera = false;    // it shows the camera's frame (band with a valid number)
    uint32_t frame = 0;
};
Picture ReadPicture(const std::wstring& path);
// A JPEG of the camera's picture (frame number `frame`) written by the test, as if another
// program had put it there.
bool WriteTestPicture(const std::wstring& path, int width, int height, uint32_t frame);

struct Clip {
    bool readable = false;  // a complete AVI file
    int width = 0;
    int height = 0;
    double videoSeconds = 0;
    size_t videoFrames = 0;
    bool audio = false;
    size_t audioChunks = 0;
    bool cameraFrame = false;   // its first frame (YUY2) carries the camera's frame number
};
Clip ReadClip(const std::wstring& path);

// Items of the thumbnail strip and how many are selected (list-view messages).
int StripCount(const AppProcess& app);
int StripSelected(const AppProcess& app);
// Entries of the resolution drop-down.
int ResolutionEntries(const AppProcess& app);

// The preview area (or a window's client area) shows the camera's colour bars: each of
// yellow, cyan and magenta covers a good part of the video (of that size; {0, 0}: the whole
// window). `what` says what was seen otherwise.
bool ShowsColourBars(const AppProcess& app, HWND window, SIZE video, std::string* what);

// Waits until the record clock's disk check has counted `seconds` (traced every five) in a line
// from index `from` on.
bool WaitForRecordedSeconds(const AppProcess& app, int seconds, int from);

}  // namespace journey
