// The camera function library's exports against a camera whose driver answers at random
// (FuzzXuDevice): random bytes, byte counts and HRESULTs from every kernel-streaming call,
// random topologies and missing interfaces. The library is called as glint_a.dll through the
// system device enumerator, which binds the test bed's registered camera to FuzzXuCamera for
// the length of each case. What must hold for every case: no crash; every export returns one
// of its defined values; nothing is written or read past a caller's buffer (the buffers end
// at an inaccessible page, and the heaps are validated under Wine's heap checking); outputs
// the exports define as untouched on failure stay so; and no camera object outlives the call
// that bound it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include <win/UniqueVirtualMemory.h>

#include "FuzzCaseNote.h"
#include "FuzzRandom.h"
#include "FuzzXuCamera.h"
#include "HeapCheck.h"
#include "LibraryCaller.h"

using namespace kavrel_test;
using namespace testing_support;

namespace {

const uint64_t kSeed = 0x4B41565245;
const int kCases = 80;
const BYTE kUntouched = 0xA5;

// `size` bytes that end where an inaccessible page begins, filled with kUntouched.
class GuardedBytes {
public:
    explicit GuardedBytes(size_t size) : m_size(size) {
        const size_t page = 4096;
        const size_t span = (size + page - 1) / page * page + page;
        m_region.Reset(::VirtualAlloc(nullptr, span, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
        if (!m_region) return;
        BYTE* base = static_cast<BYTE*>(m_region.Get());
        DWORD old = 0;
        ::VirtualProtect(base + span - page, page, PAGE_NOACCESS, &old);
        m_data = base + span - page - size;
        std::memset(m_data, kUntouched, size);
    }
    BYTE* Data() const { return m_data; }
    char* Text() const { return reinterpret_cast<char*>(m_data); }
    bool Untouched(size_t from = 0) const {
        for (size_t i = from; i < m_size; ++i)
            if (m_data[i] != kUntouched) return false;
        return true;
    }

private:
    win::UniqueVirtualMemory m_region;
    BYTE* m_data = nullptr;
    size_t m_size;
};

class XuAnswerFuzzTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The library enters a single-threaded apartment on this thread; the class object
        // must be registered in that same apartment.
        ::CoInitialize(nullptr);
        std::string why;
        ASSERT_TRUE(m_library.Ready(&why)) << why;
    }
    void TearDown() override { ::CoUninitialize(); }

