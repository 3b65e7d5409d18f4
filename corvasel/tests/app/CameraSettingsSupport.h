// What the application's settings, resolution and preview tests share: a test bed camera seen
// from both sides of the application (its settings key under Software\Kavrel\Glimmora and its
// picture settings as the test bed keeps them in the prefix), registry values read raw, the
// application's resource pictures, and the trace lines of the down scaler (pexa.log).
//
// Threads: one test thread.
#pragma once
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "AppProcess.h"
#include "PixelCanvas.h"

namespace apptest {

using namespace testing_support;

// IAMVideoProcAmp properties the application keeps, and the power-line frequency.
enum PictureProperty : long {
    kBrightness = 0,
    kContrast = 1,
    kHue = 2,
    kSaturation = 3,
    kSharpness = 4,
    kGamma = 5,
    kBackLight = 8,
    kGain = 9,
    kPowerline = 13,
};

// A registry value as stored: its type and bytes; `exists` false when there is none.
struct RawValue {
    bool exists = false;
    DWORD type = REG_NONE;
    std::vector<BYTE> data;
    // The 4 bytes as a little-endian number; nullopt unless exactly 4 bytes.
    std::optional<LONG> Long() const;
};

RawValue ReadRawValue(HKEY root, const std::wstring& key, const std::wstring& name);
bool WriteRawValue(HKEY root, const std::wstring& key, const std::wstring& name, DWORD type, const void* data,
                   DWORD size);
bool WriteBinaryLong(HKEY root, const std::wstring& key, const std::wstring& name, LONG value);
// Names of a key's values / sub keys (empty when the key is missing).
std::vector<std::wstring> ValueNames(HKEY root, const std::wstring& key);
std::vector<std::wstring> SubKeyNames(HKEY root, const std::wstring& key);

// One simulated camera, by the USB ids of its supported-list entry and its place among cameras
// of the same ids (the test bed's device paths depend on nothing else).
class TestCamera {
public:
    explicit TestCamera(const std::wstring& idText = L"VID_7B22&PID_1B13", size_t occurrence = 0);

    const std::wstring& DevicePath() const { return m_devicePath; }
    // HKCU key in which the application keeps this camera's settings.
    const std::wstring& SettingsKey() const { return m_settingsKey; }
    // HKCU key in which the test bed keeps this camera's hardware state.
    const std::wstring& HardwareKey() const { return m_hardwareKey; }

    // The camera's current value of a property as the hardware holds it: nullopt while it was
    // never written (power-on default).
    std::optional<LONG> Hardware(long property) const;
    // Sets a property on the "hardware" (manual flag), as the camera itself or another program
    // would.
    bool SetHardware(long property, LONG value) const;
    // Forgets the camera's hardware state (power-on values again).
    bool ResetHardware() const;

    // A value of the application's settings key.
    RawValue Setting(const std::wstring& name) const { return ReadRawValue(HKEY_CURRENT_USER, m_settingsKey, name); }
    bool WriteSetting(const std::wstring& name, LONG value) const {
        return WriteBinaryLong(HKEY_CURRENT_USER, m_settingsKey, name, value);
    }
    std::vector<std::wstring> SettingNames() const { return ValueNames(HKEY_CURRENT_USER, m_settingsKey); }

private:
    std::wstring m_devicePath;
    std::wstring m_settingsKey;
    std::wstring m_hardwareKey;
};

// The value names of the settings key, with the property each stands for, in the
// application's order.
struct SettingName {
    const wchar_t* name;
    long property;
    LONG cameraDefault;   // the test bed camera's default
};
extern const SettingName kPictureSettings[8];   // Brightness ... Gain
extern const wchar_t kPowerlineName[];           // "PowerlineFrequency"

// A bitmap resource of corvasel.exe (next to the test program); empty when it cannot be read.
BitmapPixels AppBitmap(UINT id);
// Of the candidate bitmap resources, the one the window's client area shows most like (fewest
// pixels differing by more than a small tolerance, over the bitmap's size from the client's
// top-left corner); 0 when nothing could be compared.
UINT ShownBitmap(const AppProcess& app, HWND window, const std::vector<UINT>& candidates);

// A real click on entry `index` of the open resolution drop-down (IDC_RESOLUTION_SEL), scrolled into
// view first as a user would scroll it, given through AppProcess::DeliverInput; false (the
// reason printed) when it could not be given or never arrived.
bool ClickResolutionEntry(AppProcess& app, int index);

// The down scaler's trace (pexa.log beside the program, written when pexa.ini sets level 3).
// Writes that ini into the folder.
bool EnableFilterLog(AppFolder& folder);
AppLog FilterLog(const AppFolder& folder);

}  // namespace apptest
