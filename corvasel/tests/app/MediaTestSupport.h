// What the tests of pictures and clips share: the files read back as other programs read them
// (a JPEG through WIC, a clip through our AVI reader, Wine's AVI splitter and the media
// detector) down to the test camera's frame numbers; the live preview read off the screen; My
// Pictures and My Videos pointed at other folders for a test. (The user's steps: AppUser.)
//
// Threads: one test thread, which has entered COM for the clip and picture readers.
#pragma once
#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "AppProcess.h"
#include "RegistryBackup.h"

namespace apptest {

using namespace testing_support;

// A frame number that was not found.
const uint32_t kNoFrame = 0xFFFFFFFF;

// A picture file decoded with WIC into 24-bit rows (blue, green, red), top row first.
struct DecodedPicture {
    HRESULT hr = E_FAIL;
    UINT width = 0;
    UINT height = 0;
    std::vector<BYTE> bgr;

    // The test camera's frame number that the picture shows; kNoFrame when it shows none.
    uint32_t FrameNumber() const;
};
DecodedPicture DecodePicture(const std::wstring& path);

// The test camera's frame that the preview area shows on the screen; kNoFrame for none.
uint32_t PreviewFrameNumber(const AppProcess& app);
// Waits until the preview shows a camera frame other than `after` (and other than none): the
// preview runs. The frame seen goes to *pSeen when given.
bool WaitForPreviewFrame(const AppProcess& app, uint32_t after = kNoFrame, uint32_t* pSeen = nullptr,
                         DWORD timeoutMs = kAppWaitMs);
// Two different frames one after the other: the preview is live.
bool WaitForLivePreview(const AppProcess& app, DWORD timeoutMs = kAppWaitMs);

// A clip as three readers see it.
struct ClipReport {
    // Our reader, which walks the chunks.
    HRESULT readHr = E_FAIL;
    size_t streams = 0;
    LONG width = 0;
    LONG height = 0;
    DWORD compression = 0;
    double framesPerSecond = 0;     // the video stream's rate over its scale
    double videoSeconds = 0;
    double audioSeconds = 0;
    bool pcmAudio = false;
    std::vector<uint32_t> frames;   // the camera's number of each video frame, in file order
    // Wine's file source and AVI splitter, played to the end.
    HRESULT playHr = E_FAIL;
    size_t playedStreams = 0;
    size_t playedVideoFrames = 0;
    bool playedYuy2 = false;
    bool playedPcm = false;
    // The media detector.
    HRESULT detHr = E_FAIL;
    long detStreams = 0;
    double detFrameRate = 0;
    LONG detWidth = 0;
    LONG detHeight = 0;
    bool detYuy2 = false;
    bool detPcm = false;

    // Every video frame is a camera frame, in increasing order.
    bool FramesAreCameraFrames() const;
    // Frames the camera sent from the first to the last one in the file.
    uint32_t CameraFramesSpanned() const { return frames.empty() ? 0 : frames.back() - frames.front() + 1; }
};
// withPlayers: also Wine's AVI splitter and the media detector (otherwise only our reader).
ClipReport ReadClip(const std::wstring& path, bool withPlayers = true);
std::string Describe(const ClipReport& clip);

// My Pictures and My Videos (the prefix's user shell folders) pointed at other folders for the
// object's life; the folders are made when missing.
class ShellFoldersMoved {
public:
    ShellFoldersMoved(const std::wstring& pictures, const std::wstring& videos);
    ~ShellFoldersMoved();
    ShellFoldersMoved(const ShellFoldersMoved&) = delete;
    ShellFoldersMoved& operator=(const ShellFoldersMoved&) = delete;

    bool Ok() const { return m_ok; }

private:
    std::vector<std::unique_ptr<RegistryBackup>> m_backups;
    bool m_ok = false;
};

// Free bytes of the volume of a path (GetDiskFreeSpaceExW's total free), ULLONG_MAX when unknown.
ULONGLONG FreeBytes(const std::wstring& path);

}  // namespace apptest
