// Which changes a process counts as its own: those to a path it held open for changing (or
// renamed to) while the change was seen, or shortly before.
#include <gtest/gtest.h>

#include <windows.h>

#include "ChangePath.h"
#include "OwnChangeLog.h"

using namespace shellnotify;

namespace {

HANDLE Handle(uintptr_t value) { return reinterpret_cast<HANDLE>(value); }

const uint64_t kPicture = PathKey(L"C:\\users\\me\\Pictures\\IMG0001.jpg");
const uint64_t kOther = PathKey(L"C:\\users\\me\\Pictures\\IMG0002.jpg");

}  // namespace

TEST(OwnChangeLogTest, AChangeIsOwnWhileOrShortlyAfterTheProcessHeldThePathOpen) {
    OwnChangeLog log;
    EXPECT_FALSE(log.Matches(kPicture, 0, 100000)) << "nothing recorded";

    log.RecordOpen(Handle(0x40), kPicture, 10000);
    EXPECT_TRUE(log.Matches(kPicture, 10005, 10010)) << "while open";
    EXPECT_TRUE(log.Matches(kPicture, 900000, 900000)) << "a long recording stays open";
    EXPECT_FALSE(log.Matches(kOther, 10005, 10010)) << "another path";
    EXPECT_FALSE(log.Matches(kPicture, 5000, 9000)) << "a change seen before the process opened it";

    log.RecordClose(Handle(0x44), 11000);  // not ours
    EXPECT_TRUE(log.Matches(kPicture, 900000, 900000));
    log.RecordClose(Handle(0x40), 12000);
    EXPECT_TRUE(log.Matches(kPicture, 12000 + OwnChangeLog::kMarginMs, 12000 + OwnChangeLog::kMarginMs))
        << "the service may see the event a little after the close";
    EXPECT_FALSE(log.Matches(kPicture, 12001 + OwnChangeLog::kMarginMs, 20000)) << "another program's later change";

    log.RecordInstant(kOther, 30000);  // renamed to
    EXPECT_TRUE(log.Matches(kOther, 30010, 30020));
    EXPECT_FALSE(log.Matches(kOther, 40000, 40000));
}

TEST(OwnChangeLogTest, AReusedHandleValueAndAFullTableCloseTheOldestEntries) {
    OwnChangeLog log;
    log.RecordOpen(Handle(0x40), kPicture, 1000);
    log.RecordOpen(Handle(0x40), kOther, 5000);  // its close went unseen
    EXPECT_FALSE(log.Matches(kPicture, 5000 + OwnChangeLog::kMarginMs + 1, 100000));
    EXPECT_TRUE(log.Matches(kOther, 100000, 100000));

    for (uintptr_t i = 0; i < OwnChangeLog::kOpenEntries; ++i)
        log.RecordOpen(Handle(0x100 + 4 * i), PathKey(L"f" + std::to_wstring(i)), 6000);
    EXPECT_FALSE(log.Matches(kOther, 100000, 100000)) << "the oldest open entry counts as closed when the table is full";
    EXPECT_TRUE(log.Matches(kOther, 6000, 6000));
}
