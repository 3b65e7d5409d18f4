// What the start-up tests look at beyond the driver: the live picture on the screen (the test
// camera's frame number and colour bars, decoded from the pixels the preview area shows), the
// application's bitmap resources to compare with the screen, the filter graphs a process has in
// the running object table, the test bed's device paths, and what the camera was asked by
// SetFormat.
//
// Threads: one test thread (COM entered by the caller where a function says so).
#pragma once
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "AppProcess.h"
#include "FormatRequest.h"

namespace apptest {

using namespace testing_support;

// The test camera's picture decoded from screen pixels (top-down, as captured).
struct ScreenFrame {
    bool decoded = false;   // the number band holds a valid frame number
    uint32_t number = 0;
    int barColours = 0;     // how many of the eight colour bars cover at least 5 % of the picture
};
ScreenFrame DecodeScreenFrame(const BitmapPixels& pixels);
// The preview area (IDC_PREVIEW) as the screen shows it.
ScreenFrame ReadPreview(const AppProcess& app);
// Waits until the preview shows a decodable frame numbered above `after`.
std::optional<ScreenFrame> WaitForPreviewFrame(const AppProcess& app, uint32_t after = 0,
                                               DWORD timeoutMs = kAppWaitMs);

// Share of pixels (0 to 1) of `shown` that match the bitmap resource `id` of corvasel.exe
// (colour difference up to `tolerance` per channel), compared at the same positions; 0 when the
// sizes differ or the bitmap cannot be loaded.
double MatchWithBitmap(const BitmapPixels& shown, const std::wstring& exePath, int id, int tolerance = 8);

// Running-object-table entries of the process's filter graphs ("FilterGraph %08x pid %08x").
// COM must be entered on the calling thread.
std::vector<std::wstring> RotGraphNames(DWORD pid);
// The filters of the process's first graph in the table, read from this process through the
// table (Wine 8 marshals the graph and its filters); nothing when they cannot be read.
struct GraphFilter {
    std::wstring name;
    CLSID classId;
};
std::optional<std::vector<GraphFilter>> RotGraphFilters(DWORD pid);
// Their names, sorted, without the converters Connect may have put in ("Color Space Converter").
std::vector<std::wstring> OwnFilterNames(const std::vector<GraphFilter>& filters);

// The device path the registration tool gives the n-th camera with these ids (VID_xxxx&PID_yyyy).
std::wstring TestbedDevicePath(const std::wstring& idText, size_t occurrence = 0,
                               const std::wstring& pathExtra = std::wstring());
// The application's settings key of a camera (under HKEY_CURRENT_USER).
std::wstring SettingsKeyOf(const std::wstring& devicePath);

// The last SetFormat request the camera with this device path saw; none when it saw none since
// the last ForgetFormatRequest.
std::optional<testbed::FormatRequest> LastFormatRequest(const std::wstring& devicePath);
void ForgetFormatRequest(const std::wstring& devicePath);

// Where the video window (the renderer's window, the preview area's child) lies in the preview
// area's client area: left, top, width and height; none while there is no video window.
std::optional<RECT> VideoWindowPlacement(const AppProcess& app);
// Waits until the video window lies at the placement (left, top, width, height) that the
// preview of a resolution code has in the large or the small layout; the failure names both.
::testing::AssertionResult VideoWindowPlacedFor(const AppProcess& app, int code, bool largeLayout);

// The resolution drop-down's entries (IDC_RESOLUTION_SEL), read from the list box.
std::vector<std::wstring> MenuEntries(const AppProcess& app);

// Lines of the log that contain the needle, in order (for order checks).
std::vector<std::string> LinesWith(const AppLog& log, const std::string& needle);

}  // namespace apptest
