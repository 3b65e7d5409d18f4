#include "MediaFiles.h"

#include <cstdlib>

namespace {

// True when the path names something that exists. One look-up of the exact name, the way a
// second finder would find it.
bool PathIsThere(const CString& strPath) {
    return ::GetFileAttributesW(strPath) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace

MediaFolderScan ScanMediaFolder(const CString& strFolder, const CString& strNameFolder, bool bVideo) {
    const CString strPrefix = bVideo ? L"AVI" : L"IMG";
    MediaFolderScan scan;
    CFileFind finder;
    BOOL bMore = finder.FindFile(strFolder + (bVideo ? L"*.AVI" : L"*.JPG"));
    while (bMore) {
        bMore = finder.FindNextFile();
        // A folder that happens to carry such a name is no clip or picture.
        if (finder.IsDirectory()) continue;
        const CString strName = finder.GetFileName();
        if (strName.Left(3) != strPrefix) continue;   // with case: img0001.jpg does not belong
        scan.strLastPath = strNameFolder + strName;
        if (PathIsThere(scan.strLastPath)) scan.names.push_back(strName);
    }
    return scan;
}

int MediaFileNumber(const CString& strPath) {
    const int nFirst = strPath.GetLength() - 8;
    return ::_wtoi(strPath.Mid(nFirst < 0 ? 0 : nFirst, 4));
}

bool IsClipName(const CString& strName) {
    return strName.Find(L".avi") >= 0;
}

CString MediaFilePath(const CString& strName, const CString& strImageDir, const CString& strVideoDir) {
    return (IsClipName(strName) ? strVideoDir : strImageDir) + strName;
}

CString DeletionTempPath(const CString& strPath, bool bClip) {
    CString strTemp = strPath;
    if (bClip)
        strTemp.Replace(L"AVI", L"_AVI");
    else
        strTemp.Replace(L"IMG", L"_IMG");
    return strTemp;
}
