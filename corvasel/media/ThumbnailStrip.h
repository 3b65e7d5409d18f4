// Filling the thumbnail strip: the list view's items and image list rebuilt from nothing, one
// 80 x 60 image and one item (empty text) per listed name, item k standing for name k, in one
// row at an 86-pixel pitch from x 6. The worker thread fills; the list belongs to the
// user-interface thread and is reached only through messages sent to it, with its redrawing
// off for the whole fill.
//
// Threads: the thumbnail worker (any thread but the list's while that one serves messages, or
// the list's own thread).
#pragma once
#include <afx/Afx.h>
#include <commctrl.h>

#include <atomic>
#include <functional>
#include <vector>

// Makes the thumbnail of one file: its full path and whether it is taken for a clip. NULL (or
// an exception) gives the white thumbnail.
using ThumbnailMaker = std::function<HBITMAP(const CString& strPath, bool bClip)>;

// Fills the list from the names (clips from strVideoDir, pictures from strImageDir) and
// switches its redrawing on again. Stops after the current name once bStop is set. Returns the
// number of items inserted.
int FillThumbnailStrip(HWND hList, HIMAGELIST hImages, const std::vector<CString>& names, const CString& strImageDir,
                       const CString& strVideoDir, const std::atomic<bool>& bStop, const ThumbnailMaker& maker);

// One run of the thumbnail worker: everything the worker thread reads, and what it does after
// the fill (the application selects an item there).
struct ThumbnailJob {
    CRITICAL_SECTION* pLock;            // held for the whole run
    std::atomic<bool>* pUpdating;       // cleared as the very last step
    HWND hList;
    HIMAGELIST hImages;
    const std::vector<CString>* pNames;
    const CString* pImageDir;
    const CString* pVideoDir;
    const std::atomic<bool>* pStop;
    ThumbnailMaker maker;
    std::function<void(HWND hList, int nItems)> afterFill;   // only after a fill of at least one name
};

// The worker's body: enters the lock, COM (multithreaded apartment) for the media detector, fills
// the strip, runs afterFill, leaves the lock and clears the flag, whatever happens in between
// (no exception leaves it). Traces "[IN]" and, before letting go, "[OUT]".
void RunThumbnailWorker(const ThumbnailJob& job);
