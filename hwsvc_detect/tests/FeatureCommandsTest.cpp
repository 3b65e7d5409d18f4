// The twenty feature commands, run through the real tool against the stand-in driver (already
// running as "hwsvc"): every row of the result table, the failures each command turns into
// 99999, and the one request (two for Get8021) each command makes with its sub-code.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FileUtil.h"
#include "HwsvcTestBed.h"

using namespace hwsvc_test;
using testing_support::Narrow;

namespace {

struct Row {
    const wchar_t* answer;  // entry text of the simulated BIOS for the command's sub-code
    DWORD result;
};

struct CommandCase {
    const wchar_t* command;
    const wchar_t* subCode;
    std::vector<Row> rows;
};

// Failures every command reports as 99999: AH = 86h (also with a failed call), CallStatus not 0,
// and a failing I/O control.
const Row kFailureRows[] = {
    {L"AX=8600", 99999},
    {L"AX=86FF CallStatus=0001", 99999},
    {L"AX=0001 BX=0001 CX=0001 CallStatus=0001", 99999},
    {L"AX=0001 Fail=1", 99999},
};

std::string CaseName(const ::testing::TestParamInfo<CommandCase>& info) {
    return Narrow(info.param.command);
}

class FeatureCommandTest : public RunningDriverTest, public ::testing::WithParamInterface<CommandCase> {
protected:
    void CheckRow(const CommandCase& c, const Row& row) {
        SCOPED_TRACE(Narrow(row.answer));
        ClearTestBedKey();
        SetBiosEntry(c.subCode, row.answer);
        testing_support::ConsoleRunResult r = RunTool(std::wstring(L"/ST:") + c.command);
        EXPECT_EQ(row.result, r.exitCode);
        EXPECT_EQ("", r.output);
        EXPECT_EQ(1u, RequestCount());
        BiosRegisterRecord sent = {};
        ASSERT_TRUE(LastRequest(&sent));
        EXPECT_EQ(0x9610, sent.AX);
        EXPECT_EQ(std::wcstoul(c.subCode, nullptr, 16), sent.BX);
    }
};

TEST_P(FeatureCommandTest, ResultTable) {
    const CommandCase& c = GetParam();
    for (const Row& row : c.rows) CheckRow(c, row);
}

TEST_P(FeatureCommandTest, FailedRequestsGive99999) {
    const CommandCase& c = GetParam();
    for (const Row& row : kFailureRows) CheckRow(c, row);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, FeatureCommandTest,
    ::testing::Values(
        CommandCase{L"GetVGA", L"0236",
                    {{L"AX=0001", 13001}, {L"AX=0002", 13002}, {L"AX=0004", 13003}, {L"AX=0008", 13004},
                     {L"AX=0010", 13005}, {L"AX=0003", 13001}, {L"AX=0000", 0}, {L"AX=0020", 0}, {L"AX=00E0", 0},
                     {L"AX=0086", 13002}}},
        CommandCase{L"GetPANEL", L"0010",
                    {{L"AX=0000", 12000}, {L"AX=0005", 12005}, {L"AX=000E", 12014}, {L"AX=000F", 0},
                     {L"AX=0010", 12015}, {L"AX=0014", 12019}, {L"AX=0015", 0}, {L"AX=00FF", 0},
                     {L"AX=7F05", 12005}}},
        CommandCase{L"GetBT", L"0234",
                    {{L"AX=0000", 11000}, {L"AX=0002", 11000}, {L"AX=0001", 11001}, {L"AX=0003", 11011},
                     {L"AX=00FD", 11001}}},
        CommandCase{L"GetCCD", L"0038",
                    {{L"AX=0000 BX=0005", 15000}, {L"AX=0001 BX=0001", 15001}, {L"AX=0001 BX=0009", 15009},
                     {L"AX=0001 BX=0000", 15100}, {L"AX=0001 BX=000A", 15100}, {L"AX=0001 BX=00FF", 15100},
                     {L"AX=0001 BX=0105", 15005}}},
        CommandCase{L"GetTouchPad", L"0239",
                    {{L"AX=0001", 16001}, {L"AX=0002", 16002}, {L"AX=0004", 16003}, {L"AX=0008", 16004},
                     {L"AX=0010", 16005}, {L"AX=0006", 16002}, {L"AX=0000", 16000}, {L"AX=0020", 16000}}},
        CommandCase{L"Get3G", L"023A", {{L"AX=0001", 17000}, {L"AX=0000", 17001}, {L"AX=00FE", 17001}}},
        CommandCase{L"GetCPU", L"023B",
                    {{L"AX=0001", 18001}, {L"AX=0002", 18002}, {L"AX=0004", 18003}, {L"AX=0008", 18004},
                     {L"AX=0010", 18005}, {L"AX=0018", 18004}, {L"AX=0000", 18000}, {L"AX=0040", 18000}}},
        CommandCase{L"GetODD", L"023C",
                    {{L"AX=0000", 19001}, {L"AX=0001", 19002}, {L"AX=0002", 19003}, {L"AX=0003", 19000},
                     {L"AX=0004", 19000}, {L"AX=00FF", 19000}}},
        CommandCase{L"GetTPM", L"023D", {{L"AX=0001", 20002}, {L"AX=0000", 20001}, {L"AX=000E", 20001}}},
        CommandCase{L"GetGS", L"023D", {{L"AX=0002", 21002}, {L"AX=0000", 21001}, {L"AX=00FD", 21001}}},
        CommandCase{L"GetFP", L"023D", {{L"AX=0004", 22002}, {L"AX=0000", 22001}, {L"AX=00FB", 22001}}},
        CommandCase{L"GetSC", L"023D", {{L"AX=0008", 23002}, {L"AX=0000", 23001}, {L"AX=00F7", 23001}}},
        CommandCase{L"Get3GBRAND", L"003E",
                    {{L"AX=0000 BX=0003", 24000}, {L"AX=0001 BX=0001", 24001}, {L"AX=0001 BX=0009", 24009},
                     {L"AX=0001 BX=0000", 24100}, {L"AX=0001 BX=000A", 24100}}},
        CommandCase{L"GetSUBBRAND", L"0012",
                    {{L"CX=0000", 25000}, {L"CX=0005", 25005}, {L"CX=0006", 25100}, {L"CX=0100", 25100},
                     {L"CX=FFFF", 25100}}},
        CommandCase{L"GetBTBRAND", L"0234",
                    {{L"AX=0000 BX=0002", 26000}, {L"AX=0001 BX=0000", 26001}, {L"AX=0001 BX=0005", 26006},
                     {L"AX=0001 BX=0006", 26100}, {L"AX=0001 BX=00FF", 26100}}},
        CommandCase{L"EnBT", L"0134", {{L"AX=0000", 0}, {L"AX=FFFF BX=FFFF", 0}}},
        CommandCase{L"DisBT", L"0034", {{L"AX=0000", 0}, {L"AX=FFFF BX=FFFF", 0}}},
        CommandCase{L"En3G", L"013A", {{L"AX=0000", 0}, {L"AX=FFFF BX=FFFF", 0}}},
        CommandCase{L"Dis3G", L"003A", {{L"AX=0000", 0}, {L"AX=FFFF BX=FFFF", 0}}}),
    CaseName);

// Get8021 asks twice: A235h (is there a module?) and 0235h (which one?).
struct Get8021Case {
    const wchar_t* first;   // answer to A235h
    const wchar_t* second;  // answer to 0235h
    DWORD result;
    DWORD requests;
};

class Get8021Test : public RunningDriverTest {};

TEST_F(Get8021Test, TwoRequestsOrOne) {
    const Get8021Case cases[] = {
        {L"AX=0000", L"AX=0001", 10000, 1},
        {L"AX=00FE", L"AX=0001", 10000, 1},
        {L"AX=0001", L"AX=0001", 10111, 2},
        {L"AX=0001", L"AX=0002", 10211, 2},
        {L"AX=0001", L"AX=0004", 10311, 2},
        {L"AX=0001", L"AX=0008", 10411, 2},
        {L"AX=0001", L"AX=0010", 10511, 2},
        {L"AX=0001", L"AX=0020", 10611, 2},
        {L"AX=0001", L"AX=0040", 10711, 2},
        {L"AX=0001", L"AX=0080", 10801, 2},
        {L"AX=0001", L"AX=0006", 10211, 2},
        {L"AX=0001", L"AX=0000", 99999, 2},
        {L"AX=8601", L"AX=0001", 99999, 1},
        {L"AX=86FF CallStatus=0001", L"AX=0001", 99999, 1},
        {L"AX=0001 CallStatus=0002", L"AX=0001", 99999, 1},
        {L"AX=0001 Fail=1", L"AX=0001", 99999, 1},
        {L"AX=0001", L"AX=8600", 99999, 2},
        {L"AX=0001", L"AX=0001 CallStatus=0001", 99999, 2},
        {L"AX=0001", L"AX=0001 Fail=1", 99999, 2},
    };
    for (const Get8021Case& c : cases) {
        SCOPED_TRACE(Narrow(std::wstring(c.first) + L" / " + c.second));
        ClearTestBedKey();
        SetBiosEntry(L"A235", c.first);
        SetBiosEntry(L"0235", c.second);
        testing_support::ConsoleRunResult r = RunTool(L"/ST:Get8021");
        EXPECT_EQ(c.result, r.exitCode);
        EXPECT_EQ(c.requests, RequestCount());
        BiosRegisterRecord last = {};
        ASSERT_TRUE(LastRequest(&last));
        EXPECT_EQ(c.requests == 1 ? 0xA235 : 0x0235, last.BX);
    }
}

// The built-in table describes a plausible notebook (docs/hwsvc-test-driver.md).
TEST_F(RunningDriverTest, DefaultNotebookAnswers) {
    struct Expected {
        const wchar_t* command;
        DWORD result;
    };
    const Expected expected[] = {
        {L"Get8021", 10311},   {L"GetVGA", 13002},    {L"GetBT", 11011},     {L"GetPANEL", 12005},
        {L"GetFP", 22002},     {L"GetCCD", 15001},    {L"GetTouchPad", 16001}, {L"Get3G", 17001},
        {L"GetCPU", 18003},    {L"GetODD", 19002},    {L"GetTPM", 20002},    {L"GetGS", 21001},
        {L"GetSC", 23001},     {L"Get3GBRAND", 24000}, {L"GetSUBBRAND", 25002}, {L"GetBTBRAND", 26003},
        {L"EnBT", 0},          {L"DisBT", 0},         {L"En3G", 0},          {L"Dis3G", 0},
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(Narrow(e.command));
        EXPECT_EQ(e.result, RunTool(std::wstring(L"/ST:") + e.command).exitCode);
    }
}

}  // namespace
