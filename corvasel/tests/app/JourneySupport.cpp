#include "JourneySupport.h"

#include <commctrl.h>
#include <shlwapi.h>
#include <wincodec.h>
#include <wrl/client.h>

#include <cmath>

#include "AviReader.h"
#include "FramePattern.h"
#include "JpegEncoder.h"
#include "MainWindowControls.h"
#include "ProcessRun.h"
#include "RegistryBackup.h"

using Microsoft::WRL::ComPtr;

namespace journey {

namespace {

const wchar_t kHardwareRoot[] = L"Software\\Glimmora Testbed\\Hardware\\";
const long kManual = 2;   // VideoProcAmp_Flags_Manual

struct StoredSetting {
    LONG value;
    LONG flags;
};

int RunRegistrationTool(const std::wstring& arguments) {
    const std::wstring tool = ExeFolder() + L"testbed_register.exe";
    return static_cast<int>(RunToExit(L"\"" + tool + L"\" " + arguments, 120000));
}

// COM for the test thread's picture decoder; the thread stays in COM until the program ends.
bool EnterCom() {
    static const HRESULT hr = ::CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    return SUCCEEDED(hr) || hr == RPC_E_CHANGED_MODE;
}

// Colour bars of the camera, with a tolerance for the colour conversions on the way.
int CountNear(const BitmapPixels& pixels, COLORREF colour) {
    return pixels.Count(colour, 48);
}

}  // namespace

const wchar_t kDefaultDevice[] = L"usb#vid_7b22&pid_1b13&mi_00#7&2e1199ef&0&0000";

FreshHardware::FreshHardware() : m_ok(RunRegistrationTool(L"reset-hardware") == 0) {}

FreshHardware::~FreshHardware() {
    RunRegistrationTool(L"reset-hardware");
}

std::wstring HardwareKey(const std::wstring& device) {
    return kHardwareRoot + device;
}

bool ReadCameraSetting(const std::wstring& device, long property, long* value, long* flags) {
    StoredSetting setting = {};
    DWORD size = sizeof(setting);
    const std::wstring name = L"ProcAmp " + std::to_wstring(property);
    if (::RegGetValueW(HKEY_CURRENT_USER, HardwareKey(device).c_str(), name.c_str(), RRF_RT_REG_BINARY, nullptr,
                       &setting, &size) != ERROR_SUCCESS ||
        size != sizeof(setting))
        return false;
    *value = setting.value;
    *flags = setting.flags;
    return true;
}

bool WriteCameraSetting(const std::wstring& device, long property, long value) {
    const StoredSetting setting = {value, kManual};
    return SetRegistryValue(HKEY_CURRENT_USER, HardwareKey(device), L"ProcAmp " + std::to_wstring(property),
                            REG_BINARY, &setting, sizeof(setting));
}

bool ReadSetting(const std::wstring& key, const std::wstring& name, int* value) {
    BYTE data[8] = {};
    DWORD size = sizeof(data);
    if (::RegGetValueW(HKEY_CURRENT_USER, key.c_str(), name.c_str(), RRF_RT_REG_BINARY | RRF_RT_REG_DWORD, nullptr,
                       data, &size) != ERROR_SUCCESS ||
        size != 4)
        return false;
    *value = static_cast<int>(data[0] | (data[1] << 8) | (data[2] << 16) | (static_cast<DWORD>(data[3]) << 24));
    return true;
}

std::vector<std::wstring> SettingsCameras() {
    std::vector<std::wstring> names;
    HKEY key = nullptr;
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, apptest::SettingsKey::kRoot, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return names;
    WCHAR name[512];
    for (DWORD i = 0;; ++i) {
        DWORD length = ARRAYSIZE(name);
        if (::RegEnumKeyExW(key, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        names.push_back(name);
    }
    ::RegCloseKey(key);
    return names;
}

Picture ReadPicture(const std::wstring& path) {
    Picture picture;
    if (!EnterCom()) return picture;
    ComPtr<IWICImagingFactory> factory;
    if (FAILED(::CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&factory))))
        return picture;
    ComPtr<IWICBitmapDecoder> decoder;
    if (FAILED(factory->CreateDecoderFromFilename(path.c_str(), nullptr, GENERIC_READ, WICDecodeMetadataCacheOnDemand,
                                                  &decoder)))
        return picture;
    GUID container = GUID_NULL;
    if (FAILED(decoder->GetContainerFormat(&container)) || container != GUID_ContainerFormatJpeg) return picture;
    ComPtr<IWICBitmapFrameDecode> frame;
    ComPtr<IWICFormatConverter> converter;
    UINT width = 0, height = 0;
    if (FAILED(decoder->GetFrame(0, &frame)) || FAILED(frame->GetSize(&width, &height)) ||
        FAILED(factory->CreateFormatConverter(&converter)) ||
        FAILED(converter->Initialize(frame.Get(), GUID_WICPixelFormat24bppBGR, WICBitmapDitherTypeNone, nullptr, 0,
                                     WICBitmapPaletteTypeCustom)))
        return picture;
    const UINT stride = (width * 3 + 3) & ~3u;
    std::vector<BYTE> pixels(static_cast<size_t>(stride) * height);
    if (FAILED(converter->CopyPixels(nullptr, stride, static_cast<UINT>(pixels.size()), pixels.data()))) return picture;
    picture.decoded = true;
    picture.width = static_cast<int>(width);
    picture.height = static_cast<int>(height);
    picture.camera = testbed::FramePattern::DecodeBgr24(pixels.data(), picture.width, picture.height, stride, false,
                                                       &picture.frame);
    return picture;
}

bool WriteTestPicture(const std::wstring& path, int width, int height, uint32_t frame) {
    if (!EnterCom()) return false;
    const size_t stride = static_cast<size_t>(width) * 3;
    std::vector<uint8_t> bgr(stride * height);
    testbed::FramePattern::RenderBgr24(frame, width, height, bgr.data(), stride);
    testbed::JpegEncoder encoder;
    std::vector<uint8_t> jpeg(bgr.size() + 4096);
    size_t written = 0;
    if (FAILED(encoder.Initialize()) ||
        FAILED(encoder.Encode(bgr.data(), width, height, stride, jpeg.data(), jpeg.size(), &written)))
        return false;
    jpeg.resize(written);
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD done = 0;
    const bool ok = ::WriteFile(file, jpeg.data(), static_cast<DWORD>(jpeg.size()), &done, nullptr) && done == jpeg.size();
    ::CloseHandle(file);
    return ok;
}

Clip ReadClip(const std::wstring& path) {
    Clip clip;
    ComPtr<IStream> stream;
    if (FAILED(::SHCreateStreamOnFileEx(path.c_str(), STGM_READ | STGM_SHARE_DENY_NONE, 0, FALSE, nullptr, &stream)))
        return clip;
    avi::AviReader reader;
    if (FAILED(reader.Open(stream.Get()))) return clip;
    clip.readable = true;
    for (size_t i = 0; i < reader.StreamCount(); ++i) {
        const avi::StreamInfo& info = reader.Stream(i);
        if (info.IsAudio()) {
            clip.audio = true;
            clip.audioChunks = info.chunks.size();
            continue;
        }
        if (!info.IsVideo() || info.format.size() < sizeof(BITMAPINFOHEADER)) continue;
        BITMAPINFOHEADER header;
        memcpy(&header, info.format.data(), sizeof(header));
        clip.width = header.biWidth;
        clip.height = std::abs(header.biHeight);
        clip.videoSeconds = info.LengthSeconds();
        clip.videoFrames = info.chunks.size();
        std::vector<BYTE> data;
        uint32_t number = 0;
        if (header.biCompression == MAKEFOURCC('Y', 'U', 'Y', '2') && !info.chunks.empty() &&
            SUCCEEDED(reader.ReadChunk(i, 0, &data)) &&
            data.size() >= static_cast<size_t>(clip.width) * clip.height * 2)
            clip.cameraFrame = testbed::FramePattern::DecodeYuy2(data.data(), clip.width, clip.height, &number);
    }
    return clip;
}

int StripCount(const AppProcess& app) {
    auto answer = app.Send(app.Control(IDC_THUMBNAIL_LIST), LVM_GETITEMCOUNT, 0, 0);
    return answer ? static_cast<int>(*answer) : -1;
}

int StripSelected(const AppProcess& app) {
    auto answer = app.Send(app.Control(IDC_THUMBNAIL_LIST), LVM_GETSELECTEDCOUNT, 0, 0);
    return answer ? static_cast<int>(*answer) : -1;
}

int ResolutionEntries(const AppProcess& app) {
    auto answer = app.Send(app.Control(IDC_RESOLUTION_SEL), LB_GETCOUNT, 0, 0);
    return answer ? static_cast<int>(*answer) : -1;
}

bool ShowsColourBars(const AppProcess& app, HWND window, SIZE video, std::string* what) {
    const BitmapPixels pixels = app.CaptureClient(window);
    const int area = pixels.width * pixels.height;
    const int yellow = CountNear(pixels, RGB(191, 191, 0));
    const int cyan = CountNear(pixels, RGB(0, 191, 191));
    const int magenta = CountNear(pixels, RGB(191, 0, 191));
    if (what)
        *what = std::to_string(pixels.width) + "x" + std::to_string(pixels.height) + " yellow " + std::to_string(yellow) +
                " cyan " + std::to_string(cyan) + " magenta " + std::to_string(magenta);
    // Each bar is an eighth of the width, less the band at the top and what scaling blurs.
    const int least = (video.cx > 0 ? video.cx * video.cy : area) / 20;
    return area > 0 && yellow > least && cyan > least && magenta > least;
}

bool WaitForRecordedSeconds(const AppProcess& app, int seconds, int from) {
    return app.Log().WaitFor("m_recordLenthInSec=" + std::to_string(seconds) + " (0: Not Full, 1: Full)",
                             kAppWaitMs, from);
}

}  // namespace journey
