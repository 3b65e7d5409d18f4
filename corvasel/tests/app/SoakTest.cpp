// Endurance: one run of the application takes many snapshots, record start/stop cycles,
// resolution changes, enlarged-preview toggles and display changes, in equal blocks. After each
// block the test checks the files the block made (each decodes, numbers without gaps, refused
// clips leave none), deletes them through the application and reads the process's counters
// with the strip empty and the preview at 640x480. The counters after the first block (every
// path has run once) are the baseline; the last block's may not exceed them by more than the
// noise allowance.
//
// CTest runs a short form. GLIMMORA_SOAK chooses the counts, e.g. scripts/soak.sh's
// "snapshots=500,records=30,resolutions=30,enlarge=10,displays=20,blocks=10"; the allowances
// are "handles=", "privatekb=", "gdi=", "user=", "windows=", "anonkb=", "threads=", "fds=" in
// the same variable. Wine 8's DirectShow keeps handles of every graph build (docs/endurance.md):
// registry keys of its device enumerator, which are left out, and one event per filter graph,
// which is allowed per graph the log shows made ("handles=" is the allowance beyond that).
//
// After the blocks, "shots=" more snapshots (then Ctrl+A, Delete) must leave the kernel handles
// and GDI objects where they were, within "shothandles=" and "shotgdi=": no graph is built
// there, so a handle or bitmap the application leaks per snapshot shows at once.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "AppTraceLines.h"
#include "StressSupport.h"

using namespace apptest;

namespace {

struct SoakPlan {
    std::map<std::string, long> values = {
        {"snapshots", 16}, {"records", 3},  {"resolutions", 4}, {"enlarge", 2}, {"displays", 2}, {"blocks", 2},
        {"handles", 2}, {"privatekb", 8192}, {"gdi", 20},    {"user", 20}, {"windows", 0},
        {"anonkb", 16384}, {"threads", 4}, {"fds", 20},
        {"shots", 8},      {"shothandles", 2},  {"shotgdi", 4}};

    long operator[](const std::string& key) const { return values.at(key); }
    // This block's share of a total, spread evenly.
    long Share(const std::string& key, long block) const {
        const long total = values.at(key), blocks = values.at("blocks");
        return total * (block + 1) / blocks - total * block / blocks;
    }
};

SoakPlan ReadPlan() {
    SoakPlan plan;
    const char* text = std::getenv("GLIMMORA_SOAK");
    std::stringstream items(text ? text : "");
    for (std::string item; std::getline(items, item, ',');) {
        const size_t eq = item.find('=');
        if (eq != std::string::npos && plan.values.count(item.substr(0, eq)))
            plan.values[item.substr(0, eq)] = std::atol(item.c_str() + eq + 1);
    }
    if (plan["blocks"] < 2) plan.values["blocks"] = 2;
    return plan;
}

std::wstring Numbered(const wchar_t* prefix, long number, const wchar_t* extension) {
    wchar_t name[32];
    _snwprintf(name, 32, L"%s%04ld.%s", prefix, number, extension);
    name[31] = L'\0';
    return name;
}

// Growth of a counter from the baseline, or nothing when it is not reported.
template <typename T>
std::optional<long long> Growth(const std::optional<T>& from, const std::optional<T>& to) {
    if (!from || !to) return std::nullopt;
    return static_cast<long long>(*to) - static_cast<long long>(*from);
}

// Ctrl+A, Delete, OK: every listed file goes and the strip empties.
void DeleteAll(AppUser& user, const MediaFolders& media, int items) {
    ASSERT_TRUE(user.WaitForStrip(items)) << user.Failure();
    ASSERT_TRUE(user.SelectAll(items)) << user.Failure();
    ASSERT_TRUE(user.DeleteSelected(IDOK)) << user.Failure();
    ASSERT_TRUE(WaitUntil([&] {
        return MediaFolders::List(media.Pictures(), L"IMG*").empty() && MediaFolders::List(media.Videos(), L"AVI*").empty();
    })) << "files left after the delete: " << Narrow(MediaFolders::List(media.Pictures(), L"IMG*").empty() ? L"" : MediaFolders::List(media.Pictures(), L"IMG*").front())
       << "\n" << user.App().Log().Text().substr(user.App().Log().Text().size() > 6000 ? user.App().Log().Text().size() - 6000 : 0);
    ASSERT_TRUE(user.WaitForStrip(0)) << user.Failure();
}

}  // namespace

