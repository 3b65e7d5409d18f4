// The service's and the hook's plain logic: a folder's events reduced per path, bursts due once
// the folder is quiet (or after the cap), the notifications a process makes of a delivery, and
// the delivery block between the two.
#include <gtest/gtest.h>

#include <windows.h>
#include <shlobj.h>

#include <cstring>
#include <string>
#include <vector>

#include "BurstCollector.h"
#include "ChangePath.h"
#include "ChangeSummary.h"
#include "DeliveryBlock.h"

using namespace shellnotify;

namespace {

const FileAction A = FileAction::Added, R = FileAction::Removed, M = FileAction::Modified,
                 O = FileAction::RenamedOld, N = FileAction::RenamedNew;

}  // namespace

TEST(ChangeBurstTest, EachPathCountsByWhatItsEventsDidInTheEnd) {
    const struct {
        const char* name;
        std::vector<FileAction> actions;
        bool changed;
        NetChange change;
    } cases[] = {
        {"copied in", {A, M, M, M}, true, NetChange::Created},
        {"deleted", {R}, true, NetChange::Deleted},
        {"written to", {M, M}, true, NetChange::Updated},
        {"replaced", {R, A, M}, true, NetChange::Updated},
        {"made and removed again", {A, M, R}, false, NetChange::Created},
        {"renamed away", {O}, true, NetChange::Deleted},
        {"renamed here", {N}, true, NetChange::Created},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ChangeBurst burst;
        uint64_t tick = 1000;
        for (FileAction action : c.actions) burst.Add(action, L"IMG0001.jpg", tick++);
        const std::vector<PathChange> changes = burst.NetChanges();
        ASSERT_EQ(c.changed ? 1u : 0u, changes.size());
        if (!c.changed) continue;
        EXPECT_EQ(c.change, changes[0].change);
        EXPECT_EQ(L"IMG0001.jpg", changes[0].relativePath);
        EXPECT_EQ(1000u, changes[0].firstTick);
        EXPECT_EQ(999u + c.actions.size(), changes[0].lastTick);
    }
}

TEST(ChangeBurstTest, PathsDifferingInCaseAreOneAndTooManyPathsBecomeAnOverflow) {
    ChangeBurst burst;
    burst.Add(A, L"IMG0001.jpg", 1);
    burst.Add(M, L"img0001.JPG", 2);
    ASSERT_EQ(1u, burst.NetChanges().size());
    EXPECT_EQ(L"IMG0001.jpg", burst.NetChanges()[0].relativePath);

    for (size_t i = 0; i <= ChangeBurst::kMaxPaths; ++i) burst.Add(A, L"f" + std::to_wstring(i), 3);
    EXPECT_TRUE(burst.Overflowed());
    EXPECT_TRUE(burst.NetChanges().empty());
    EXPECT_EQ(1u, burst.FirstTick());
    EXPECT_EQ(3u, burst.LastTick());
}

TEST(BurstCollectorTest, ABurstIsDueWhenItsFolderIsQuietOrAtTheCap) {
    BurstCollector collector(2, 200, 2000);
    EXPECT_EQ(BurstCollector::kNever, collector.MillisecondsUntilDue(0));

    collector.Add(0, A, L"a.jpg", 1000);
    collector.Add(0, M, L"a.jpg", 1100);
    EXPECT_EQ(200u, collector.MillisecondsUntilDue(1100));
    EXPECT_TRUE(collector.TakeDue(1299).empty()) << "still within the quiet time";
    auto due = collector.TakeDue(1300);
    ASSERT_EQ(1u, due.size());
    EXPECT_EQ(0u, due[0].first);
    EXPECT_EQ(1u, due[0].second.NetChanges().size());
    EXPECT_EQ(BurstCollector::kNever, collector.MillisecondsUntilDue(1300)) << "the folder starts afresh";

    // A folder that never goes quiet is delivered at the cap; the other folder is separate.
    for (uint64_t tick = 5000; tick <= 7000; tick += 100) collector.Add(1, M, L"clip.avi", tick);
    collector.Add(0, R, L"a.jpg", 6900);
    due = collector.TakeDue(7000);
    ASSERT_EQ(1u, due.size());
    EXPECT_EQ(1u, due[0].first);
    EXPECT_EQ(200u, collector.MillisecondsUntilDue(6900));
}

