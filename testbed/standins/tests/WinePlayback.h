// Plays an AVI file through Wine's own file source and AVI splitter into collecting sinks:
// what another player makes of a file the stand-ins wrote.
#pragma once
#include <windows.h>
#include <dshow.h>

#include <string>
#include <vector>

#include "CCollectSink.h"
#include "dshow/CMediaType.h"

namespace standinstest {

struct PlaybackStream {
    CMediaType type;
    std::vector<CollectedSample> samples;
};

struct Playback {
    HRESULT hr = E_FAIL;            // S_OK when the file played to its end
    REFERENCE_TIME duration = 0;    // as the splitter reports it
    std::vector<PlaybackStream> streams;
};

// Call on a thread that has entered COM.
Playback PlayWithWineSplitter(const std::wstring& path);

}  // namespace standinstest
