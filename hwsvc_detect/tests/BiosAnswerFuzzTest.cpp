// The feature commands against random answers of the stand-in driver's simulated BIOS: random
// registers, "not supported" and failed-call answers, failing I/O controls and table entries
// the driver cannot read, on both control codes. Many cases call the commands in process on
// the running driver; a few run the real tool from a folder of its own. What must hold for
// every case: the result is one of the numbers the command defines, a failed request gives
// 99999, and the tool prints nothing, writes no file and ends by itself.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <utility>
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

using Results = std::vector<std::pair<DWORD, DWORD>>;  // ranges, both ends included

struct Command {
    const wchar_t* name;
    int (*handler)(HANDLE*);
    const wchar_t* subCode;  // the request that decides; Get8021 asks A235h first
    Results results;         // besides 99999, every command's failed request
};

const Command kCommands[] = {
    {L"Get8021", Get8021, L"0235", {{10000, 10000}, {10111, 10111}, {10211, 10211}, {10311, 10311}, {10411, 10411},
                                    {10511, 10511}, {10611, 10611}, {10711, 10711}, {10801, 10801}}},
    {L"GetVGA", GetVGA, L"0236", {{0, 0}, {13001, 13005}}},
    {L"GetPANEL", GetPANEL, L"0010", {{0, 0}, {12000, 12014}, {12015, 12019}}},
    {L"GetBT", GetBT, L"0234", {{11000, 11001}, {11011, 11011}}},
    {L"GetCCD", GetCCD, L"0038", {{15000, 15009}, {15100, 15100}}},
    {L"GetTouchPad", GetTouchPad, L"0239", {{16000, 16005}}},
    {L"Get3G", Get3G, L"023A", {{17000, 17001}}},
    {L"GetCPU", GetCPU, L"023B", {{18000, 18005}}},
    {L"GetODD", GetODD, L"023C", {{19000, 19003}}},
    {L"GetTPM", GetTPM, L"023D", {{20001, 20002}}},
    {L"GetGS", GetGS, L"023D", {{21001, 21002}}},
    {L"GetFP", GetFP, L"023D", {{22001, 22002}}},
    {L"GetSC", GetSC, L"023D", {{23001, 23002}}},
    {L"Get3GBRAND", Get3GBRAND, L"003E", {{24000, 24009}, {24100, 24100}}},
    {L"GetSUBBRAND", GetSUBBRAND, L"0012", {{25000, 25005}, {25100, 25100}}},
    {L"GetBTBRAND", GetBTBRAND, L"0234", {{26000, 26006}, {26100, 26100}}},
    {L"EnBT", EnBT, L"0134", {{0, 0}}},
    {L"DisBT", DisBT, L"0034", {{0, 0}}},
    {L"En3G", En3G, L"013A", {{0, 0}}},
    {L"Dis3G", Dis3G, L"003A", {{0, 0}}},
};

bool Defined(const Command& c, DWORD result) {
    if (result == static_cast<DWORD>(kResultRequestFailed)) return true;
    for (const auto& range : c.results)
        if (result >= range.first && result <= range.second) return true;
    return false;
}

struct Entry {
    std::wstring text;
    bool fails;  // the request cannot succeed: AH = 86h, CallStatus not 0, Fail=1, unreadable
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
        return {text, !text.empty()};
    }
    uint16_t ax = FuzzRegister(r);
    if (r.OneIn(6)) ax = static_cast<uint16_t>(0x8600 | (ax & 0xFF));
    uint16_t status = r.OneIn(6) ? static_cast<uint16_t>(r.Between(1, 0xFFFF)) : 0;
    const bool fail = r.OneIn(12);
    wchar_t text[128];
    std::swprintf(text, 128, L"%ls=%04X", r.OneIn(8) ? L"ax" : L"AX", ax);
    std::wstring entry = text;
    for (const wchar_t* name : {L"BX", L"CX", L"DX"}) {
        if (r.OneIn(4)) continue;  // not named: 0
        std::swprintf(text, 128, L" %ls=%X", name, static_cast<unsigned>(FuzzRegister(r)));
        entry += text;
    }
    if (status != 0 || r.OneIn(8)) {
        std::swprintf(text, 128, L" CallStatus=%04X", status);
        entry += text;
    }
    if (fail) entry += L" Fail=1";
    return {entry, (ax >> 8) == 0x86 || status != 0 || fail};
}

