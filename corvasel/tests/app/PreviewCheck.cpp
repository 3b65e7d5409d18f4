#include "PreviewCheck.h"

#include <objbase.h>
#include <strmif.h>
#include <wrl/client.h>

#include <algorithm>
#include <cstdlib>
#include <cwchar>
#include <string>

#include "FramePattern.h"
#include "MainWindowControls.h"
#include "Scenario.h"

using Microsoft::WRL::ComPtr;

namespace apptest {

namespace {

const COLORREF kBars[8] = {RGB(191, 191, 191), RGB(191, 191, 0), RGB(0, 191, 191), RGB(0, 191, 0),
                           RGB(191, 0, 191),   RGB(191, 0, 0),   RGB(0, 0, 191),   RGB(0, 0, 0)};

bool Near(COLORREF a, COLORREF b, int tolerance) {
    return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance && std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
           std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

// The filter graphs of the process in the running object table, with their display names.
struct RotEntry {
    ComPtr<IMoniker> moniker;
    std::wstring name;
};

std::vector<RotEntry> RotGraphs(DWORD pid, ComPtr<IRunningObjectTable>* table) {
    std::vector<RotEntry> entries;
    ComPtr<IRunningObjectTable> rot;
    ComPtr<IEnumMoniker> monikers;
    ComPtr<IBindCtx> context;
    if (FAILED(::GetRunningObjectTable(0, &rot)) || FAILED(rot->EnumRunning(&monikers)) ||
        FAILED(::CreateBindCtx(0, &context)))
        return entries;
    wchar_t suffix[32];
    swprintf(suffix, 32, L" pid %08x", static_cast<unsigned>(pid));
    ComPtr<IMoniker> moniker;
    while (monikers->Next(1, moniker.ReleaseAndGetAddressOf(), nullptr) == S_OK) {
        LPOLESTR display = nullptr;
        if (FAILED(moniker->GetDisplayName(context.Get(), nullptr, &display)) || !display) continue;
        const std::wstring name = display;
        ::CoTaskMemFree(display);
        const size_t at = name.find(L"FilterGraph ");
        if (at == std::wstring::npos || name.size() < wcslen(suffix) ||
            name.compare(name.size() - wcslen(suffix), std::wstring::npos, suffix) != 0)
            continue;
        entries.push_back({moniker, name.substr(at)});
    }
    if (table) *table = rot;
    return entries;
}

}  // namespace

ScreenFrame DecodeScreenFrame(const BitmapPixels& pixels) {
    ScreenFrame frame;
    if (pixels.width <= 0 || pixels.height <= 0) return frame;
    // The number cells are laid out for the camera's 640-wide frame: a picture shown smaller
    // (the small layout) is scaled back to 640x480 first, nearest pixel.
    const int width = 640, height = 480;
    std::vector<uint8_t> bgr(static_cast<size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const COLORREF c = pixels.At(x * pixels.width / width, y * pixels.height / height);
            uint8_t* p = &bgr[(static_cast<size_t>(y) * width + x) * 3];
            p[0] = GetBValue(c);
            p[1] = GetGValue(c);
            p[2] = GetRValue(c);
        }
    }
    frame.decoded = testbed::FramePattern::DecodeBgr24(bgr.data(), width, height, static_cast<size_t>(width) * 3,
                                                        false, &frame.number);
    // The bars lie below the number band.
    const int top = testbed::FramePattern::BandHeight(pixels.height) + 2;
    int counts[8] = {};
    int total = 0;
    for (int y = top; y < pixels.height; y += 2) {
        for (int x = 0; x < pixels.width; x += 2) {
            ++total;
            for (int b = 0; b < 8; ++b)
                if (Near(pixels.At(x, y), kBars[b], 24)) {
                    ++counts[b];
                    break;
                }
        }
    }
    for (int b = 0; b < 8; ++b)
        if (total > 0 && counts[b] * 20 >= total) ++frame.barColours;
    return frame;
}

ScreenFrame ReadPreview(const AppProcess& app) {
    return DecodeScreenFrame(app.CaptureClient(IDC_PREVIEW));
}

std::optional<ScreenFrame> WaitForPreviewFrame(const AppProcess& app, uint32_t after, DWORD timeoutMs) {
    ScreenFrame frame;
    if (!WaitUntil(
            [&] {
                frame = ReadPreview(app);
                return frame.decoded && frame.number > after;
            },
            timeoutMs, 50))
        return std::nullopt;
    return frame;
}

double MatchWithBitmap(const BitmapPixels& shown, const std::wstring& exePath, int id, int tolerance) {
    HMODULE module = ::LoadLibraryExW(exePath.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!module) return 0;
    HBITMAP bitmap = static_cast<HBITMAP>(::LoadImageW(module, MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, 0));
    const BitmapPixels expected = bitmap ? ReadBitmapPixels(bitmap) : BitmapPixels();
    if (bitmap) ::DeleteObject(bitmap);
    ::FreeLibrary(module);
    if (expected.width != shown.width || expected.height != shown.height || expected.pixels.empty()) return 0;
    size_t same = 0;
    for (size_t i = 0; i < shown.pixels.size(); ++i)
        if (Near(shown.pixels[i], expected.pixels[i], tolerance)) ++same;
    return static_cast<double>(same) / static_cast<double>(shown.pixels.size());
}

std::vector<std::wstring> RotGraphNames(DWORD pid) {
    std::vector<std::wstring> names;
    for (const RotEntry& entry : RotGraphs(pid, nullptr)) names.push_back(entry.name);
    return names;
}

std::optional<std::vector<GraphFilter>> RotGraphFilters(DWORD pid) {
    ComPtr<IRunningObjectTable> rot;
    const std::vector<RotEntry> entries = RotGraphs(pid, &rot);
    if (entries.empty()) return std::nullopt;
    ComPtr<IUnknown> object;
    ComPtr<IFilterGraph> graph;
    ComPtr<IEnumFilters> enumerator;
    if (FAILED(rot->GetObject(entries[0].moniker.Get(), &object)) || FAILED(object.As(&graph)) ||
        FAILED(graph->EnumFilters(&enumerator)))
        return std::nullopt;
    std::vector<GraphFilter> filters;
    ComPtr<IBaseFilter> filter;
    ULONG fetched = 0;   // never null here: across processes it is a reference parameter
    HRESULT hr;
    while ((hr = enumerator->Next(1, filter.ReleaseAndGetAddressOf(), &fetched)) == S_OK) {
        FILTER_INFO info = {};
        GraphFilter entry = {};
        if (FAILED(filter->QueryFilterInfo(&info)) || FAILED(filter->GetClassID(&entry.classId))) return std::nullopt;
        if (info.pGraph) info.pGraph->Release();
        entry.name = info.achName;
        filters.push_back(entry);
    }
    if (FAILED(hr)) return std::nullopt;
    return filters;
}

std::vector<std::wstring> OwnFilterNames(const std::vector<GraphFilter>& filters) {
    std::vector<std::wstring> names;
    for (const GraphFilter& f : filters)
        if (f.name.find(L"Color Space Converter") == std::wstring::npos) names.push_back(f.name);
    std::sort(names.begin(), names.end());
    return names;
}

std::wstring TestbedDevicePath(const std::wstring& idText, size_t occurrence, const std::wstring& pathExtra) {
    return testbed::Scenario::DevicePathFor(idText, occurrence, pathExtra);
}

std::wstring SettingsKeyOf(const std::wstring& devicePath) {
    // As the application forms it: the upper-cased path between "\\?\" and "{".
    std::wstring upper = devicePath;
    for (wchar_t& c : upper) c = static_cast<wchar_t>(::towupper(c));
    const size_t start = upper.find(L"?\\") + 2;
    const size_t end = upper.find(L'{');
    return L"Software\\Kavrel\\Glimmora\\" + upper.substr(start, end - start);
}

std::optional<testbed::FormatRequest> LastFormatRequest(const std::wstring& devicePath) {
    testbed::FormatRequest request = {};
    if (!testbed::FormatRequest::ReadFor(devicePath, &request)) return std::nullopt;
    return request;
}

void ForgetFormatRequest(const std::wstring& devicePath) {
    testbed::FormatRequest::ForgetFor(devicePath);
}

std::optional<RECT> VideoWindowPlacement(const AppProcess& app) {
    const HWND preview = app.Control(IDC_PREVIEW);
    const HWND video = preview ? ::GetWindow(preview, GW_CHILD) : nullptr;
    if (!video) return std::nullopt;
    const RECT area = app.Info(preview).client;
    const RECT r = app.Info(video).rect;
    return RECT{r.left - area.left, r.top - area.top, r.right - r.left, r.bottom - r.top};
}

::testing::AssertionResult VideoWindowPlacedFor(const AppProcess& app, int code, bool largeLayout) {
    // Left, top, width, height in the preview area: 320x240 and smaller at their own size
    // centred, the 1280-wide sizes across the whole width at their aspect ratio.
    struct Placement {
        int code;
        RECT large, small;
    };
    static const Placement kPlacements[] = {
        {0, {0, 0, 640, 480}, {0, 0, 500, 375}},
        {1, {160, 120, 320, 240}, {124, 93, 252, 189}},
        {2, {0, 40, 640, 400}, {0, 31, 500, 313}},
        {3, {0, -16, 640, 512}, {0, -13, 500, 400}},
    };
    const Placement* expected = nullptr;
    for (const Placement& p : kPlacements)
        if (p.code == code) expected = &p;
    if (!expected) return ::testing::AssertionFailure() << "no placement for code " << code;
    const RECT want = largeLayout ? expected->large : expected->small;
    std::optional<RECT> seen;
    if (WaitUntil([&] {
            seen = VideoWindowPlacement(app);
            return seen && EqualRect(&*seen, &want);
        }))
        return ::testing::AssertionSuccess();
    auto text = [](const RECT& r) {
        return std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) + " x " +
               std::to_string(r.bottom);
    };
    return ::testing::AssertionFailure() << "code " << code << (largeLayout ? " (large)" : " (small)")
                                         << ": the video window lies at " << (seen ? text(*seen) : "(none)")
                                         << ", not " << text(want);
}

std::vector<std::wstring> MenuEntries(const AppProcess& app) {
    std::vector<std::wstring> entries;
    const HWND list = app.Control(IDC_RESOLUTION_SEL);
    const std::optional<LRESULT> count = app.Send(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; count && i < *count; ++i) {
        wchar_t text[64] = {};
        const std::optional<LRESULT> length = app.Send(list, LB_GETTEXTLEN, i, 0);
        if (!length || *length <= 0 || *length >= 64) break;
        app.Send(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
        entries.push_back(text);
    }
    return entries;
}

std::vector<std::string> LinesWith(const AppLog& log, const std::string& needle) {
    std::vector<std::string> result;
    for (const std::string& line : log.Lines())
        if (line.find(needle) != std::string::npos) result.push_back(line);
    return result;
}

}  // namespace apptest
