// The media library's rules about files that need no window: which names of a folder the
// library lists (clips AVI*.avi in the video folder, pictures IMG*.jpg in the picture folder),
// the number the last of them carries, where a listed name lies, and the temporary name a file
// takes while it is deleted.
//
// Threads: any thread; the functions keep no state.
#pragma once
#include <afx/Afx.h>

#include <vector>

// What one scan of a folder found.
struct MediaFolderScan {
    std::vector<CString> names;   // the listed names, in enumeration order
    CString strLastPath;          // name folder + the last name that began with the prefix ("" for none)
};

// Enumerates strFolder for clips ("*.AVI", prefix "AVI") or pictures ("*.JPG", prefix "IMG").
// A name is listed when it begins with the prefix (compared with case), is no folder, and can
// be found again in strNameFolder (the folder the library takes its files from).
MediaFolderScan ScanMediaFolder(const CString& strFolder, const CString& strNameFolder, bool bVideo);

// The number of a file: the four characters that start eight characters before the end of the
// path, read the way _wtoi reads (IMG0042.jpg: 42; IMG12345.jpg: 2345; IMG_abc.jpg: 0).
int MediaFileNumber(const CString& strPath);

// A listed name stands for a clip when it contains ".avi" (lower case, anywhere), else a picture.
bool IsClipName(const CString& strName);
// The folder a listed name is taken from, by its kind, followed by the name.
CString MediaFilePath(const CString& strName, const CString& strImageDir, const CString& strVideoDir);
// The name a file takes while it is deleted: every "AVI" of the whole path (clip) or every
// "IMG" (picture) with an underscore in front.
CString DeletionTempPath(const CString& strPath, bool bClip);
