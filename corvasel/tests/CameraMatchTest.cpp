// The camera identification rules: which supported camera a device path names, and which
// stream capabilities count as a native 1280x720 format.
#include <gtest/gtest.h>

#include <climits>

#include "CameraMatch.h"

namespace {

struct PathCase {
    const wchar_t* path;
    bool upperCase;   // the path as discovery passes it: upper-cased first
    int entry;        // 1 to 6, 0 for none
};

int EntryOf(const glimmora::SupportedCamera* camera) {
    return camera ? static_cast<int>(camera - glimmora::kSupportedCameras) + 1 : 0;
}

TEST(CameraMatch, DevicePathNamesTheFirstListedCamera) {
    const PathCase cases[] = {
        // As Windows writes them: lower case, so only the upper-cased path matches.
        {L"\\\\?\\usb#vid_7b22&pid_1b13&mi_00#7&2e1199ef&0&0000#{65e8773d-8f56-11d0-a3b9-00a0c9223196}\\global", true, 4},
        {L"\\\\?\\usb#vid_7b22&pid_1b13&mi_00#7&2e1199ef&0&0000#{65e8773d-8f56-11d0-a3b9-00a0c9223196}\\global", false, 0},
        {L"\\\\?\\USB#VID_7A11&PID_0A01&MI_00#1", false, 1},
        {L"\\\\?\\USB#VID_7B22&PID_1B01#2", false, 2},
        {L"\\\\?\\USB#VID_7B22&PID_1B02#3", false, 3},
        {L"\\\\?\\USB#VID_7C33&PID_2C05#4", false, 5},
        {L"\\\\?\\usb#vid_7c33&pid_2c06#5", true, 6},
        // Two ids in one path: the entry with the lower number wins, wherever it stands.
        {L"\\\\?\\usb#vid_7c33&pid_2c06#vid_7a11&pid_0a01#6", true, 1},
        {L"\\\\?\\usb#vid_7b22&pid_1b13#vid_7c33&pid_2c05#7", true, 4},
        // Unsupported: another vendor, another product, a supported product id under another vendor.
        {L"\\\\?\\usb#vid_7d44&pid_3d01#8", true, 0},
        {L"\\\\?\\usb#vid_7b22&pid_1b99#9", true, 0},
        {L"\\\\?\\usb#vid_7d44&pid_1b13#10", true, 0},
        {L"\\\\?\\usb#vid_7b22&pid_1b1#11", true, 0},
        {L"", true, 0},
    };
    for (const PathCase& c : cases) {
        CString path(c.path);
        if (c.upperCase) path.MakeUpper();
        EXPECT_EQ(c.entry, EntryOf(FindSupportedCameraId(path))) << static_cast<const wchar_t*>(path);
    }
}

TEST(CameraMatch, CapabilitySizeTextAndThe1280x720Rule) {
    const struct {
        LONG width, height;
        const wchar_t* text;
        bool native720;
    } cases[] = {
        {640, 480, L"640 x 480 ", false},
        {1280, 800, L"1280 x 800 ", false},
        {1280, 1024, L"1280 x 1024 ", false},
        {1280, 720, L"1280 x 720 ", true},
        {1280, -720, L"1280 x 720 ", true},    // a top-down format counts by its absolute height
        {720, 1280, L"720 x 1280 ", false},    // portrait: the first "720" starts the text
        {720, -1280, L"720 x 1280 ", false},
        {1280, 1720, L"1280 x 1720 ", true},   // the rule looks at texts, not at numbers
        {0, 0, L"0 x 0 ", false},
        {1280, LONG_MIN, L"1280 x 2147483648 ", false},
    };
    for (const auto& c : cases) {
        const CString text = CapabilitySizeText(c.width, c.height);
        EXPECT_STREQ(c.text, static_cast<const wchar_t*>(text));
        EXPECT_EQ(c.native720, IsNative1280x720(text)) << static_cast<const wchar_t*>(text);
    }
    EXPECT_FALSE(IsNative1280x720(CString()));   // a capability without a video format
}

}  // namespace
