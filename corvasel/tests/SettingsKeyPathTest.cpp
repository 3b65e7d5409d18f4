// The settings key of a camera from its device path: the USB part of the path, and no key at
// all where the path has no such part or the key would not fit.
#include <gtest/gtest.h>

#include <string>

#include "FileUtil.h"
#include "SettingsKeyPath.h"

using testing_support::Narrow;

namespace {

struct KeyCase {
    const char* name;
    std::wstring path;
    std::wstring key;   // empty: no key
};

const std::wstring kRoot = L"Software\\Kavrel\\Glimmora\\";
const std::wstring kClass = L"{65E8773D-8F56-11D0-A3B9-00A0C9223196}\\GLOBAL";

}  // namespace

TEST(SettingsKeyPath, FromDevicePaths) {
    // Room left in the 260-character buffer for the USB part: 259 - the root's 25 characters.
    const size_t room = 259 - kRoot.size();
    const KeyCase cases[] = {
        {"usbPath", L"\\\\?\\USB#VID_AAAA&PID_BBBB&MI_00#7&ABC&0&0000#" + kClass,
         kRoot + L"USB#VID_AAAA&PID_BBBB&MI_00#7&ABC&0&0000#"},
        {"noQuestionMarkStartsAtOne", L"XUSB#1#" + kClass, kRoot + L"USB#1#"},
        {"pieceFillsTheBuffer", L"\\\\?\\" + std::wstring(room, L'A') + kClass, kRoot + std::wstring(room, L'A')},
        {"pieceOneTooLong", L"\\\\?\\" + std::wstring(room + 1, L'A') + kClass, L""},
        {"veryLongPath", L"\\\\?\\" + std::wstring(5000, L'B') + kClass, L""},
        {"noBrace", L"\\\\?\\USB#VID_AAAA&PID_BBBB#\\GLOBAL", L""},
        {"braceBeforeStart", L"{X}\\\\?\\USB#", L""},
        {"nothingBetween", L"\\\\?\\{X}", L""},
        {"empty", L"", L""},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        const CString key = SettingsKeyPath(CString(c.path.c_str()));
        EXPECT_EQ(Narrow(c.key), Narrow(std::wstring(key.GetString())));
        EXPECT_LT(key.GetLength(), kSettingsKeyChars);
    }
}
