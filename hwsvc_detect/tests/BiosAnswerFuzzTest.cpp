// The feature commands against random answers of the stand-in driver's simulated BIOS: random
// registers, "not supported" and failed-call answers, failing I/O controls and table entries
// the driver cannot read, on both control codes. Many cases call the commands in process on
// the running driver; a few run the real tool from a folder of its own. The test knows every
// register it gave the driver, so each case has one right answer, worked out here from the
// commands' table of result numbers; the tool also prints nothing, writes no file and ends by
// itself.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "FeatureCommands.h"
#include "FileUtil.h"
#include "FuzzCaseNote.h"
#include "FuzzRandom.h"
#include "HwsvcGlobals.h"
#include "HwsvcTestBed.h"
#include "TempDir.h"

using namespace hwsvc_test;
using namespace testing_support;

namespace {

const uint64_t kSeed = 0x9610;
const int kCallCases = 240;
const int kToolCases = 5;
const DWORD kFailed = static_cast<DWORD>(kResultRequestFailed);

// What the simulated BIOS answers to one request.
struct Answer {
    bool fails;  // AH = 86h, CallStatus not 0, Fail=1, or an entry the driver cannot read
    uint16_t ax, bx, cx;
    uint8_t al() const { return static_cast<uint8_t>(ax & 0xFF); }
    uint8_t bl() const { return static_cast<uint8_t>(bx & 0xFF); }
};

// The lowest set bit among the lowest `bits` bits of AL, or -1.
int LowestBit(uint8_t al, int bits) {
    for (int b = 0; b < bits; ++b)
        if (al & (1u << b)) return b;
    return -1;
}

struct Command {
    const wchar_t* name;
    int (*handler)(HANDLE*);
    const wchar_t* subCode;          // the request that decides; Get8021 asks A235h first
    DWORD (*decode)(const Answer&);  // the result of a completed request
};

// The result numbers by command, as the tool's callers read them.
const Command kCommands[] = {
    {L"Get8021", Get8021, L"0235",
     [](const Answer& a) -> DWORD {
         const int b = LowestBit(a.al(), 8);
         return b < 0 ? kFailed : b == 7 ? 10801 : 10111 + 100 * b;
     }},
    {L"GetVGA", GetVGA, L"0236",
     [](const Answer& a) -> DWORD {
         const int b = LowestBit(a.al(), 5);
         return b < 0 ? 0 : 13001 + b;
     }},
    {L"GetPANEL", GetPANEL, L"0010",
     [](const Answer& a) -> DWORD {
         const DWORD al = a.al();
         return al <= 14 ? 12000 + al : al == 15 ? 0 : al <= 20 ? 11999 + al : 0;
     }},
    {L"GetBT", GetBT, L"0234",
     [](const Answer& a) -> DWORD { return !(a.al() & 1) ? 11000 : !(a.al() & 2) ? 11001 : 11011; }},
    {L"GetCCD", GetCCD, L"0038",
     [](const Answer& a) -> DWORD {
         return !(a.al() & 1) ? 15000 : (a.bl() >= 1 && a.bl() <= 9) ? 15000 + a.bl() : 15100;
     }},
    {L"GetTouchPad", GetTouchPad, L"0239",
     [](const Answer& a) -> DWORD {
         const int b = LowestBit(a.al(), 5);
         return b < 0 ? 16000 : 16001 + b;
     }},
    {L"Get3G", Get3G, L"023A", [](const Answer& a) -> DWORD { return (a.al() & 1) ? 17000 : 17001; }},
    {L"GetCPU", GetCPU, L"023B",
     [](const Answer& a) -> DWORD {
         const int b = LowestBit(a.al(), 5);
         return b < 0 ? 18000 : 18001 + b;
     }},
    {L"GetODD", GetODD, L"023C", [](const Answer& a) -> DWORD { return a.al() <= 2 ? 19001 + a.al() : 19000; }},
    {L"GetTPM", GetTPM, L"023D", [](const Answer& a) -> DWORD { return (a.al() & 1) ? 20002 : 20001; }},
    {L"GetGS", GetGS, L"023D", [](const Answer& a) -> DWORD { return (a.al() & 2) ? 21002 : 21001; }},
    {L"GetFP", GetFP, L"023D", [](const Answer& a) -> DWORD { return (a.al() & 4) ? 22002 : 22001; }},
    {L"GetSC", GetSC, L"023D", [](const Answer& a) -> DWORD { return (a.al() & 8) ? 23002 : 23001; }},
    {L"Get3GBRAND", Get3GBRAND, L"003E",
     [](const Answer& a) -> DWORD {
         return !(a.al() & 1) ? 24000 : (a.bl() >= 1 && a.bl() <= 9) ? 24000 + a.bl() : 24100;
     }},
    {L"GetSUBBRAND", GetSUBBRAND, L"0012",
     [](const Answer& a) -> DWORD { return a.cx <= 5 ? 25000 + a.cx : 25100; }},
    {L"GetBTBRAND", GetBTBRAND, L"0234",
     [](const Answer& a) -> DWORD { return !(a.al() & 1) ? 26000 : a.bl() <= 5 ? 26001 + a.bl() : 26100; }},
    {L"EnBT", EnBT, L"0134", [](const Answer&) -> DWORD { return 0; }},
    {L"DisBT", DisBT, L"0034", [](const Answer&) -> DWORD { return 0; }},
    {L"En3G", En3G, L"013A", [](const Answer&) -> DWORD { return 0; }},
    {L"Dis3G", Dis3G, L"003A", [](const Answer&) -> DWORD { return 0; }},
};

struct Entry {
    std::wstring text;
    Answer answer;
};

// A register of an answer: its low byte one flag bit, zero, a small number or anything (the
// commands read flags, bit indexes and small kind numbers from it); its high byte mostly 0.
uint16_t FuzzRegister(FuzzRandom& r) {
    uint16_t low;
    switch (r.Below(5)) {
    case 0:
    case 1: low = static_cast<uint16_t>(1u << r.Below(8)); break;
    case 2: low = r.OneIn(2) ? 0 : static_cast<uint16_t>(r.Below(26)); break;
    default: low = r.Byte(); break;
    }
    return static_cast<uint16_t>((r.OneIn(3) ? r.Byte() << 8 : 0) | low);
}

// A table entry for the simulated BIOS, mostly well formed with random registers.
Entry FuzzEntry(FuzzRandom& r) {
    if (r.OneIn(10)) {
        const wchar_t* const broken[] = {L"AX=12345", L"QX=0001", L"AX=", L"AX=00G0", L"AX 0001", L"=", L""};
        std::wstring text = r.OneIn(3) ? std::wstring(r.Between(128, 300), L'A') : r.Pick(broken);
        // An empty entry is well formed: every register 0.
        return {text, {!text.empty(), 0, 0, 0}};
    }
    uint16_t ax = FuzzRegister(r);
    if (r.OneIn(6)) ax = static_cast<uint16_t>(0x8600 | (ax & 0xFF));
    uint16_t status = r.OneIn(6) ? static_cast<uint16_t>(r.Between(1, 0xFFFF)) : 0;
    const bool fail = r.OneIn(12);
    wchar_t text[128];
    std::swprintf(text, 128, L"%ls=%04X", r.OneIn(8) ? L"ax" : L"AX", ax);
    std::wstring entry = text;
    uint16_t registers[3] = {};  // BX, CX, DX
    const wchar_t* const names[] = {L"BX", L"CX", L"DX"};
    for (int i = 0; i < 3; ++i) {
        if (r.OneIn(4)) continue;  // not named: 0
        registers[i] = FuzzRegister(r);
        std::swprintf(text, 128, L" %ls=%X", names[i], static_cast<unsigned>(registers[i]));
        entry += text;
    }
    if (status != 0 || r.OneIn(8)) {
        std::swprintf(text, 128, L" CallStatus=%04X", status);
        entry += text;
    }
    if (fail) entry += L" Fail=1";
    return {entry, {(ax >> 8) == 0x86 || status != 0 || fail, ax, registers[0], registers[1]}};
}

// Sets the entries a command asks for and gives the one right result.
DWORD SetEntries(FuzzRandom& r, const Command& c) {
    const Entry decisive = FuzzEntry(r);
    SetBiosEntry(c.subCode, decisive.text);
    if (c.handler == Get8021) {
        // Get8021 asks A235h first: mostly "present", so that 0235h is asked too.
        Answer first = {false, 1, 0, 0};
        if (r.OneIn(3)) {
            const Entry entry = FuzzEntry(r);
            SetBiosEntry(L"A235", entry.text);
            first = entry.answer;
        } else {
            SetBiosEntry(L"A235", L"AX=0001");
        }
        if (first.fails) return kFailed;
        if (!(first.al() & 1)) return 10000;
    }
    return decisive.answer.fails ? kFailed : c.decode(decisive.answer);
}

class BiosAnswerFuzzTest : public OpenDeviceTest {
protected:
    void TearDown() override {
        g_bWow64 = 0;
        OpenDeviceTest::TearDown();
    }
};

TEST_F(BiosAnswerFuzzTest, FeatureCommandsDecodeEachAnswer) {
    const uint64_t seed = FuzzSeed(kSeed);
    const int cases = FuzzCases(kCallCases);
    FuzzCaseNote note("BiosAnswerFuzzTest.commands", seed, cases);
    int answered = 0;
    for (int i = 0; i < cases; ++i) {
        note.SetCase(i);
        SCOPED_TRACE(note.Where());
        FuzzRandom r = FuzzRandom::ForCase(seed, static_cast<uint64_t>(i));
        const Command& c = kCommands[i % (sizeof(kCommands) / sizeof(kCommands[0]))];
        const DWORD expected = SetEntries(r, c);
        g_bWow64 = r.OneIn(2) ? 1 : 0;
        HANDLE device = m_device.Get();
        const DWORD result = static_cast<DWORD>(c.handler(&device));
        ASSERT_EQ(expected, result) << Narrow(c.name);
        ASSERT_EQ(m_device.Get(), device) << "the command replaced the device handle";
        if (expected != kFailed) ++answered;
    }
    // The draw must reach the decoding, not only the failures.
    std::printf("%d of %d cases answered\n", answered, cases);
    EXPECT_GT(answered, cases / 2);
}

TEST_F(BiosAnswerFuzzTest, ToolExitsWithTheDecodedAnswer) {
    const uint64_t seed = FuzzSeed(kSeed) + 1;
    const int cases = FuzzCases(kToolCases);
    FuzzCaseNote note("BiosAnswerFuzzTest.tool", seed, cases);
    TempDir dir(L"hwsvcfuzz");
    const std::wstring tool = dir.File(L"hwsvc_detect.exe");
    ASSERT_TRUE(CopyFileTo(BuiltToolPath(), tool));
    ASSERT_TRUE(CopyFileTo(BuiltDriverPath(), dir.File(L"hwsvc.sys")));
    const std::set<std::wstring> files = FilesIn(dir.Path());
    for (int i = 0; i < cases; ++i) {
        note.SetCase(i);
        SCOPED_TRACE(note.Where());
        FuzzRandom r = FuzzRandom::ForCase(seed, static_cast<uint64_t>(i));
        const Command& c = r.Pick(kCommands);
        const DWORD expected = SetEntries(r, c);
        const ConsoleRunResult run = RunTool(tool, std::wstring(L"/ST:") + c.name);
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(expected, run.exitCode) << Narrow(c.name);
        EXPECT_EQ("", run.output);
    }
    EXPECT_EQ(files, FilesIn(dir.Path())) << "the tool wrote a file beside itself";
    EXPECT_EQ("", ReadTestLog()) << "the tool wrote its test log";
}

}  // namespace
