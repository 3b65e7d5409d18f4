#include "CameraSettingsSupport.h"

#include <dshow.h>

#include <cwctype>

#include <win/UniqueRegKey.h>

#include "AppTestSupport.h"
#include "CameraPersonality.h"
#include "FileUtil.h"
#include "MainWindowControls.h"
#include "RegistryBackup.h"
#include "RegistryHardwareState.h"
#include "Scenario.h"
#include "VideoProcAmpModel.h"

namespace apptest {

namespace {

struct StoredSetting {   // how the test bed keeps a picture setting
    LONG value;
    LONG flags;
};

std::wstring Upper(std::wstring text) {
    for (wchar_t& c : text) c = static_cast<wchar_t>(std::towupper(c));
    return text;
}

}  // namespace

const SettingName kPictureSettings[8] = {
    {L"Brightness", kBrightness, 8}, {L"Contrast", kContrast, 32}, {L"Hue", kHue, 2},
    {L"Saturation", kSaturation, 64}, {L"Sharpness", kSharpness, 3}, {L"Gamma", kGamma, 120},
    {L"BackLight", kBackLight, 1},    {L"Gain", kGain, 16},
};
const wchar_t kPowerlineName[] = L"PowerlineFrequency";

std::optional<LONG> RawValue::Long() const {
    if (!exists || data.size() != 4) return std::nullopt;
    return static_cast<LONG>(static_cast<DWORD>(data[0]) | static_cast<DWORD>(data[1]) << 8 |
                             static_cast<DWORD>(data[2]) << 16 | static_cast<DWORD>(data[3]) << 24);
}

RawValue ReadRawValue(HKEY root, const std::wstring& key, const std::wstring& name) {
    RawValue value;
    win::UniqueRegKey handle;
    if (::RegOpenKeyExW(root, key.c_str(), 0, KEY_QUERY_VALUE, handle.Put()) != ERROR_SUCCESS) return value;
    DWORD size = 0;
    if (::RegQueryValueExW(handle.Get(), name.c_str(), nullptr, &value.type, nullptr, &size) != ERROR_SUCCESS)
        return value;
    value.data.resize(size);
    if (::RegQueryValueExW(handle.Get(), name.c_str(), nullptr, &value.type, size ? value.data.data() : nullptr,
                           &size) != ERROR_SUCCESS)
        return RawValue();
    value.data.resize(size);
    value.exists = true;
    return value;
}

bool WriteRawValue(HKEY root, const std::wstring& key, const std::wstring& name, DWORD type, const void* data,
                   DWORD size) {
    return SetRegistryValue(root, key, name, type, data, size);
}

bool WriteBinaryLong(HKEY root, const std::wstring& key, const std::wstring& name, LONG value) {
    const DWORD v = static_cast<DWORD>(value);
    const BYTE bytes[4] = {static_cast<BYTE>(v), static_cast<BYTE>(v >> 8), static_cast<BYTE>(v >> 16),
                           static_cast<BYTE>(v >> 24)};
    return SetRegistryValue(root, key, name, REG_BINARY, bytes, sizeof(bytes));
}

std::vector<std::wstring> ValueNames(HKEY root, const std::wstring& key) {
    std::vector<std::wstring> names;
    win::UniqueRegKey handle;
    if (::RegOpenKeyExW(root, key.c_str(), 0, KEY_QUERY_VALUE, handle.Put()) != ERROR_SUCCESS) return names;
    for (DWORD i = 0;; ++i) {
        wchar_t name[256];
        DWORD length = 256;
        if (::RegEnumValueW(handle.Get(), i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        names.emplace_back(name, length);
    }
    return names;
}

std::vector<std::wstring> SubKeyNames(HKEY root, const std::wstring& key) {
    std::vector<std::wstring> names;
    win::UniqueRegKey handle;
    if (::RegOpenKeyExW(root, key.c_str(), 0, KEY_ENUMERATE_SUB_KEYS, handle.Put()) != ERROR_SUCCESS) return names;
    for (DWORD i = 0;; ++i) {
        wchar_t name[256];
        DWORD length = 256;
        if (::RegEnumKeyExW(handle.Get(), i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        names.emplace_back(name, length);
    }
    return names;
}

TestCamera::TestCamera(const std::wstring& idText, size_t occurrence)
    : m_devicePath(testbed::Scenario::DevicePathFor(Upper(idText), occurrence)) {
    const std::wstring upper = Upper(m_devicePath);
    const size_t start = upper.find(L"?\\") + 2;
    const size_t end = upper.find(L'{');
    m_settingsKey = L"Software\\Kavrel\\Glimmora\\" + upper.substr(start, end - start);
    testbed::CameraPersonality personality;
    testbed::CameraPersonality::Parse(m_devicePath, L"", &personality, nullptr);
    m_hardwareKey = testbed::RegistryHardwareState::KeyPathFor(personality.HardwareKey());
}

std::optional<LONG> TestCamera::Hardware(long property) const {
    testbed::RegistryHardwareState state(HKEY_CURRENT_USER, m_hardwareKey);
    StoredSetting stored = {};
    if (!state.Load(testbed::VideoProcAmpModel::ValueName(property), &stored, sizeof(stored))) return std::nullopt;
    return stored.value;
}

bool TestCamera::SetHardware(long property, LONG value) const {
    testbed::RegistryHardwareState state(HKEY_CURRENT_USER, m_hardwareKey);
    const StoredSetting stored = {value, VideoProcAmp_Flags_Manual};
    return state.Store(testbed::VideoProcAmpModel::ValueName(property), &stored, sizeof(stored));
}

bool TestCamera::ResetHardware() const {
    return DeleteRegistryTree(HKEY_CURRENT_USER, m_hardwareKey) || !RegistryKeyExists(HKEY_CURRENT_USER, m_hardwareKey);
}

BitmapPixels AppBitmap(UINT id) {
    BitmapPixels pixels;
    const std::wstring exe = ExeFolder() + L"corvasel.exe";
    HMODULE module = ::LoadLibraryExW(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (!module) return pixels;
    HBITMAP bitmap = static_cast<HBITMAP>(
        ::LoadImageW(module, MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    if (bitmap) {
        pixels = ReadBitmapPixels(bitmap);
        ::DeleteObject(bitmap);
    }
    ::FreeLibrary(module);
    return pixels;
}

UINT ShownBitmap(const AppProcess& app, HWND window, const std::vector<UINT>& candidates) {
    const BitmapPixels shown = app.CaptureClient(window);
    if (shown.pixels.empty()) return 0;
    UINT best = 0;
    long bestDiffering = -1;
    for (UINT id : candidates) {
        const BitmapPixels picture = AppBitmap(id);
        if (picture.pixels.empty()) continue;
        const int width = picture.width < shown.width ? picture.width : shown.width;
        const int height = picture.height < shown.height ? picture.height : shown.height;
        long differing = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const COLORREF a = shown.At(x, y), b = picture.At(x, y);
                if (std::abs(GetRValue(a) - GetRValue(b)) > 8 || std::abs(GetGValue(a) - GetGValue(b)) > 8 ||
                    std::abs(GetBValue(a) - GetBValue(b)) > 8)
                    ++differing;
            }
        }
        if (bestDiffering < 0 || differing < bestDiffering) {
            bestDiffering = differing;
            best = id;
        }
    }
    return best;
}

bool ClickResolutionEntry(AppProcess& app, int index) {
    HWND list = app.Control(IDC_RESOLUTION_SEL);
    if (!app.Info(list).Visible()) return false;
    RECT item = {};
    auto itemRect = [&] {
        const std::optional<LRESULT> result = app.Send(list, LB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&item));
        return result && *result != LB_ERR;
    };
    if (!itemRect()) return false;
    // Out of view below, or above (a selection made while the list was hidden at height 0
    // scrolls it down to that entry).
    if (item.top < 0 || item.bottom > app.Info(list).ClientHeight()) {
        app.Send(list, LB_SETTOPINDEX, index, 0);
        if (!itemRect()) return false;
    }
    const POINT at = {(item.left + item.right) / 2, (item.top + item.bottom) / 2};
    // The choice closes the list (while recording too): an open list after the click means the
    // click never came.
    return DeliverClickAt(app, "resolution entry click", list, at, 1, [&] { return !app.Info(list).Visible(); });
}

bool EnableFilterLog(AppFolder& folder) {
    return folder.WriteFile(L"pexa.ini", "[DEBUG]\r\nLOG_LEVEL=3\r\n");
}

AppLog FilterLog(const AppFolder& folder) {
    return AppLog(folder.File(L"pexa.log"));
}

}  // namespace apptest
