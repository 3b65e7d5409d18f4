// Plain stdio file helpers of the trace log library; 0 on success, -1 on failure.
#pragma once
#include <cstddef>
#include <cstdio>

int WriteFile_Open(FILE** ppStream, const wchar_t* pszFileName);
int WriteFile_Close(FILE* pStream);
int WriteFile_Write(FILE* pStream, const void* pData, size_t nSize);
// Deletes every file of one folder, not recursively.
void DeleteFolderFiles(const wchar_t* pszFolder);
