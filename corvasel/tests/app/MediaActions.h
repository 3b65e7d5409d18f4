// What the media library's application tests wait for, besides the strip (StripView) and the
// user's steps (AppUser): the end of a thumbnail fill and reading the trace log in order (the
// live preview: MediaTestSupport's WaitForLivePreview).
//
// Threads: one test thread.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "AppProcess.h"

namespace apptest {

using namespace testing_support;

// Waits for the end of a thumbnail worker that starts at or after line `from` ("[OUT] n" or
// "[Out] no images"), then for the window to have handled what followed (the strip's repaint).
bool WaitForFill(AppProcess& app, int from, DWORD timeoutMs = kAppWaitMs);

// The first fill after the start, and a further one that starts within a second of a fill's
// end: a change the test made to the folders just before the start can reach the window a
// moment later through the shell stand-in and refill the strip.
bool WaitForSettledFill(AppProcess& app);

// The application's trace lines from one that contains `after` (its first from `from` on)
// up to, not including, the first later one that contains `until` (to the end when none).
std::vector<std::string> LinesBetween(const AppLog& log, const std::string& after, const std::string& until,
                                      int from = 0);
// Index of the first line from `from` on that contains the needle; -1 when none.
int FindLine(const std::vector<std::string>& lines, const std::string& needle, int from = 0);
int CountLines(const std::vector<std::string>& lines, const std::string& needle, int from = 0, int to = -1);

}  // namespace apptest
