// Media library benchmark: prints cost ratios measured side by side in one run.
//   1. filling the strip with 200 pictures (640x480 JPEG) on the worker thread, against the floor
//      of decoding and bicubic-scaling the same files with GDI+ in one thread (goal: at most 1.2)
//   2. the user-interface thread's longest answer to a WM_NULL sent every 10 ms from another
//      thread while the worker fills the strip (goal: at most 50 ms)
//   3. a scan of a folder of 10,000 names against a bare FindFirstFileW/FindNextFileW loop over
//      it (goal: at most 1.5), and against the same loop plus the one look-up of each listed name
//      that the scan is built on, its floor (goal: at most 1.2)
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include <win/UniqueHandle.h>

#include "GdiplusHolders.h"
#include "MediaFiles.h"
#include "PictureThumbnail.h"
#include "SideBySide.h"
#include "TempDir.h"
#include "TestMedia.h"
#include "ThumbnailStrip.h"

using namespace testing_support;

namespace {

const int kPictures = 200;
const int kScanNames = 10000;

// Decoding and scaling only: what any thumbnail of a picture costs at the least.
void DecodeAndScale(const std::vector<CString>& paths) {
    for (const CString& path : paths) {
        gdip::Image picture;
        if (gdip::GdipCreateBitmapFromFile(path, picture.Put()) != Gdiplus::Ok) continue;
        UINT w = 0, h = 0;
        gdip::GdipGetImageWidth(picture.AsImage(), &w);
        gdip::GdipGetImageHeight(picture.AsImage(), &h);
        gdip::Image canvas;
        gdip::GdipCreateBitmapFromScan0(80, 60, 0, PixelFormat24bppRGB, nullptr, canvas.Put());
        gdip::Graphics graphics;
        gdip::GdipGetImageGraphicsContext(canvas.AsImage(), graphics.Put());
        gdip::GdipSetInterpolationMode(graphics.Get(), Gdiplus::InterpolationModeHighQualityBicubic);
        const ThumbnailPlacement place = PlacePictureInThumbnail(w, h);
        gdip::GdipDrawImageRectI(graphics.Get(), picture.AsImage(), place.x0, place.y0, place.dw, place.dh);
    }
}

// The strip as the application has it: an icon-view list with an 80 x 60 image list, owned by
// this thread.
struct Strip {
    Strip() {
        INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_LISTVIEW_CLASSES};
        ::InitCommonControlsEx(&icc);
        parent = ::CreateWindowExW(0, L"STATIC", L"bench", WS_POPUP, 0, 0, 660, 120, nullptr, nullptr, nullptr, nullptr);
        list = ::CreateWindowExW(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"", WS_CHILD | WS_VISIBLE | LVS_ICON | LVS_ALIGNLEFT,
                                 0, 0, 657, 93, parent, reinterpret_cast<HMENU>(1014), nullptr, nullptr);
        images = ImageList_Create(80, 60, ILC_COLOR24, 0, 1);
        ::SendMessageW(list, LVM_SETIMAGELIST, LVSIL_NORMAL, reinterpret_cast<LPARAM>(images));
        ::SendMessageW(list, LVM_SETICONSPACING, 0, MAKELPARAM(88, 68));
        ::ShowWindow(parent, SW_SHOWNA);
    }
    ~Strip() {
        ::DestroyWindow(parent);
        ImageList_Destroy(images);
    }
    HWND parent, list;
    HIMAGELIST images;
};

// One fill of the strip by the worker on its own thread while this thread serves messages; the
// longest WM_NULL round trip to this thread meanwhile, in seconds, into *pLongest.
void Fill(Strip& strip, const std::vector<CString>& names, const CString& folder, double* pLongest) {
    static CRITICAL_SECTION lock;
    static bool made = false;
    if (!made) {
        ::InitializeCriticalSection(&lock);
        made = true;
    }
    std::atomic<bool> updating{true};
    std::atomic<bool> stop{false};
    const CString none;
    ThumbnailJob job;
    job.pLock = &lock;
    job.pUpdating = &updating;
    job.hList = strip.list;
    job.hImages = strip.images;
    job.pNames = &names;
    job.pImageDir = &folder;
    job.pVideoDir = &none;
    job.pStop = &stop;
    job.maker = [](const CString& path, bool) { return MakePictureThumbnail(path); };
    std::thread worker([&] { RunThumbnailWorker(job); });
    std::thread prober([&] {
        double longest = 0;
        while (updating) {
            const double start = Now();
            DWORD_PTR result = 0;
            ::SendMessageTimeoutW(strip.parent, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &result);
            longest = std::max(longest, Now() - start);
            ::Sleep(10);
        }
        if (pLongest) *pLongest = std::max(*pLongest, longest);
    });
    while (updating) {
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
    }
    worker.join();
    prober.join();
}

