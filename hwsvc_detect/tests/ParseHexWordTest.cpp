// The parts of the BIOS request that need no driver: register texts and the WOW64 test.
#include <gtest/gtest.h>

#include <string>

#include "BiosService.h"
#include "FileUtil.h"

namespace {

struct HexCase {
    const wchar_t* text;
    int accepted;
    unsigned short value;
};

TEST(ParseHexWordTest, WholeTextMustBeANumber) {
    const unsigned short kUntouched = 0xBEEF;
    const HexCase cases[] = {
        {L"0", 1, 0},          {L"FFFF", 1, 0xFFFF},  {L"ffff", 1, 0xFFFF}, {L"9610", 1, 0x9610},
        {L"12345", 1, 0x2345}, {L"0x1A", 1, 0x1A},    {L" 1A", 1, 0x1A},    {L"+1A", 1, 0x1A},
        {L"-1", 1, 0xFFFF},    {L"", 1, 0},           {L"1G", 0, 0},        {L"G", 0, 0},
        {L" ", 0, 0},          {L"1A ", 0, 0},        {L"0000", 1, 0},
    };
    for (const HexCase& c : cases) {
        SCOPED_TRACE(testing_support::Narrow(std::wstring(L"\"") + c.text + L"\""));
        unsigned short value = kUntouched;
        EXPECT_EQ(c.accepted, ParseHexWord(c.text, &value));
        EXPECT_EQ(c.accepted ? c.value : kUntouched, value);
    }
}

TEST(IsWow64Test, SixtyFourBitProcessIsNotUnderWow64) {
    EXPECT_EQ(FALSE, IsWow64());
}

}  // namespace
