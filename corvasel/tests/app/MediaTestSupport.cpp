#include "MediaTestSupport.h"

#include <dshow.h>
#include <qedit.h>
#include <shlwapi.h>
#include <wincodec.h>
#include <wrl/client.h>

#include <climits>
#include <cstdio>
#include <sstream>

#include "AviReader.h"
#include "FileUtil.h"
#include "FramePattern.h"
#include "MainWindowControls.h"
#include "TempDir.h"
#include "WinePlayback.h"
#include "dshow/CMediaType.h"

using Microsoft::WRL::ComPtr;
using testbed::FramePattern;

namespace apptest {

namespace {

const wchar_t kUserShellFolders[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
const wchar_t kShellFolders[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

// The window that shows the preview: the video window inside the preview area.
HWND VideoWindow(const AppProcess& app) {
    for (HWND child = ::GetWindow(app.Control(IDC_PREVIEW), GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        if (ReadWindow(child).Visible()) return child;
    return nullptr;
}

void ReadDetector(const std::wstring& path, ClipReport* pClip) {
    ComPtr<IMediaDet> det;
    pClip->detHr = ::CoCreateInstance(CLSID_MediaDet, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&det));
    if (FAILED(pClip->detHr)) return;
    BSTR name = ::SysAllocString(path.c_str());
    pClip->detHr = det->put_Filename(name);
    ::SysFreeString(name);
    if (SUCCEEDED(pClip->detHr)) pClip->detHr = det->get_OutputStreams(&pClip->detStreams);
    for (long i = 0; SUCCEEDED(pClip->detHr) && i < pClip->detStreams; ++i) {
        CMediaType type;
        pClip->detHr = det->put_CurrentStream(i);
        if (SUCCEEDED(pClip->detHr)) pClip->detHr = det->get_StreamMediaType(&type);
        if (FAILED(pClip->detHr)) break;
        if (type.majortype == MEDIATYPE_Video && type.formattype == FORMAT_VideoInfo &&
            type.cbFormat >= sizeof(VIDEOINFOHEADER)) {
            const auto* vih = reinterpret_cast<const VIDEOINFOHEADER*>(type.pbFormat);
            pClip->detWidth = vih->bmiHeader.biWidth;
            pClip->detHeight = vih->bmiHeader.biHeight;
            pClip->detYuy2 = type.subtype == MEDIASUBTYPE_YUY2;
            pClip->detHr = det->get_FrameRate(&pClip->detFrameRate);
        } else if (type.majortype == MEDIATYPE_Audio && type.formattype == FORMAT_WaveFormatEx &&
                   type.cbFormat >= sizeof(WAVEFORMATEX)) {
            pClip->detPcm = reinterpret_cast<const WAVEFORMATEX*>(type.pbFormat)->wFormatTag == WAVE_FORMAT_PCM;
        }
    }
}

}  // namespace

uint32_t DecodedPicture::FrameNumber() const {
    uint32_t number = 0;
    if (FAILED(hr) || bgr.empty() ||
        !FramePattern::DecodeBgr24(bgr.data(), static_cast<int>(width), static_cast<int>(height), width * 3, false, &number))
        return kNoFrame;
    return number;
}

DecodedPicture DecodePicture(const std::wstring& path) {
    DecodedPicture picture;
    ComPtr<IWICImagingFactory> factory;
    ComPtr<IWICBitmapDecoder> decoder;
    ComPtr<IWICBitmapFrameDecode> frame;
    ComPtr<IWICBitmapSource> converted;
    HRESULT hr = ::CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&factory));
    if (SUCCEEDED(hr))
        hr = factory->CreateDecoderFromFilename(path.c_str(), nullptr, GENERIC_READ, WICDecodeMetadataCacheOnDemand, &decoder);
    if (SUCCEEDED(hr)) hr = decoder->GetFrame(0, &frame);
    if (SUCCEEDED(hr)) hr = ::WICConvertBitmapSource(GUID_WICPixelFormat24bppBGR, frame.Get(), &converted);
    if (SUCCEEDED(hr)) hr = converted->GetSize(&picture.width, &picture.height);
    if (SUCCEEDED(hr)) {
        picture.bgr.resize(static_cast<size_t>(picture.width) * picture.height * 3);
        hr = converted->CopyPixels(nullptr, picture.width * 3, static_cast<UINT>(picture.bgr.size()), picture.bgr.data());
    }
    picture.hr = hr;
    return picture;
}

uint32_t PreviewFrameNumber(const AppProcess& app) {
    const HWND video = VideoWindow(app);
    if (!video) return kNoFrame;
    const BitmapPixels screen = app.CaptureClient(video);
    if (screen.width <= 0 || screen.height <= 0) return kNoFrame;
    std::vector<BYTE> bgr(static_cast<size_t>(screen.width) * screen.height * 3);
    for (size_t i = 0; i < screen.pixels.size(); ++i) {
        bgr[i * 3] = GetBValue(screen.pixels[i]);
        bgr[i * 3 + 1] = GetGValue(screen.pixels[i]);
        bgr[i * 3 + 2] = GetRValue(screen.pixels[i]);
    }
    uint32_t number = 0;
    if (!FramePattern::DecodeBgr24(bgr.data(), screen.width, screen.height, static_cast<size_t>(screen.width) * 3, false,
                                   &number))
        return kNoFrame;
    return number;
}

bool WaitForPreviewFrame(const AppProcess& app, uint32_t after, uint32_t* pSeen, DWORD timeoutMs) {
    uint32_t seen = kNoFrame;
    const bool ok = WaitUntil(
        [&] {
            seen = PreviewFrameNumber(app);
            return seen != kNoFrame && seen != after;
        },
        timeoutMs, 50);
    if (pSeen) *pSeen = seen;
    return ok;
}

bool WaitForLivePreview(const AppProcess& app, DWORD timeoutMs) {
    uint32_t first = kNoFrame;
    return WaitForPreviewFrame(app, kNoFrame, &first, timeoutMs) && WaitForPreviewFrame(app, first, nullptr, timeoutMs);
}

bool ClipReport::FramesAreCameraFrames() const {
    for (size_t i = 0; i < frames.size(); ++i)
        if (frames[i] == kNoFrame || (i > 0 && frames[i] <= frames[i - 1])) return false;
    return !frames.empty();
}

ClipReport ReadClip(const std::wstring& path, bool withPlayers) {
    ClipReport clip;
    {
        ComPtr<IStream> file;
        avi::AviReader reader;
        clip.readHr = ::SHCreateStreamOnFileEx(path.c_str(), STGM_READ | STGM_SHARE_DENY_NONE, 0, FALSE, nullptr, &file);
        if (SUCCEEDED(clip.readHr)) clip.readHr = reader.Open(file.Get());
        if (SUCCEEDED(clip.readHr)) {
            clip.streams = reader.StreamCount();
            for (size_t s = 0; s < reader.StreamCount(); ++s) {
                const avi::StreamInfo& stream = reader.Stream(s);
                if (stream.IsVideo() && stream.format.size() >= sizeof(BITMAPINFOHEADER)) {
                    const auto& bih = *reinterpret_cast<const BITMAPINFOHEADER*>(stream.format.data());
                    clip.width = bih.biWidth;
                    clip.height = bih.biHeight;
                    clip.compression = bih.biCompression;
                    if (stream.header.dwScale) clip.framesPerSecond = static_cast<double>(stream.header.dwRate) / stream.header.dwScale;
                    clip.videoSeconds = stream.LengthSeconds();
                    std::vector<BYTE> data;
                    for (size_t i = 0; i < stream.chunks.size(); ++i) {
                        uint32_t n = kNoFrame;
                        if (FAILED(reader.ReadChunk(s, i, &data)) || data.size() < static_cast<size_t>(bih.biWidth) * bih.biHeight * 2 ||
                            !FramePattern::DecodeYuy2(data.data(), bih.biWidth, bih.biHeight, &n))
                            n = kNoFrame;
                        clip.frames.push_back(n);
                    }
                } else if (stream.IsAudio() && stream.format.size() >= sizeof(PCMWAVEFORMAT)) {
                    clip.pcmAudio = reinterpret_cast<const WAVEFORMAT*>(stream.format.data())->wFormatTag == WAVE_FORMAT_PCM;
                    clip.audioSeconds = stream.LengthSeconds();
                }
            }
        }
    }
    if (!withPlayers) return clip;
    const standinstest::Playback played = standinstest::PlayWithWineSplitter(path);
    clip.playHr = played.hr;
    clip.playedStreams = played.streams.size();
    for (const standinstest::PlaybackStream& stream : played.streams) {
        if (stream.type.majortype == MEDIATYPE_Video) {
            clip.playedVideoFrames = stream.samples.size();
            clip.playedYuy2 = stream.type.subtype == MEDIASUBTYPE_YUY2;
        } else if (stream.type.majortype == MEDIATYPE_Audio && stream.type.formattype == FORMAT_WaveFormatEx &&
                   stream.type.cbFormat >= sizeof(WAVEFORMATEX)) {
            clip.playedPcm = reinterpret_cast<const WAVEFORMATEX*>(stream.type.pbFormat)->wFormatTag == WAVE_FORMAT_PCM;
        }
    }
    ReadDetector(path, &clip);
    return clip;
}

std::string Describe(const ClipReport& clip) {
    std::ostringstream text;
    text << std::hex << "reader 0x" << clip.readHr << std::dec << ": " << clip.streams << " streams, " << clip.width << "x"
         << clip.height << " at " << clip.framesPerSecond << " fps, " << clip.frames.size() << " frames";
    if (!clip.frames.empty()) text << " (camera frames " << clip.frames.front() << " to " << clip.frames.back() << ")";
    text << ", video " << clip.videoSeconds << " s, audio " << clip.audioSeconds << " s; splitter 0x" << std::hex
         << clip.playHr << std::dec << ": " << clip.playedStreams << " streams, " << clip.playedVideoFrames
         << " frames; detector 0x" << std::hex << clip.detHr << std::dec << ": " << clip.detStreams << " streams, "
         << clip.detWidth << "x" << clip.detHeight << " at " << clip.detFrameRate << " fps";
    return text.str();
}

ShellFoldersMoved::ShellFoldersMoved(const std::wstring& pictures, const std::wstring& videos) {
    m_ok = true;
    // Wine reads "My Videos" (its value in a new prefix); Windows names it "My Video".
    const struct {
        const wchar_t* value;
        const std::wstring& path;
    } folders[] = {{L"My Pictures", pictures}, {L"My Videos", videos}, {L"My Video", videos}};
    for (const auto& folder : folders) {
        // The shell writes what it resolved into "Shell Folders": that value goes back too.
        for (const wchar_t* key : {kUserShellFolders, kShellFolders})
            m_backups.push_back(std::make_unique<RegistryBackup>(HKEY_CURRENT_USER, key, folder.value));
        ::CreateDirectoryW(folder.path.c_str(), nullptr);
        m_ok = m_ok && SetRegistryString(HKEY_CURRENT_USER, kUserShellFolders, folder.value, folder.path) &&
               ::GetFileAttributesW(folder.path.c_str()) != INVALID_FILE_ATTRIBUTES;
    }
}

ShellFoldersMoved::~ShellFoldersMoved() {
    // The backups put the values back in the reverse order of taking them.
    while (!m_backups.empty()) m_backups.pop_back();
}

ULONGLONG FreeBytes(const std::wstring& path) {
    ULARGE_INTEGER toCaller, total, totalFree;
    if (!::GetDiskFreeSpaceExW(path.c_str(), &toCaller, &total, &totalFree)) return ULLONG_MAX;
    return totalFree.QuadPart;
}

}  // namespace apptest