void Touch(const std::wstring& path) {
    win::UniqueHandle(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
}

int BareScan(const std::wstring& pattern) {
    WIN32_FIND_DATAW data;
    HANDLE find = ::FindFirstFileW(pattern.c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return 0;
    int n = 0;
    do {
        ++n;
    } while (::FindNextFileW(find, &data));
    ::FindClose(find);
    return n;
}

// The bare loop plus one attribute look-up of each name found: the least a scan that checks
// every listed name again can cost.
int ScanWithLookUp(const std::wstring& folder) {
    WIN32_FIND_DATAW data;
    HANDLE find = ::FindFirstFileW((folder + L"*.JPG").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return 0;
    wchar_t path[MAX_PATH];
    const size_t folderLength = folder.copy(path, MAX_PATH - 1);
    int n = 0;
    do {
        lstrcpynW(path + folderLength, data.cFileName, static_cast<int>(MAX_PATH - folderLength));
        if (::GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES) ++n;
    } while (::FindNextFileW(find, &data));
    ::FindClose(find);
    return n;
}

// The scan with a second finder per name instead of one attribute look-up.
int ScanWithSecondFinder(const std::wstring& folder) {
    int n = 0;
    CFileFind finder;
    BOOL more = finder.FindFile((folder + L"*.JPG").c_str());
    while (more) {
        more = finder.FindNextFile();
        if (finder.IsDirectory() || finder.GetFileName().Left(3) != L"IMG") continue;
        CFileFind again;
        if (again.FindFile(CString(folder.c_str()) + finder.GetFileName())) ++n;
    }
    return n;
}

}  // namespace

int main() {
    testmedia::GdiplusSession gdiplus;
    if (!gdiplus.Ok()) {
        std::printf("GDI+ did not start\n");
        return 1;
    }

    // 1 and 2: 200 pictures of 640 x 480.
    TempDir pictures(L"bench");
    const CString folder = (pictures.Path() + L"\\").c_str();
    std::vector<CString> names, paths;
    for (int i = 0; i < kPictures; ++i) {
        wchar_t name[32];
        _snwprintf(name, 32, L"IMG%04d.jpg", i);
        // Each picture its own colour, so that no two files are alike.
        testmedia::WriteSolidJpeg(pictures.File(name), 640, 480, RGB(i, 255 - i, (i * 7) & 0xFF));
        names.push_back(name);
        paths.push_back(folder + name);
    }
    Strip strip;
    double longest = 0, tFill = 0, tFloor = 0;
    const double r1 = SideBySide(
        5, [&] { Fill(strip, names, folder, &longest); }, [&] { DecodeAndScale(paths); }, &tFill, &tFloor);
    std::printf("strip of %d pictures on the worker vs decoding and scaling them in one thread: ratio %.2f (goal <= 1.2)"
                "  [%.1f ms vs %.1f ms]\n",
                kPictures, r1, tFill * 1e3, tFloor * 1e3);
    std::printf("longest WM_NULL round trip to the user-interface thread during the fills: %.1f ms (goal <= 50)\n",
                longest * 1e3);

    // 3: a folder of 10,000 names.
    TempDir scan(L"scan");
    const std::wstring scanFolder = scan.Path() + L"\\";
    for (int i = 0; i < kScanNames; ++i) {
        wchar_t name[32];
        _snwprintf(name, 32, L"IMG%05d.jpg", i);
        Touch(scanFolder + name);
    }
    double tScan = 0, tBare = 0;
    size_t listed = 0;
    const double r3 = SideBySide(
        9, [&] { listed = ScanMediaFolder(scanFolder.c_str(), scanFolder.c_str(), false).names.size(); },
        [&] { BareScan(scanFolder + L"*.JPG"); }, &tScan, &tBare);
    std::printf("scan of %d names (%zu listed) vs a bare FindFirstFileW/FindNextFileW loop: ratio %.2f (goal <= 1.5)"
                "  [%.1f ms vs %.1f ms]\n",
                kScanNames, listed, r3, tScan * 1e3, tBare * 1e3);
    double tScan2 = 0, tFloor2 = 0;
    const double r5 = SideBySide(
        9, [&] { ScanMediaFolder(scanFolder.c_str(), scanFolder.c_str(), false); },
        [&] { ScanWithLookUp(scanFolder); }, &tScan2, &tFloor2);
    std::printf("scan of %d names vs the same loop plus one look-up per listed name: ratio %.2f (goal <= 1.2)"
                "  [%.1f ms vs %.1f ms]\n",
                kScanNames, r5, tScan2 * 1e3, tFloor2 * 1e3);
    double tSecond = 0, tBare2 = 0;
    const double r4 = SideBySide(
        3, [&] { ScanWithSecondFinder(scanFolder); }, [&] { BareScan(scanFolder + L"*.JPG"); }, &tSecond, &tBare2);
    std::printf("  for comparison, a second finder per name instead of an attribute look-up: ratio %.2f  [%.1f ms]\n",
                r4, tSecond * 1e3);
    return 0;
}
