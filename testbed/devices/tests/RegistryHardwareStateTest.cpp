// Hardware state in the registry: shared by every object on the key, sizes checked, reset.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "RegistryHardwareState.h"

using namespace testbed;

namespace {

class TestKey {
public:
    TestKey() : m_path(L"Software\\Glimmora Testbed Tests\\State" + std::to_wstring(::GetCurrentProcessId())) {}
    ~TestKey() { ::RegDeleteTreeW(HKEY_CURRENT_USER, m_path.c_str()); }
    const std::wstring& Path() const { return m_path; }

private:
    std::wstring m_path;
};

}  // namespace

TEST(RegistryHardwareStateTest, ValuesAreSharedAndSizeChecked) {
    TestKey key;
    RegistryHardwareState a(HKEY_CURRENT_USER, key.Path()), b(HKEY_CURRENT_USER, key.Path());
    uint32_t value = 0;
    EXPECT_FALSE(a.Load(L"V", &value, sizeof(value))) << "absent before the first store";

    const uint32_t stored = 0xA1B2C3D4;
    ASSERT_TRUE(a.Store(L"V", &stored, sizeof(stored)));
    ASSERT_TRUE(b.Load(L"V", &value, sizeof(value)));
    EXPECT_EQ(stored, value);

    uint8_t small = 0;
    EXPECT_FALSE(b.Load(L"V", &small, sizeof(small)));
    uint64_t large = 0;
    EXPECT_FALSE(b.Load(L"V", &large, sizeof(large)));

    // A value of another type is not the device's.
    HKEY raw = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, ::RegOpenKeyExW(HKEY_CURRENT_USER, key.Path().c_str(), 0, KEY_SET_VALUE, &raw));
    const DWORD dword = 7;
    ::RegSetValueExW(raw, L"W", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dword), sizeof(dword));
    ::RegCloseKey(raw);
    EXPECT_FALSE(b.Load(L"W", &value, sizeof(value)));
}

TEST(RegistryHardwareStateTest, KeyPathForACamera) {
    EXPECT_EQ(L"Software\\Glimmora Testbed\\Hardware\\usb#vid_7b22&pid_1b13&mi_00#7&1&0&0000",
              RegistryHardwareState::KeyPathFor(L"usb#vid_7b22&pid_1b13&mi_00#7&1&0&0000"));
}
