// CallBiosService called directly on the stand-in driver's device, on both paths: the buffered
// control code and the direct one that the tool uses under WOW64 (forced here through the flag,
// since the 64-bit build never runs under WOW64). Checks what reaches the driver, the result,
// and that failures leave the outputs alone.
#include <gtest/gtest.h>

#include <string>

#include <win/UniqueHandle.h>

#include "BiosService.h"
#include "FileUtil.h"
#include "HwsvcTestBed.h"

using namespace hwsvc_test;
using testing_support::Narrow;

namespace {

const unsigned short kUntouched = 0xBEEF;

struct CallCase {
    const char* name;
    const wchar_t* ax;
    const wchar_t* bx;
    const wchar_t* entryName;  // "AAAA-BBBB" of the simulated BIOS entry; nullptr: none
    const wchar_t* entry;
    int result;
    unsigned short outAX, outBX, outCX, outDX;  // when result is 0
    DWORD requests;
    unsigned short sentAX, sentBX;  // when a request was sent
};

const CallCase kCases[] = {
    {"answer", L"9610", L"0236", L"9610-0236", L"AX=1234 BX=5678 CX=9ABC DX=DEF0", 0, 0x1234, 0x5678, 0x9ABC, 0xDEF0, 1,
     0x9610, 0x0236},
    {"textsCutToFourCharacters", L"96105", L"0236Z", L"9610-0236", L"AX=0001", 0, 1, 0, 0, 0, 1, 0x9610, 0x0236},
    {"emptyTextsSendZero", L"", L"", L"0000-0000", L"AX=0002", 0, 2, 0, 0, 0, 1, 0, 0},
    {"lowerCaseHex", L"9610", L"a235", L"9610-A235", L"AX=0003", 0, 3, 0, 0, 0, 1, 0x9610, 0xA235},
    {"prefixAndBlankAccepted", L"0x12", L" 1F", L"0012-001F", L"AX=0004", 0, 4, 0, 0, 0, 1, 0x0012, 0x001F},
    {"signTakesLow16Bits", L"-1", L"+2", L"FFFF-0002", L"AX=0005", 0, 5, 0, 0, 0, 1, 0xFFFF, 0x0002},
    {"letterBeyondFInAX", L"96G0", L"0236", nullptr, nullptr, -10000, 0, 0, 0, 0, 0, 0, 0},
    {"letterBeyondFInBX", L"9610", L"02Z6", nullptr, nullptr, -10000, 0, 0, 0, 0, 0, 0, 0},
    {"blanksOnly", L"  ", L"0236", nullptr, nullptr, -10000, 0, 0, 0, 0, 0, 0, 0},
    {"ah86", L"9610", L"0236", L"9610-0236", L"AX=8600", -1, 0, 0, 0, 0, 1, 0x9610, 0x0236},
    {"ah86WithLowByte", L"9610", L"0236", L"9610-0236", L"AX=86FF", -1, 0, 0, 0, 0, 1, 0x9610, 0x0236},
    {"al86IsAnAnswer", L"9610", L"0236", L"9610-0236", L"AX=0086", 0, 0x0086, 0, 0, 0, 1, 0x9610, 0x0236},
    {"ah86BeforeCallStatus", L"9610", L"0236", L"9610-0236", L"AX=8601 CallStatus=0007", -1, 0, 0, 0, 0, 1, 0x9610,
     0x0236},
    {"callStatus", L"9610", L"0236", L"9610-0236", L"AX=0001 CallStatus=0001", -2, 0, 0, 0, 0, 1, 0x9610, 0x0236},
    {"ioControlFails", L"9610", L"0236", L"9610-0236", L"AX=0001 Fail=1", -10000, 0, 0, 0, 0, 1, 0x9610, 0x0236},
    {"unknownFunction", L"1234", L"0001", nullptr, nullptr, -1, 0, 0, 0, 0, 1, 0x1234, 0x0001},
    {"unreadableTableEntry", L"9610", L"0236", L"9610-0236", L"AX=12345", -2, 0, 0, 0, 0, 1, 0x9610, 0x0236},
};

class CallBiosServiceTest : public OpenDeviceTest, public ::testing::WithParamInterface<bool> {};

TEST_P(CallBiosServiceTest, Cases) {
    const bool wow64 = GetParam();
    const DWORD expectedCode = wow64 ? IOCTL_BIOS_SERVICE_DIRECT : IOCTL_BIOS_SERVICE;
    for (const CallCase& c : kCases) {
        SCOPED_TRACE(c.name);
        ClearTestBedKey();
        if (c.entryName) {
            std::wstring name = c.entryName;
            SetBiosEntry(name.substr(0, 4).c_str(), name.substr(5).c_str(), c.entry);
        }
        unsigned short ax = kUntouched, bx = kUntouched, cx = kUntouched, dx = kUntouched;
        int result = CallBiosService(m_device.Get(), c.ax, c.bx, &ax, &bx, &cx, &dx, wow64 ? 1 : 0);
        EXPECT_EQ(c.result, result);
        if (c.result == 0) {
            EXPECT_EQ(c.outAX, ax);
            EXPECT_EQ(c.outBX, bx);
            EXPECT_EQ(c.outCX, cx);
            EXPECT_EQ(c.outDX, dx);
        } else {
            EXPECT_EQ(kUntouched, ax);
            EXPECT_EQ(kUntouched, bx);
            EXPECT_EQ(kUntouched, cx);
            EXPECT_EQ(kUntouched, dx);
        }
        ASSERT_EQ(c.requests, RequestCount());
        if (c.requests == 0) continue;
        EXPECT_EQ(expectedCode, LastIoControl());
        BiosRegisterRecord sent;
        ASSERT_TRUE(LastRequest(&sent));
        EXPECT_EQ(c.sentAX, sent.AX);
        EXPECT_EQ(c.sentBX, sent.BX);
        // Everything but AX and BX goes out as zero.
        BiosRegisterRecord zero = {};
        zero.AX = sent.AX;
        zero.BX = sent.BX;
        EXPECT_EQ(0, memcmp(&zero, &sent, sizeof(sent)));
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, CallBiosServiceTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Wow64Direct" : "Buffered");
                         });

}  // namespace