std::set<std::wstring> FilesIn(const std::wstring& folder) {
    std::set<std::wstring> names;
    WIN32_FIND_DATAW fd;
    HANDLE h = ::FindFirstFileW((folder + L"\\*").c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE) return names;
    do {
        if (std::wstring(fd.cFileName) != L"." && std::wstring(fd.cFileName) != L"..") names.insert(fd.cFileName);
    } while (::FindNextFileW(h, &fd));
    ::FindClose(h);
    return names;
}

// Sets the entries a command asks for; true when its deciding request must fail.
bool SetEntries(FuzzRandom& r, const Command& c) {
    const Entry decisive = FuzzEntry(r);
    SetBiosEntry(c.subCode, decisive.text);
    if (c.handler != Get8021) return decisive.fails;
    // Get8021 asks A235h first: mostly "present", so that 0235h is asked too.
    if (r.OneIn(3)) {
        const Entry first = FuzzEntry(r);
        SetBiosEntry(L"A235", first.text);
        return first.fails;
    }
    SetBiosEntry(L"A235", L"AX=0001");
    return decisive.fails;
}

class BiosAnswerFuzzTest : public OpenDeviceTest {
protected:
    void TearDown() override {
        g_bWow64 = 0;
        OpenDeviceTest::TearDown();
    }
};

TEST_F(BiosAnswerFuzzTest, FeatureCommandsGiveDefinedResults) {
    const uint64_t seed = FuzzSeed(kSeed);
    const int cases = FuzzCases(kCallCases);
    FuzzCaseNote note("BiosAnswerFuzzTest.commands", seed, cases);
    for (int i = 0; i < cases; ++i) {
        note.SetCase(i);
        SCOPED_TRACE(note.Where());
        FuzzRandom r = FuzzRandom::ForCase(seed, static_cast<uint64_t>(i));
        const Command& c = kCommands[i % (sizeof(kCommands) / sizeof(kCommands[0]))];
        const bool mustFail = SetEntries(r, c);
        g_bWow64 = r.OneIn(2) ? 1 : 0;
        HANDLE device = m_device.Get();
        const DWORD result = static_cast<DWORD>(c.handler(&device));
        ASSERT_TRUE(Defined(c, result)) << Narrow(c.name) << " gave " << result;
        if (mustFail) {
            ASSERT_EQ(static_cast<DWORD>(kResultRequestFailed), result) << Narrow(c.name);
        }
        ASSERT_EQ(m_device.Get(), device) << "the command replaced the device handle";
    }
}

TEST_F(BiosAnswerFuzzTest, ToolExitsWithDefinedCodes) {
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
        const bool mustFail = SetEntries(r, c);
        const ConsoleRunResult run = RunTool(tool, std::wstring(L"/ST:") + c.name);
        ASSERT_TRUE(run.finished);
        EXPECT_TRUE(Defined(c, run.exitCode)) << Narrow(c.name) << " exited with " << run.exitCode;
        if (mustFail) {
            EXPECT_EQ(static_cast<DWORD>(kResultRequestFailed), run.exitCode) << Narrow(c.name);
        }
        EXPECT_EQ("", run.output);
    }
    EXPECT_EQ(files, FilesIn(dir.Path())) << "the tool wrote a file beside itself";
    EXPECT_EQ("", ReadTestLog()) << "the tool wrote its test log";
}

}  // namespace
