// Counts of another process's resources read from outside it, for leak checks where Wine 8
// reports none of them (GetProcessHandleCount and GetGuiResources give 0, GetProcessMemoryInfo
// gives no PrivateUsage, also for the own process). Each is exact for what it counts (measured
// against a child that makes a known number of objects) and costs well under a second:
// - kernel handles: the system's handle list (SystemExtendedHandleInformation) filtered by the
//   process id; by the type of their object, each entry's type index named by the system's list
//   of object types (NtQueryObject's ObjectTypesInformation);
// - GDI objects: the used entries of the process's GDI handle table, whose address its PEB
//   holds (GdiSharedHandleTable); under Wine the table is the process's own and an entry's
//   type field is non-zero while the object lives;
// - private bytes: the committed private regions of its address space (VirtualQueryEx);
// - windows: its top-level and message-only windows with their children, the USER objects that
//   can be seen from outside (menus, icons and cursors cannot).
// nullopt when the system would not tell. The process handle needs query and read rights.
//
// Threads: any; each call stands alone.
#pragma once
#include <windows.h>

#include <map>
#include <optional>
#include <string>

namespace testing_support {

std::optional<DWORD> KernelHandleCount(DWORD processId);
// Its handles by object type ("Event", "Key", "File", "Thread"...).
std::optional<std::map<std::wstring, DWORD>> KernelHandleTypes(DWORD processId);
std::optional<DWORD> GdiObjectCount(HANDLE process);
std::optional<SIZE_T> PrivateCommitBytes(HANDLE process);
DWORD WindowCount(DWORD processId);

}  // namespace testing_support