TEST(ChangeSummaryTest, OneNotificationPerFolderWithoutWhatTheProcessDidItself) {
    const auto change = [](NetChange net, const wchar_t* path, bool directory = false) {
        return PathChange{net, path, 1, 2, directory};
    };
    const std::wstring pictures = L"C:\\users\\me\\Pictures", videos = L"C:\\users\\me\\Videos";
    const struct {
        const char* name;
        std::vector<FolderChanges> folders;
        std::vector<ShellNotification> expected;
    } cases[] = {
        {"a copy", {{pictures, false, {change(NetChange::Created, L"IMG0001.jpg")}}},
         {{SHCNE_CREATE, pictures + L"\\IMG0001.jpg"}}},
        {"a delete", {{videos, false, {change(NetChange::Deleted, L"AVI0001.avi")}}},
         {{SHCNE_DELETE, videos + L"\\AVI0001.avi"}}},
        {"a changed file", {{pictures, false, {change(NetChange::Updated, L"IMG0001.jpg")}}},
         {{SHCNE_UPDATEITEM, pictures + L"\\IMG0001.jpg"}}},
        {"a new folder", {{pictures, false, {change(NetChange::Created, L"AVI Clips", true)}}},
         {{SHCNE_MKDIR, pictures + L"\\AVI Clips"}}},
        {"several paths", {{pictures, false, {change(NetChange::Created, L"a.jpg"), change(NetChange::Deleted, L"b.jpg")}}},
         {{SHCNE_UPDATEDIR, pictures}}},
        {"lost events", {{videos, true, {}}}, {{SHCNE_UPDATEDIR, videos}}},
        {"both folders",
         {{pictures, false, {change(NetChange::Created, L"a.jpg")}}, {videos, false, {change(NetChange::Created, L"b.avi")}}},
         {{SHCNE_CREATE, pictures + L"\\a.jpg"}, {SHCNE_CREATE, videos + L"\\b.avi"}}},
        {"the process's own change beside another",
         {{pictures, false, {change(NetChange::Created, L"own.jpg"), change(NetChange::Created, L"b.jpg")}}},
         {{SHCNE_CREATE, pictures + L"\\b.jpg"}}},
        {"only the process's own change", {{pictures, false, {change(NetChange::Created, L"own.jpg")}}}, {}},
        {"lost events beside its own change", {{pictures, true, {change(NetChange::Created, L"own.jpg")}}},
         {{SHCNE_UPDATEDIR, pictures}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto own = [](const std::wstring& path, const PathChange&) {
            return path.size() >= 7 && path.compare(path.size() - 7, 7, L"own.jpg") == 0;
        };
        const std::vector<ShellNotification> got = SummarizeChanges(LeaveOut(c.folders, own));
        ASSERT_EQ(c.expected.size(), got.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(c.expected[i].event, got[i].event) << i;
            EXPECT_EQ(c.expected[i].path, got[i].path) << i;
        }
    }
}

TEST(DeliveryBlockTest, ABlockReadsBackAndADamagedOneIsRefused) {
    std::vector<FolderChanges> folders = {
        {L"C:\\users\\me\\Pictures", false,
         {PathChange{NetChange::Created, L"AVI Clips\\IMG0001.jpg", 10, 20, false},
          PathChange{NetChange::Updated, L"AVI Clips", 11, 12, true}}},
        {L"C:\\users\\me\\Videos", true, {}},
    };
    const std::vector<unsigned char> block = DeliveryBlock::Build(folders);
    std::vector<FolderChanges> read;
    ASSERT_TRUE(DeliveryBlock::Parse(block.data(), block.size(), &read));
    ASSERT_EQ(2u, read.size());
    EXPECT_EQ(folders[0].folder, read[0].folder);
    ASSERT_EQ(2u, read[0].changes.size());
    EXPECT_EQ(L"AVI Clips\\IMG0001.jpg", read[0].changes[0].relativePath);
    EXPECT_EQ(NetChange::Created, read[0].changes[0].change);
    EXPECT_EQ(20u, read[0].changes[0].lastTick);
    EXPECT_TRUE(read[0].changes[1].directory);
    EXPECT_TRUE(read[1].overflow);

    // Cut short anywhere, a wrong version, a text length past the end, a bad root index.
    for (size_t size = 0; size < block.size(); size += 4) {
        EXPECT_FALSE(DeliveryBlock::Parse(block.data(), size, &read)) << size;
        EXPECT_TRUE(read.empty());
    }
    std::vector<unsigned char> damaged = block;
    damaged[4] = 9;  // version
    EXPECT_FALSE(DeliveryBlock::Parse(damaged.data(), damaged.size(), &read));
    damaged = block;
    const uint32_t huge = 0x7FFFFFFF;
    std::memcpy(&damaged[sizeof(BlockHeader) + offsetof(RootRecord, pathChars)], &huge, sizeof(huge));
    EXPECT_FALSE(DeliveryBlock::Parse(damaged.data(), damaged.size(), &read));
    damaged = block;
    const auto padded = [](size_t chars) { return (chars * sizeof(wchar_t) + 7) & ~static_cast<size_t>(7); };
    const size_t firstItem = sizeof(BlockHeader) + 2 * sizeof(RootRecord) + padded(folders[0].folder.size()) +
                             padded(folders[1].folder.size());
    const uint32_t badRoot = 7;
    std::memcpy(&damaged[firstItem + offsetof(ItemRecord, root)], &badRoot, sizeof(badRoot));
    EXPECT_FALSE(DeliveryBlock::Parse(damaged.data(), damaged.size(), &read));
}

TEST(ChangePathTest, AWin32PathAndItsNtFormInAnyCaseAreOneKey) {
    EXPECT_EQ(PathKey(L"C:\\users\\me\\Pictures\\IMG0001.jpg"), PathKey(L"\\??\\c:\\USERS\\me\\pictures\\img0001.JPG"));
    EXPECT_NE(PathKey(L"C:\\users\\me\\Pictures\\IMG0001.jpg"), PathKey(L"C:\\users\\me\\Pictures\\IMG0002.jpg"));
    EXPECT_TRUE(PathIsWithin(L"C:\\users\\me\\Pictures\\AVI Clips", L"c:\\users\\me\\pictures"));
    EXPECT_TRUE(PathIsWithin(L"C:\\users\\me\\Pictures", L"C:\\users\\me\\Pictures\\"));
    EXPECT_FALSE(PathIsWithin(L"C:\\users\\me\\Pictures2\\a.jpg", L"C:\\users\\me\\Pictures"));
    EXPECT_EQ(L"C:\\a\\b.jpg", JoinPath(L"C:\\a\\", L"b.jpg"));
}
