// CRegistryStore: the edge cases of reading, writing and key handling, in a scratch key of
// HKEY_CURRENT_USER that each test removes again.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "CRegistryStore.h"
#include "RegistryBackup.h"

using namespace testing_support;

namespace {

class RegistryStoreTest : public testing::Test {
protected:
    void SetUp() override {
        wchar_t name[64];
        _snwprintf(name, 64, L"Software\\GlimmoraTest\\Store%lu_%lu", ::GetCurrentProcessId(), ::GetTickCount());
        name[63] = 0;
        path = name;
        DeleteRegistryTree(HKEY_CURRENT_USER, path);
    }
    void TearDown() override {
        DeleteRegistryTree(HKEY_CURRENT_USER, path);
        ::RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\GlimmoraTest");   // only when empty
    }
    void Raw(const wchar_t* name, DWORD type, const void* data, DWORD size) {
        ASSERT_TRUE(SetRegistryValue(HKEY_CURRENT_USER, path, name, type, data, size));
    }
    std::wstring path;
};

TEST_F(RegistryStoreTest, RootKeyAcceptsOnlyTheFourRoots) {
    CRegistryStore store;
    EXPECT_FALSE(store.SetRootKey(HKEY_CURRENT_CONFIG));
    EXPECT_EQ(HKEY_CURRENT_USER, store.GetRootKey());
    for (HKEY root : {HKEY_CLASSES_ROOT, HKEY_LOCAL_MACHINE, HKEY_USERS, HKEY_CURRENT_USER}) {
        EXPECT_TRUE(store.SetRootKey(root));
        EXPECT_EQ(root, store.GetRootKey());
    }
}

TEST_F(RegistryStoreTest, EmptyKeyPathAddressesTheRootItself) {
    CRegistryStore store;
    ASSERT_TRUE(store.SetKey(path.c_str(), TRUE));
    EXPECT_TRUE(store.SetKey(L"", FALSE));
    EXPECT_TRUE(store.GetKeyPath().IsEmpty());
    EXPECT_GT(store.GetSubKeyCount(), 0);   // HKEY_CURRENT_USER has sub keys such as Software
}

TEST_F(RegistryStoreTest, SetKeyWithoutCreateFailsOnAMissingKeyAndKeepsThePath) {
    CRegistryStore store;
    ASSERT_TRUE(store.SetKey(path.c_str(), TRUE));
    EXPECT_FALSE(store.SetKey((path + L"\\missing").c_str(), FALSE));
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, store.GetLastError());
    EXPECT_STREQ(path.c_str(), store.GetKeyPath().GetString());
    EXPECT_FALSE(RegistryKeyExists(HKEY_CURRENT_USER, path + L"\\missing"));
}

struct ReadIntCase {
    const char* name;
    DWORD type;
    std::string bytes;   // empty: no value
    int expected;
};

class ReadIntTest : public RegistryStoreTest, public testing::WithParamInterface<ReadIntCase> {};

TEST_P(ReadIntTest, ValueUpToFourBytesWhateverItsType) {
    const ReadIntCase& c = GetParam();
    CRegistryStore store;
    ASSERT_TRUE(store.SetKey(path.c_str(), TRUE));
    if (!c.bytes.empty()) Raw(L"Value", c.type, c.bytes.data(), static_cast<DWORD>(c.bytes.size()));
    EXPECT_EQ(c.expected, store.ReadInt(L"Value", -7));
    EXPECT_EQ(static_cast<DWORD>(c.expected), store.ReadDword(L"Value", static_cast<DWORD>(-7)));
}

