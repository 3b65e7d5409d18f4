// The application starts against the test bed's default camera and ends on a close request.
#include <gtest/gtest.h>

#include "AppTestSupport.h"
#include "AppTraceLines.h"

using namespace apptest;

TEST(Smoke, StartsShowsItsWindowAndEndsOnClose) {
    MediaFolders media;
    AppFolder folder;
    ASSERT_TRUE(folder.Ok()) << Narrow(folder.Error());
    auto app = StartApp(folder);
    ASSERT_TRUE(app->MainWindow()) << folder.Log().Text();
    const WindowInfo window = app->Info(app->MainWindow());
    EXPECT_EQ(646, window.Width());
    EXPECT_EQ(636, window.Height());
    EXPECT_TRUE(app->Post(WM_CLOSE));
    EXPECT_TRUE(app->WaitForExit());
    EXPECT_TRUE(folder.Log().Contains(kAppEnds));
    EXPECT_TRUE(folder.Log().Contains(kDestroyIn));
}
