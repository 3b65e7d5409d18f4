// Which changes a process counts as its own: those to a path it held open for changing (or
// renamed to) while the change was seen, or shortly before; as the service reads them from the
// table the hook keeps.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "ChangePath.h"
#include "OwnChangeLog.h"
#include "OwnChangeTable.h"

using namespace shellnotify;

namespace {

HANDLE Handle(uintptr_t value) { return reinterpret_cast<HANDLE>(value); }

const uint64_t kPicture = PathKey(L"C:\\users\\me\\Pictures\\IMG0001.jpg");
const uint64_t kOther = PathKey(L"C:\\users\\me\\Pictures\\IMG0002.jpg");
const uint64_t kMargin = OwnChangeTable::kMarginMs;

class OwnChangeLogTest : public ::testing::Test {
protected:
    bool Own(uint64_t key, uint64_t firstTick, uint64_t lastTick) const {
        EXPECT_EQ(0u, m_log.Table()->sequence % 2) << "a writer left the table marked as being written";
        return MadeByOwner(*m_log.Table(), key, firstTick, lastTick);
    }
    OwnChangeLog m_log;
};

}  // namespace

TEST_F(OwnChangeLogTest, AChangeIsOwnWhileOrShortlyAfterTheProcessHeldThePathOpen) {
    EXPECT_FALSE(Own(kPicture, 0, 100000)) << "nothing recorded";

    m_log.RecordOpen(Handle(0x40), kPicture, 10000);
    EXPECT_TRUE(Own(kPicture, 10005, 10010)) << "while open";
    EXPECT_TRUE(Own(kPicture, 900000, 900000)) << "a long recording stays open";
    EXPECT_FALSE(Own(kOther, 10005, 10010)) << "another path";
    EXPECT_FALSE(Own(kPicture, 5000, 9000)) << "a change seen before the process opened it";

    m_log.RecordClose(Handle(0x44), 11000);  // not a recorded handle
    EXPECT_TRUE(Own(kPicture, 900000, 900000));
    m_log.RecordClose(Handle(0x40), 12000);
    EXPECT_TRUE(Own(kPicture, 12000 + kMargin, 12000 + kMargin)) << "the service may see the event a little after the close";
    EXPECT_FALSE(Own(kPicture, 12001 + kMargin, 20000)) << "another program's later change";

    m_log.RecordInstant(kOther, 30000);  // renamed to
    EXPECT_TRUE(Own(kOther, 30010, 30020));
    EXPECT_FALSE(Own(kOther, 40000, 40000));
}

TEST_F(OwnChangeLogTest, AReusedHandleValueAndAFullTableCloseTheOldestEntries) {
    m_log.RecordOpen(Handle(0x40), kPicture, 1000);
    m_log.RecordOpen(Handle(0x40), kOther, 5000);  // its close went unseen
    EXPECT_FALSE(Own(kPicture, 5001 + kMargin, 100000));
    EXPECT_TRUE(Own(kOther, 100000, 100000));

    for (uintptr_t i = 0; i < OwnChangeTable::kOpenEntries; ++i)
        m_log.RecordOpen(Handle(0x100 + 4 * i), PathKey(L"f" + std::to_wstring(i)), 6000);
    EXPECT_FALSE(Own(kOther, 100000, 100000)) << "the oldest open entry counts as closed when the table is full";
    EXPECT_TRUE(Own(kOther, 6000, 6000));
}
