#include "KernelbaseHooks.h"

#include <windows.h>
#include <winternl.h>

#include <cstddef>
#include <cstring>

#include "ChangePath.h"

namespace shellnotify {

namespace {

typedef NTSTATUS(NTAPI* NtCreateFileFn)(PHANDLE, ACCESS_MASK, POBJECT_ATTRIBUTES, PIO_STATUS_BLOCK, PLARGE_INTEGER,
                                        ULONG, ULONG, ULONG, ULONG, PVOID, ULONG);
typedef NTSTATUS(NTAPI* NtOpenFileFn)(PHANDLE, ACCESS_MASK, POBJECT_ATTRIBUTES, PIO_STATUS_BLOCK, ULONG, ULONG);
typedef NTSTATUS(NTAPI* NtSetInformationFileFn)(HANDLE, PIO_STATUS_BLOCK, PVOID, ULONG, ULONG);
typedef NTSTATUS(NTAPI* NtCloseFn)(HANDLE);

extern "C" BOOLEAN NTAPI RtlDllShutdownInProgress(void);

NtCreateFileFn g_ntCreateFile;
NtOpenFileFn g_ntOpenFile;
NtSetInformationFileFn g_ntSetInformationFile;
NtCloseFn g_ntClose;
OwnChangeLog* g_log;

// NT values the MinGW headers do not all carry.
const ULONG kFileOpen = 1;                 // FILE_OPEN: the only disposition that creates nothing
const ULONG kDeleteOnClose = 0x00001000;   // FILE_DELETE_ON_CLOSE
const ULONG kRenameClasses[] = {10, 11, 65, 72};  // File{Rename,Link}Information(Ex)
const ACCESS_MASK kChangingAccess = 0x0002 | 0x0004 | 0x0010 | 0x0100  // write data, append, EA, attributes
                                    | DELETE | WRITE_DAC | WRITE_OWNER | GENERIC_WRITE | GENERIC_ALL | MAXIMUM_ALLOWED;

// FILE_RENAME_INFORMATION and FILE_LINK_INFORMATION share this layout.
struct RenameInformation {
    ULONG flags;  // a BOOLEAN in the older classes
    HANDLE rootDirectory;
    ULONG fileNameLength;
    WCHAR fileName[1];
};

bool Changes(ACCESS_MASK access, ULONG disposition, ULONG options) {
    return (access & kChangingAccess) != 0 || disposition != kFileOpen || (options & kDeleteOnClose) != 0;
}

// Only absolute names: kernelbase passes full NT paths for the functions that change files.
bool NameOf(const OBJECT_ATTRIBUTES* attributes, const wchar_t** name, size_t* chars) {
    if (!attributes || attributes->RootDirectory || !attributes->ObjectName || !attributes->ObjectName->Buffer)
        return false;
    *name = attributes->ObjectName->Buffer;
    *chars = attributes->ObjectName->Length / sizeof(wchar_t);
    return true;
}

void RecordOpen(NTSTATUS status, PHANDLE handle, ACCESS_MASK access, const OBJECT_ATTRIBUTES* attributes,
                ULONG disposition, ULONG options) {
    const wchar_t* name;
    size_t chars;
    if (status < 0 || !handle || !Changes(access, disposition, options) || !NameOf(attributes, &name, &chars)) return;
    if (RtlDllShutdownInProgress()) return;  // the process is ending: nothing left to tell
    g_log->RecordOpen(*handle, PathKey(name, chars), ::GetTickCount64());
}

NTSTATUS NTAPI HookNtCreateFile(PHANDLE handle, ACCESS_MASK access, POBJECT_ATTRIBUTES attributes,
                                PIO_STATUS_BLOCK io, PLARGE_INTEGER allocation, ULONG fileAttributes, ULONG share,
                                ULONG disposition, ULONG options, PVOID ea, ULONG eaLength) {
    const NTSTATUS status = g_ntCreateFile(handle, access, attributes, io, allocation, fileAttributes, share,
                                           disposition, options, ea, eaLength);
    RecordOpen(status, handle, access, attributes, disposition, options);
    return status;
}

NTSTATUS NTAPI HookNtOpenFile(PHANDLE handle, ACCESS_MASK access, POBJECT_ATTRIBUTES attributes, PIO_STATUS_BLOCK io,
                              ULONG share, ULONG options) {
    const NTSTATUS status = g_ntOpenFile(handle, access, attributes, io, share, options);
    RecordOpen(status, handle, access, attributes, kFileOpen, options);
    return status;
}

NTSTATUS NTAPI HookNtSetInformationFile(HANDLE handle, PIO_STATUS_BLOCK io, PVOID information, ULONG length,
                                        ULONG infoClass) {
    for (ULONG renameClass : kRenameClasses) {
        if (infoClass != renameClass || !information || length < offsetof(RenameInformation, fileName)) continue;
        const auto* rename = static_cast<const RenameInformation*>(information);
        if (!rename->rootDirectory && offsetof(RenameInformation, fileName) + rename->fileNameLength <= length &&
            !RtlDllShutdownInProgress())
            g_log->RecordInstant(PathKey(rename->fileName, rename->fileNameLength / sizeof(wchar_t)),
                                 ::GetTickCount64());
    }
    return g_ntSetInformationFile(handle, io, information, length, infoClass);
}

NTSTATUS NTAPI HookNtClose(HANDLE handle) {
    if (!RtlDllShutdownInProgress()) g_log->RecordClose(handle, ::GetTickCount64());
    return g_ntClose(handle);
}

struct HookEntry {
    const char* name;
    void* replacement;
    void** original;
};

}  // namespace

int KernelbaseHooks::Install(OwnChangeLog* log) {
    if (g_log) return 0;
    HMODULE kernelbase = ::GetModuleHandleW(L"kernelbase.dll");
    if (!kernelbase) return 0;
    g_log = log;
    const HookEntry entries[] = {
        {"NtCreateFile", reinterpret_cast<void*>(&HookNtCreateFile), reinterpret_cast<void**>(&g_ntCreateFile)},
        {"NtOpenFile", reinterpret_cast<void*>(&HookNtOpenFile), reinterpret_cast<void**>(&g_ntOpenFile)},
        {"NtSetInformationFile", reinterpret_cast<void*>(&HookNtSetInformationFile),
         reinterpret_cast<void**>(&g_ntSetInformationFile)},
        {"NtClose", reinterpret_cast<void*>(&HookNtClose), reinterpret_cast<void**>(&g_ntClose)},
    };

    auto* base = reinterpret_cast<BYTE*>(kernelbase);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (!imports.VirtualAddress) return 0;
    int hooked = 0;
    for (auto* descriptor = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
         descriptor->Name; ++descriptor) {
        if (::lstrcmpiA(reinterpret_cast<const char*>(base + descriptor->Name), "ntdll.dll") != 0) continue;
        if (!descriptor->OriginalFirstThunk) continue;  // names are needed to find the entries
        auto* names = reinterpret_cast<const IMAGE_THUNK_DATA*>(base + descriptor->OriginalFirstThunk);
        auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + descriptor->FirstThunk);
        for (; names->u1.AddressOfData; ++names, ++slots) {
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
            const char* name = reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData)->Name;
            for (const HookEntry& entry : entries) {
                if (std::strcmp(name, entry.name) != 0 || *entry.original) continue;
                DWORD protection = 0;
                if (!::VirtualProtect(&slots->u1.Function, sizeof(slots->u1.Function), PAGE_READWRITE, &protection))
                    continue;
                // The original first: a wrapper may run on another thread as soon as the slot changes.
                *entry.original = reinterpret_cast<void*>(slots->u1.Function);
                ::MemoryBarrier();
                slots->u1.Function = reinterpret_cast<ULONG_PTR>(entry.replacement);
                ::VirtualProtect(&slots->u1.Function, sizeof(slots->u1.Function), protection, &protection);
                ++hooked;
            }
        }
    }
    return hooked;
}

}  // namespace shellnotify