const ReadIntCase kReadIntCases[] = {
    {"dword5", REG_DWORD, std::string("\x05\0\0\0", 4), 5},
    {"binaryFourBytes", REG_BINARY, std::string("\x05\0\0\0", 4), 5},
    {"negativeDword", REG_DWORD, std::string("\xFF\xFF\xFF\xFF", 4), -1},
    {"twoBytesFillTheLowHalf", REG_BINARY, std::string("\x34\x12", 2), 0x1234},
    {"eightBytesGiveTheDefault", REG_BINARY, std::string("\x01\0\0\0\0\0\0\0", 8), -7},
    {"stringOfOneCharacter", REG_SZ, std::string("a\0\0\0", 4), 0x61},
    {"missingValue", REG_NONE, std::string(), -7},
};
INSTANTIATE_TEST_SUITE_P(Table, ReadIntTest, testing::ValuesIn(kReadIntCases),
                         [](const testing::TestParamInfo<ReadIntCase>& i) { return std::string(i.param.name); });

TEST_F(RegistryStoreTest, ReadUnderAMissingKeyGivesTheDefault) {
    CRegistryStore store;
    ASSERT_TRUE(store.SetKey(path.c_str(), TRUE));
    DeleteRegistryTree(HKEY_CURRENT_USER, path);
    EXPECT_EQ(3, store.ReadInt(L"Brightness", 3));
}

TEST_F(RegistryStoreTest, WritesGoOnlyIntoAnExistingKey) {
    CRegistryStore store;
    ASSERT_TRUE(store.SetKey(path.c_str(), TRUE));
    EXPECT_TRUE(store.WriteDword(L"Gain", 12));
    EXPECT_EQ(REG_DWORD, store.GetValueType(L"Gain"));
    EXPECT_EQ(12, store.ReadInt(L"Gain", 0));
    EXPECT_TRUE(store.WriteBinaryInt(L"Gamma", -2));
    EXPECT_EQ(REG_BINARY, store.GetValueType(L"Gamma"));
    EXPECT_EQ(4, store.GetValueSize(L"Gamma"));
    EXPECT_EQ(-2, store.ReadInt(L"Gamma", 0));

    DeleteRegistryTree(HKEY_CURRENT_USER, path);
    EXPECT_FALSE(store.WriteDword(L"Gain", 1));
    EXPECT_FALSE(RegistryKeyExists(HKEY_CURRENT_USER, path));   // nothing created
}

TEST_F(RegistryStoreTest, ValueTypeSizeExistenceAndCounts) {
    CRegistryStore store;
    ASSERT_TRUE(store.SetKey(path.c_str(), TRUE));
    EXPECT_EQ(0u, store.GetValueType(L"none"));
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, store.GetLastError());
    EXPECT_EQ(-1, store.GetValueSize(L"none"));
    EXPECT_FALSE(store.ValueExists(L"none"));
    store.WriteDword(L"a", 1);
    store.WriteDword(L"b", 2);
    EXPECT_TRUE(store.ValueExists(L"a"));
    EXPECT_EQ(2, store.GetValueCount());
    EXPECT_TRUE(store.DeleteValue(L"a"));
    EXPECT_FALSE(store.DeleteValue(L"a"));
    EXPECT_EQ(1, store.GetValueCount());
    EXPECT_EQ(0, store.GetSubKeyCount());
    // Only the queries named for it set the last error; Reset keeps it.
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, store.GetLastError());
    store.Reset();
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, store.GetLastError());
    EXPECT_TRUE(store.GetKeyPath().IsEmpty());
}

TEST_F(RegistryStoreTest, KeysAreCreatedTestedAndDeleted) {
    CRegistryStore store;
    EXPECT_TRUE(store.DeleteKey((path + L"\\nothing").c_str()));   // missing: nothing to do
    EXPECT_FALSE(store.KeyExists(path.c_str()));
    EXPECT_TRUE(store.CreateKey((path + L"\\child").c_str()));
    EXPECT_STREQ((path + L"\\child").c_str(), store.GetKeyPath().GetString());
    EXPECT_TRUE(store.KeyExists((path + L"\\child").c_str()));
    EXPECT_TRUE(store.DeleteKey((path + L"\\child").c_str()));
    EXPECT_FALSE(store.KeyExists((path + L"\\child").c_str()));
}