    // One case: every camera export once, with arguments drawn from r.
    void RunCase(FuzzRandom& r) {
        LibraryCaller& lib = m_library;
        const int opened = lib.Initialize_DriverInterface();
        EXPECT_TRUE(opened == 0 || opened == 1) << opened;
        m_reached.opened += opened == 1;

        {
            WORD canary = 0xBEEF;
            GuardedBytes value(sizeof(WORD));
            std::memcpy(value.Data(), &canary, sizeof(canary));
            const BYTE bus = static_cast<BYTE>(r.Below(3));
            const BYTE width = static_cast<BYTE>(r.Below(4));
            WORD* out = reinterpret_cast<WORD*>(value.Data());
            const int got = lib.GetSensorRegister(bus, r.Word(), r.Dword(), out, width);
            WORD read = 0;
            std::memcpy(&read, value.Data(), sizeof(read));
            EXPECT_TRUE(got == 0 || got == 1) << "GetSensorRegister " << got;
            if (got == 0) {
                EXPECT_EQ(canary, read) << "GetSensorRegister wrote on failure";
            }
            if (got == 1 && (bus == 1 || width == 1)) {
                EXPECT_LE(read, 0xFF) << "one byte read";
            }
            const int set = lib.SetSensorRegister(bus, r.Word(), r.Dword(), r.Word(), width);
            EXPECT_TRUE(set == 0 || set == 1) << "SetSensorRegister " << set;
        }
        {
            GuardedBytes text(38);
            const int got = lib.GetSerialNumber(r.Dword(), text.Text());
            EXPECT_TRUE(got == 0 || got == 1) << "GetSerialNumber " << got;
            if (got == 0) {
                EXPECT_EQ(0, text.Text()[0]);
            }
        }
        {
            GuardedBytes version(4);
            const int got = lib.GetFWVersion(r.Dword(), version.Data());
            EXPECT_TRUE(got == 0 || got == 1) << "GetFWVersion " << got;
            m_reached.firmware += got == 1;
            EXPECT_EQ(0, version.Data()[0]);
            if (got == 1) {
                EXPECT_EQ(0, version.Data()[2]);
            }
            if (got == 0) {
                EXPECT_TRUE(version.Untouched(1)) << "GetFWVersion wrote on failure";
            }
        }
        {
            const WORD count = static_cast<WORD>(r.OneIn(4) ? r.Below(4) : r.Below(300));
            const WORD address = r.Word();
            GuardedBytes buffer(count);
            const int got = lib.GetEEPROMRegister(address, count, buffer.Data());
            EXPECT_TRUE(got == 0 || got == 1) << "GetEEPROMRegister " << got;
            if (got == 0) {
                EXPECT_TRUE(buffer.Untouched()) << "GetEEPROMRegister wrote on failure";
            }
            const int set = lib.SetEEPROMRegister(r.Word(), count, buffer.Data());
            EXPECT_TRUE(set == 0 || set == 1) << "SetEEPROMRegister " << set;
        }
        {
            GuardedBytes text(38);
            int count = 12345;
            const int got = lib.GetManufacturer(&count, text.Text());
            EXPECT_TRUE(got == 0 || got == 1) << "GetManufacturer " << got;
            m_reached.manufacturer += got == 1;
            if (got == 1) {
                EXPECT_GE(count, -1);
                EXPECT_LE(count, 38);
                // The export clears the first byte; the text takes count bytes.
                EXPECT_TRUE(text.Untouched(count > 1 ? static_cast<size_t>(count) : 1u));
            } else {
                EXPECT_EQ(0, count);
                EXPECT_EQ(0, text.Text()[0]);
            }
            const int length = r.Between(-3, 45);
            GuardedBytes source(length > 0 ? static_cast<size_t>(length) : 0);
            const int set = lib.SetManufacturer(length, source.Text());
            EXPECT_TRUE(set == 0 || set == 1) << "SetManufacturer " << set;
            if (length < 1 || length > 38) {
                EXPECT_EQ(0, set) << "SetManufacturer of " << length << " characters";
            }
        }
        {
            LONG frequency = -77;
            const int got = lib.GetPowerLineFrequency(&frequency);
            EXPECT_TRUE(got == 0 || got == 1) << "GetPowerLineFrequency " << got;
            if (got == 0) {
                EXPECT_EQ(-77, frequency);
            }
            const int set = lib.SetPowerLineFrequency(static_cast<LONG>(r.Dword()));
            EXPECT_TRUE(set == 0 || set == 1) << "SetPowerLineFrequency " << set;
        }
        const int version = lib.GetSensorVersion();
        m_reached.sensorVersion += version != 0;
        EXPECT_GE(version, 0);
        EXPECT_LE(version, 0xFFFF);
        EXPECT_EQ(1, lib.UnInitialize_DriverInterface());
    }

    LibraryCaller m_library;
    // Cases that got this far: the generator must reach past the probe and the EEPROM checks.
    struct {
        int opened = 0;
        int firmware = 0;
        int manufacturer = 0;
        int sensorVersion = 0;
    } m_reached;
};

TEST_F(XuAnswerFuzzTest, RandomDriverAnswersHaveDefinedOutcomes) {
    const uint64_t seed = FuzzSeed(kSeed);
    const int cases = FuzzCases(kCases);
    FuzzCaseNote note("XuAnswerFuzzTest", seed, cases);
    int bound = 0;
    for (int i = 0; i < cases; ++i) {
        note.SetCase(i);
        SCOPED_TRACE(note.Where());
        FuzzXuDevice device(FuzzRandom::ForCase(seed, static_cast<uint64_t>(i)));
        {
            FuzzXuCamera::ClassRegistration registration(device);
            ASSERT_TRUE(registration.Registered());
            FuzzRandom r = FuzzRandom::ForCase(seed ^ 0xA5A5, static_cast<uint64_t>(i));
            RunCase(r);
        }
        EXPECT_EQ(0, device.liveCameras) << "a camera object outlived its call";
        ASSERT_TRUE(ProcessHeapsValid());
        bound += device.camerasMade > 0;
    }
    // Without a registered camera the enumerator binds nothing and nothing is tested.
    ASSERT_EQ(cases, bound) << "no test bed camera is registered (testbed_register install)";
    std::printf("opened %d, firmware %d, manufacturer %d, sensor version %d\n", m_reached.opened,
                m_reached.firmware, m_reached.manufacturer, m_reached.sensorVersion);
    EXPECT_GT(m_reached.opened, cases / 2);
    EXPECT_GT(m_reached.firmware, cases / 5);
    EXPECT_GT(m_reached.manufacturer, cases / 20);
    EXPECT_GT(m_reached.sensorVersion, cases / 5);
}

}  // namespace