TEST(Soak, RepeatedUseKeepsCountersAndFiles) {
    const SoakPlan plan = ReadPlan();
    MediaFolders media;
    SettingsKey settings;
    AppFolder folder;
    ASSERT_TRUE(folder.Ok()) << Narrow(folder.Error());
    auto app = StartApp(folder);
    ASSERT_TRUE(app->MainWindow()) << folder.Log().Text();
    AppUser user(*app);
    const std::wstring folderName = folder.Path().substr(folder.Path().find_last_of(L"\\/", folder.Path().size() - 2) + 1);
    const std::wstring unixPid = UnixProcessOf(folderName.substr(0, folderName.find_first_of(L"\\/")));
    std::printf("soak: Linux process %s\n", Narrow(unixPid).c_str());
    const int normalWidth = app->Info(app->MainWindow()).Width();

    long nextPicture = 0, nextClip = 0, recordIndex = 0, resolutionIndex = 0;
    long refused = 0, kept = 0, picturesChecked = 0, framesRead = 0;
    std::vector<ProcessCounters> samples;
    std::vector<int> sampleLines;   // the log's length at each sample
    const ULONGLONG started = ::GetTickCount64();

    for (long block = 0; block < plan["blocks"]; ++block) {
        SCOPED_TRACE("block " + std::to_string(block));
        const long firstPicture = nextPicture, firstClip = nextClip;
        long resolutions = plan.Share("resolutions", block);
        for (long i = 0; i < plan.Share("snapshots", block); ++i) {
            // Half of the block's resolution changes between its snapshots, so pictures of
            // both sizes are taken.
            if (i == plan.Share("snapshots", block) / 2) {
                for (long r = 0; r < resolutions / 2; ++r, ++resolutionIndex) {
                    ASSERT_TRUE(user.ChooseResolution(resolutionIndex % 2 == 0 ? 0 : 1)) << user.Failure();
                }
                resolutions -= resolutions / 2;
            }
            ASSERT_TRUE(user.Snapshot(media.Picture(Numbered(L"IMG", nextPicture, L"jpg")))) << user.Failure();
            ++nextPicture;
        }
        for (long r = 0; r < resolutions; ++r, ++resolutionIndex) {
            ASSERT_TRUE(user.ChooseResolution(resolutionIndex % 2 == 0 ? 0 : 1)) << user.Failure();
        }
        if (resolutionIndex % 2 == 1) {   // back to 640x480 for what follows (not counted)
            ASSERT_TRUE(user.ChooseResolution(1)) << user.Failure();
            ++resolutionIndex;
        }
        const long toggles = plan.Share("enlarge", block);
        if (toggles > 0) {
            ASSERT_TRUE(user.ChooseResolution(2)) << user.Failure();   // 1280x800
            for (long t = 0; t < toggles; ++t) {
                ASSERT_TRUE(user.ToggleEnlarged(t % 2 == 0 ? 1134 : normalWidth)) << user.Failure();
            }
            if (toggles % 2 == 1) {
                ASSERT_TRUE(user.ToggleEnlarged(normalWidth)) << user.Failure();
            }
            ASSERT_TRUE(user.ChooseResolution(1)) << user.Failure();
        }
        for (long c = 0; c < plan.Share("records", block); ++c, ++recordIndex) {
            // Every third cycle stops at once: a clip the application refuses and removes (kept all
        // the same when the stop arrives after 4 s on a loaded machine).
            const bool keep = recordIndex % 3 != 2;
            bool clipKept = false;
            ASSERT_TRUE(user.RecordCycle(keep, &clipKept)) << user.Failure();
            if (keep) {
                EXPECT_TRUE(clipKept) << "a 5-second clip was refused";
            }
            if (clipKept) {
                ++nextClip;
                ++kept;
            } else {
                ++refused;
            }
        }
        for (long d = 0; d < plan.Share("displays", block); ++d) {
            ASSERT_TRUE(user.DisplayChange()) << user.Failure();
        }

        // The block's files: every number present, nothing else, each one decodes.
        std::vector<std::wstring> expectedPictures, expectedClips;
        for (long n = firstPicture; n < nextPicture; ++n) expectedPictures.push_back(Numbered(L"IMG", n, L"jpg"));
        for (long n = firstClip; n < nextClip; ++n) expectedClips.push_back(Numbered(L"AVI", n, L"avi"));
        EXPECT_EQ(expectedPictures, MediaFolders::List(media.Pictures(), L"IMG*"));
        EXPECT_EQ(expectedClips, MediaFolders::List(media.Videos(), L"AVI*"));
        for (const std::wstring& name : expectedPictures) {
            const SIZE size = DecodedPictureSize(media.Picture(name));
            EXPECT_GT(size.cx, 0) << Narrow(name) << " does not decode";
            ++picturesChecked;
        }
        for (const std::wstring& name : expectedClips) {
            const long frames = ReadableClipFrames(media.Video(name));
            EXPECT_GT(frames, 0) << Narrow(name) << " is not readable";
            if (frames > 0) framesRead += frames;
        }
        const int items = static_cast<int>(expectedPictures.size() + expectedClips.size());
        if (items > 0) {
            ASSERT_TRUE(user.WaitForStrip(items)) << user.Failure();
            ASSERT_NO_FATAL_FAILURE(DeleteAll(user, media, items));
        }
        ASSERT_TRUE(app->WaitForIdle());
        samples.push_back(ReadCounters(app->Handle(), unixPid));
        sampleLines.push_back(folder.Log().LineCount());
        std::printf("soak block %ld after %llu s: %s\n", block, (::GetTickCount64() - started) / 1000,
                    Describe(samples.back()).c_str());
        std::fflush(stdout);
    }

    // Snapshots alone, after every path has run: kernel handles and GDI objects come back.
    const ProcessCounters beforeShots = samples.back();
    for (long i = 0; i < plan["shots"]; ++i) {
        ASSERT_TRUE(user.Snapshot(media.Picture(Numbered(L"IMG", nextPicture, L"jpg")))) << user.Failure();
        ++nextPicture;
    }
    if (plan["shots"] > 0) {
        ASSERT_TRUE(user.WaitForStrip(static_cast<int>(plan["shots"]))) << user.Failure();
        ASSERT_NO_FATAL_FAILURE(DeleteAll(user, media, static_cast<int>(plan["shots"])));
    }
    ASSERT_TRUE(app->WaitForIdle());
    const ProcessCounters afterShots = ReadCounters(app->Handle(), unixPid);
    std::printf("soak after %ld more snapshots: %s\n", plan["shots"], Describe(afterShots).c_str());

    // The application is still whole and ends normally.
    ASSERT_TRUE(app->Post(WM_CLOSE));
    EXPECT_TRUE(app->WaitForExit());
    EXPECT_LT(app->ExitCode(), 0xC0000000u) << "ended by an exception";
    EXPECT_TRUE(folder.Log().Contains(kAppEnds));

    const ProcessCounters& baseline = samples.front();
    const ProcessCounters& last = samples.back();
    std::printf("soak totals: %ld pictures, %ld clips kept (%ld frames), %ld refused, %ld resolution changes, "
                "%ld enlarged toggles, %ld display changes, %llu s\n",
                picturesChecked, kept, framesRead, refused, plan["resolutions"], plan["enlarge"], plan["displays"],
                (::GetTickCount64() - started) / 1000);
    // Input lost on the way now and then is Wine's under Xvfb; more than that is a fault of ours.
    std::string inputs;
    const bool inputsWithin = InputRepeatsWithinAllowance(*app, &inputs);
    std::printf("soak %s\n%s", app->InputReport().c_str(), inputs.c_str());
    EXPECT_TRUE(inputsWithin) << "input lost too often:\n" << inputs;
    // Every counter is read here, where Wine does not report them too (ProcessResources.h),
    // except USER objects other than windows, which only Windows counts; the Linux process's
    // counters exist under Wine.
    const bool underWine = ::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
    // Handles from the first block to the last, by type, registry keys left out. Wine's filter
    // graph leaves an event behind: one per preview graph and per recording graph ("Record
    // Starts" makes one) that the log shows between the two samples.
    const AppLog log = folder.Log();
    auto graphsSince = [&](int line) {
        return log.Count(kStillGraphIn, line) + log.Count(kRecordStartsWords, line);
    };
    const long long graphs = graphsSince(sampleLines.front()) - graphsSince(sampleLines.back());
    std::optional<long long> otherHandles;
    if (baseline.handleTypes && last.handleTypes) {
        std::map<std::wstring, long long> byType;
        for (const auto& type : *last.handleTypes) byType[type.first] += type.second;
        for (const auto& type : *baseline.handleTypes) byType[type.first] -= type.second;
        std::printf("soak growth of handles by type over %lld filter graphs made:", graphs);
        otherHandles = -graphs;
        for (const auto& type : byType) {
            std::printf(" %s %+lld", Narrow(type.first).c_str(), type.second);
            if (type.first != L"Key") *otherHandles += type.second;
        }
        std::printf("\n");
    }
    const struct {
        const char* name;
        std::optional<long long> growth;
        long long allowed;
        bool required;
    } checks[] = {
        {"handles over the last snapshots", Growth(beforeShots.handles, afterShots.handles), plan["shothandles"], true},
        {"handles other than registry keys, beyond one event per filter graph", otherHandles, plan["handles"], true},
        {"GDI objects over the last snapshots", Growth(beforeShots.gdiObjects, afterShots.gdiObjects), plan["shotgdi"], true},
        {"private KiB", [&]() -> std::optional<long long> {
             auto g = Growth(baseline.privateBytes, last.privateBytes);
             if (g) *g /= 1024;
             return g;
         }(), plan["privatekb"], true},
        {"GDI objects", Growth(baseline.gdiObjects, last.gdiObjects), plan["gdi"], true},
        {"USER objects", Growth(baseline.userObjects, last.userObjects), plan["user"], false},
        {"windows", Growth(baseline.windows, last.windows), plan["windows"], true},
        {"anonymous resident KiB", Growth(baseline.anonKb, last.anonKb), plan["anonkb"], underWine},
        {"threads", Growth(baseline.threads, last.threads), plan["threads"], underWine},
        {"Linux file descriptors", Growth(baseline.unixFds, last.unixFds), plan["fds"], underWine},
    };
    for (const auto& check : checks) {
        if (!check.growth) {
            std::printf("soak growth %s: not reported\n", check.name);
            EXPECT_FALSE(check.required) << check.name << " could not be read";
            continue;
        }
        std::printf("soak growth %s: %lld (allowed %lld)\n", check.name, *check.growth, check.allowed);
        EXPECT_LE(*check.growth, check.allowed) << check.name << " grew";
    }
}