TEST_F(RegistryStoreTest, StringsUpTo254Characters) {
    CRegistryStore store;
    ASSERT_TRUE(store.SetKey(path.c_str(), TRUE));
    EXPECT_FALSE(store.WriteString(L"Text", CString(L'x', 255)));
    EXPECT_FALSE(store.ValueExists(L"Text"));
    EXPECT_TRUE(store.WriteString(L"Text", CString(L'y', 254)));
    EXPECT_EQ(510, store.GetValueSize(L"Text"));
    EXPECT_STREQ(CString(L'y', 254).GetString(), store.ReadString(L"Text", L"def").GetString());

    Raw(L"Expand", REG_EXPAND_SZ, L"%TEMP%", 14);
    EXPECT_STREQ(L"%TEMP%", store.ReadString(L"Expand", L"def").GetString());
    Raw(L"NoNul", REG_SZ, L"abc", 6);
    EXPECT_STREQ(L"abc", store.ReadString(L"NoNul", L"def").GetString());
    store.WriteDword(L"Number", 3);
    EXPECT_STREQ(L"def", store.ReadString(L"Number", L"def").GetString());
    EXPECT_STREQ(L"def", store.ReadString(L"Missing", L"def").GetString());
}

TEST_F(RegistryStoreTest, FixedSizeBinariesDoublesAndFonts) {
    CRegistryStore store;
    ASSERT_TRUE(store.SetKey(path.c_str(), TRUE));
    EXPECT_TRUE(store.WriteDouble(L"D", 2.5));
    EXPECT_EQ(2.5, store.ReadDouble(L"D", 0.0));
    EXPECT_EQ(1.0, store.ReadDouble(L"Missing", 1.0));

    CRegistryStore::Binary12 b12 = {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}};
    CRegistryStore::Binary12 def = {};
    EXPECT_TRUE(store.WriteBinary12(L"B12", b12));
    EXPECT_EQ(0, memcmp(b12.bytes, store.ReadBinary12(L"B12", def).bytes, 12));
    EXPECT_EQ(0, memcmp(def.bytes, store.ReadBinary12(L"Missing", def).bytes, 12));

    const BYTE four[4] = {9, 9, 9, 9};
    Raw(L"Short", REG_BINARY, four, 4);
    BYTE buf8[8] = {1, 1, 1, 1, 1, 1, 1, 1};
    EXPECT_TRUE(store.ReadBinary8(L"Short", buf8));
    const BYTE expected8[8] = {9, 9, 9, 9, 1, 1, 1, 1};   // the rest stays
    EXPECT_EQ(0, memcmp(expected8, buf8, 8));
    BYTE b16[16], back16[16] = {};
    for (int i = 0; i < 16; ++i) b16[i] = static_cast<BYTE>(i * 3);
    EXPECT_TRUE(store.WriteBinary16(L"B16", b16));
    EXPECT_TRUE(store.ReadBinary16(L"B16", back16));
    EXPECT_EQ(0, memcmp(b16, back16, 16));
    EXPECT_FALSE(store.ReadBinary8(L"B16", buf8));   // longer than 8 bytes

    CFont font;
    ASSERT_TRUE(font.CreateFont(-20, 0, 0, 0, 700, 0, 0, 0, 0, 0, 0, 0, 0, L"Arial"));
    EXPECT_TRUE(store.WriteFont(L"Font", &font));
    EXPECT_EQ(static_cast<int>(sizeof(LOGFONTW)), store.GetValueSize(L"Font"));
    CFont read;
    EXPECT_TRUE(store.ReadFont(L"Font", &read));
    LOGFONTW lf = {};
    read.GetLogFont(&lf);
    EXPECT_EQ(-20, lf.lfHeight);
    EXPECT_EQ(700, lf.lfWeight);
    EXPECT_STREQ(L"Arial", lf.lfFaceName);
    CFont untouched;
    EXPECT_FALSE(store.ReadFont(L"Missing", &untouched));
    EXPECT_EQ(nullptr, untouched.m_hObject);
}

}  // namespace
