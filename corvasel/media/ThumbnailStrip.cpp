#include "ThumbnailStrip.h"

#include <win/ComInit.h>

#include "MediaFiles.h"
#include "PictureThumbnail.h"
#include "ThumbnailWorkerScope.h"
#include "TraceLog.h"

namespace {

const int kItemPitch = 86;
const int kFirstItemX = 6;

// The thumbnail of one name; whatever goes wrong in the maker gives white.
HBITMAP ThumbnailOf(const CString& strName, const CString& strImageDir, const CString& strVideoDir,
                    const ThumbnailMaker& maker) {
    HBITMAP hThumb = nullptr;
    try {
        const bool bClip = IsClipName(strName);
        hThumb = maker(MediaFilePath(strName, strImageDir, strVideoDir), bClip);
    } catch (CException* e) {
        e->Delete();
        TraceLog("CCorvaselDlg::ThreadDrawThumbnails[ERROR] %S cannot be read", (LPCWSTR)strName);
    } catch (...) {
        TraceLog("CCorvaselDlg::ThreadDrawThumbnails[ERROR] %S cannot be read", (LPCWSTR)strName);
    }
    return hThumb ? hThumb : MakeWhiteThumbnail();
}

void InsertItem(HWND hList, int k) {
    WCHAR szEmpty[1] = L"";
    LVITEMW item = {};
    item.mask = LVIF_TEXT | LVIF_IMAGE;
    item.iItem = k;
    item.pszText = szEmpty;
    item.iImage = k;
    ::SendMessageW(hList, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    POINT pt = {};
    ::SendMessageW(hList, LVM_GETITEMPOSITION, static_cast<WPARAM>(k), reinterpret_cast<LPARAM>(&pt));
    pt.x = kFirstItemX + kItemPitch * k;
    ::SendMessageW(hList, LVM_SETITEMPOSITION32, static_cast<WPARAM>(k), reinterpret_cast<LPARAM>(&pt));
}

}  // namespace

int FillThumbnailStrip(HWND hList, HIMAGELIST hImages, const std::vector<CString>& names, const CString& strImageDir,
                       const CString& strVideoDir, const std::atomic<bool>& bStop, const ThumbnailMaker& maker) {
    // Redrawing goes off before the image list changes: a paint meanwhile would read it.
    ::SendMessageW(hList, WM_SETREDRAW, FALSE, 0);
    int k = 0;
    if (names.empty()) {
        TraceLog("CCorvaselDlg::ThreadDrawThumbnails[Out] no images");
        ImageList_Remove(hImages, -1);
        ::SendMessageW(hList, LVM_DELETEALLITEMS, 0, 0);
    } else {
        ImageList_Remove(hImages, -1);
        if (::SendMessageW(hList, LVM_GETITEMCOUNT, 0, 0) > 0) ::SendMessageW(hList, LVM_DELETEALLITEMS, 0, 0);
        const int n = static_cast<int>(names.size());
        ImageList_SetImageCount(hImages, static_cast<UINT>(n));
        for (; k < n && !bStop; ++k) {
            CBitmap thumb;
            thumb.Attach(ThumbnailOf(names[k], strImageDir, strVideoDir, maker));
            ImageList_Replace(hImages, k, static_cast<HBITMAP>(thumb.GetSafeHandle()), nullptr);
            InsertItem(hList, k);
        }
    }
    ::SendMessageW(hList, WM_SETREDRAW, TRUE, 0);
    ::InvalidateRect(hList, nullptr, TRUE);
    return k;
}

void RunThumbnailWorker(const ThumbnailJob& job) {
    try {
        ThumbnailWorkerScope scope(*job.pLock, *job.pUpdating);
        TraceLog("CCorvaselDlg::ThreadDrawThumbnails[IN]");
        // The media detector needs COM on this thread; a thread of its own, so the free-threaded apartment.
        win::ComInit com(COINIT_MULTITHREADED);
        const int nItems = FillThumbnailStrip(job.hList, job.hImages, *job.pNames, *job.pImageDir, *job.pVideoDir,
                                              *job.pStop, job.maker);
        if (!job.pNames->empty()) {
            if (job.afterFill) job.afterFill(job.hList, nItems);
            TraceLog("CCorvaselDlg::ThreadDrawThumbnails[OUT] %d", nItems);
        }
    } catch (...) {
        // Nothing is left to do: the scope has let go of the lock and the flag.
    }
}
