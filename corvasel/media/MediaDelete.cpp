#include "MediaDelete.h"

#include "MediaFiles.h"
#include "TraceLog.h"

namespace {

// A file just renamed may be held for a moment by another program (a virus scanner or an
// indexer opening what it saw change): the renaming back is tried again for a while before
// the file is left under its temporary name.
const int kRenameBackAttempts = 20;
const DWORD kRenameBackPauseMs = 50;

bool TryRename(const CString& strFrom, const CString& strTo) {
    try {
        CFile::Rename(strFrom, strTo);
        return true;
    } catch (CFileException* e) {
        e->Delete();
        return false;
    }
}

bool TryRemove(const CString& strPath) {
    try {
        CFile::Remove(strPath);
        return true;
    } catch (CFileException* e) {
        e->Delete();
        return false;
    }
}

bool RenameBack(const CString& strTemp, const CString& strPath) {
    for (int i = 0; i < kRenameBackAttempts; ++i) {
        if (TryRename(strTemp, strPath)) return true;
        // Something else has taken the name meanwhile: never replace it.
        if (::GetFileAttributesW(strPath) != INVALID_FILE_ATTRIBUTES) return false;
        ::Sleep(kRenameBackPauseMs);
    }
    return false;
}

}  // namespace

bool DeleteMediaFile(const CString& strPath, bool bClip) {
    const CString strTemp = DeletionTempPath(strPath, bClip);
    if (bClip)
        TraceLog("CCorvaselDlg::OnBnClickedDelimg DelVideoNames = %S ", (LPCWSTR)strPath);
    else
        TraceLog("CCorvaselDlg::OnBnClickedDelimg DelImageNames = %S ", (LPCWSTR)strPath);

    if (TryRename(strPath, strTemp)) {
        if (TryRemove(strTemp)) return true;
        if (!RenameBack(strTemp, strPath))
            TraceLog("CCorvaselDlg::OnBnClickedDelimg[ERROR] %S keeps the name %S", (LPCWSTR)strPath, (LPCWSTR)strTemp);
    } else if (TryRemove(strPath)) {
        return true;
    }
    TraceLog("CCorvaselDlg::OnBnClickedDelimg %S cannot be removed.", (LPCWSTR)strPath);
    return false;
}
