// The stand-in driver's own contract, with raw I/O controls: lengths are checked before any
// buffer is touched, the answer goes to the start of the output and nowhere else, and an
// unknown control code is refused.
#include <gtest/gtest.h>

#include <vector>

#include <win/UniqueHandle.h>

#include "HwsvcTestBed.h"

using namespace hwsvc_test;

namespace {

const unsigned char kFill = 0xA5;

class DriverTest : public OpenDeviceTest {};

struct LengthCase {
    const char* name;
    DWORD code;
    DWORD inLength;
    DWORD outLength;
    bool accepted;
};

TEST_F(DriverTest, LengthsAreCheckedFirst) {
    const LengthCase cases[] = {
        {"bufferedExact", IOCTL_BIOS_SERVICE, 280, 280, true},
        {"bufferedShortInput", IOCTL_BIOS_SERVICE, 279, 280, false},
        {"bufferedNoInput", IOCTL_BIOS_SERVICE, 0, 280, false},
        {"bufferedLongInput", IOCTL_BIOS_SERVICE, 281, 280, false},
        {"bufferedShortOutput", IOCTL_BIOS_SERVICE, 280, 279, false},
        {"bufferedNoOutput", IOCTL_BIOS_SERVICE, 280, 0, false},
        {"bufferedLongOutput", IOCTL_BIOS_SERVICE, 280, 281, false},
        {"directRegion", IOCTL_BIOS_SERVICE_DIRECT, 280, 65535, true},
        {"directJustTheRecord", IOCTL_BIOS_SERVICE_DIRECT, 280, 280, true},
        {"directShortInput", IOCTL_BIOS_SERVICE_DIRECT, 279, 65535, false},
        {"directLongInput", IOCTL_BIOS_SERVICE_DIRECT, 281, 65535, false},
        {"directShortOutput", IOCTL_BIOS_SERVICE_DIRECT, 280, 279, false},
        {"directNoOutput", IOCTL_BIOS_SERVICE_DIRECT, 280, 0, false},
        {"directOversizedOutput", IOCTL_BIOS_SERVICE_DIRECT, 280, 65536, false},
        {"unknownCode", 0x00223E88u, 280, 280, false},
        {"unknownMethodOfFunctionFA1", 0x00223E86u, 280, 280, false},
    };
    for (const LengthCase& c : cases) {
        SCOPED_TRACE(c.name);
        ClearTestBedKey();
        SetBiosEntry(L"0236", L"AX=1234 BX=5678 CX=9ABC DX=DEF0");
        std::vector<unsigned char> in(c.inLength + 16, 0);
        BiosRegisterRecord request = {};
        request.AX = 0x9610;
        request.BX = 0x0236;
        memcpy(in.data(), &request, c.inLength < sizeof(request) ? c.inLength : sizeof(request));
        std::vector<unsigned char> out(c.outLength + 16, kFill);
        DWORD returned = 0xFFFF;
        BOOL ok = ::DeviceIoControl(m_device.Get(), c.code, c.inLength ? in.data() : nullptr, c.inLength,
                                    c.outLength ? out.data() : nullptr, c.outLength, &returned, nullptr);
        EXPECT_EQ(c.accepted, ok != FALSE) << ::GetLastError();
        EXPECT_EQ(c.accepted ? 1u : 0u, RequestCount());
        // Nothing beyond the record is written, and nothing at all on a refusal.
        size_t written = c.accepted ? sizeof(BiosRegisterRecord) : 0;
        for (size_t i = written; i < out.size(); ++i) {
            if (out[i] != kFill) {
                ADD_FAILURE() << "byte " << i << " of the output was written";
                break;
            }
        }
        if (!c.accepted) continue;
        EXPECT_EQ(sizeof(BiosRegisterRecord), returned);
        BiosRegisterRecord answer;
        memcpy(&answer, out.data(), sizeof(answer));
        EXPECT_EQ(0x1234, answer.AX);
        EXPECT_EQ(0x5678, answer.BX);
        EXPECT_EQ(0x9ABC, answer.CX);
        EXPECT_EQ(0xDEF0, answer.DX);
        EXPECT_EQ(0, answer.CallStatus);
    }
}

// The registers the BIOS does not touch come back as they went.
TEST_F(DriverTest, UntouchedRegistersComeBack) {
    BiosRegisterRecord request = {};
    request.AX = 0x9610;
    request.BX = 0x0236;
    request.Reg32A = 0x11223344;
    request.Reg32B = 0x55667788;
    request.Reg16A = 0x99AA;
    request.Reg16B = 0xBBCC;
    for (size_t i = 0; i < sizeof(request.DataArea); ++i) request.DataArea[i] = static_cast<uint8_t>(i);
    BiosRegisterRecord answer = {};
    DWORD returned = 0;
    ASSERT_TRUE(::DeviceIoControl(m_device.Get(), IOCTL_BIOS_SERVICE, &request, sizeof(request), &answer,
                                  sizeof(answer), &returned, nullptr));
    EXPECT_EQ(request.Reg32A, answer.Reg32A);
    EXPECT_EQ(request.Reg32B, answer.Reg32B);
    EXPECT_EQ(request.Reg16A, answer.Reg16A);
    EXPECT_EQ(request.Reg16B, answer.Reg16B);
    EXPECT_EQ(0, memcmp(request.DataArea, answer.DataArea, sizeof(request.DataArea)));
}

}  // namespace
