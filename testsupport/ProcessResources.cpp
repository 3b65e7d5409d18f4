#include "ProcessResources.h"

#include <winternl.h>

#include <algorithm>
#include <vector>

#include <win/UniqueHandle.h>

namespace testing_support {

namespace {

using QuerySystem = NTSTATUS(NTAPI*)(ULONG, PVOID, ULONG, PULONG);
using QueryProcess = NTSTATUS(NTAPI*)(HANDLE, ULONG, PVOID, ULONG, PULONG);
using QueryObject = NTSTATUS(NTAPI*)(HANDLE, ULONG, PVOID, ULONG, PULONG);

const ULONG kSystemExtendedHandleInformation = 64;
const NTSTATUS kInfoLengthMismatch = static_cast<NTSTATUS>(0xC0000004);
const ULONG kObjectTypesInformation = 3;

// One entry of the system's extended handle list.
struct HandleEntry {
    PVOID object;
    ULONG_PTR processId;
    ULONG_PTR handle;
    ULONG access;
    USHORT creatorBackTraceIndex;
    USHORT objectTypeIndex;
    ULONG attributes;
    ULONG reserved;
};
// One entry of the system's list of object types (its name follows it).
struct TypeInformation {
    UNICODE_STRING name;
    ULONG counts[12];
    ULONG invalidAttributes;
    GENERIC_MAPPING mapping;
    ULONG validAccessMask;
    BOOLEAN securityRequired;
    BOOLEAN maintainHandleCount;
    UCHAR typeIndex;
    CHAR reserved;
    ULONG poolType;
    ULONG pagedPoolCharge;
    ULONG nonPagedPoolCharge;
};
struct HandleList {
    ULONG_PTR count;
    ULONG_PTR reserved;
    HandleEntry entries[1];
};

// An entry of the GDI handle table: the object's address, owner, the handle's upper word,
// the object's type (0 while the entry is free) and a user pointer.
const size_t kGdiEntrySize = 24;
const size_t kGdiTypeOffset = 14;
#ifdef _WIN64
const size_t kPebGdiTableOffset = 0xF8;
#else
const size_t kPebGdiTableOffset = 0x94;
#endif

template <typename F>
F NtFunction(const char* name) {
    return reinterpret_cast<F>(reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), name)));
}

// The process's entries of the system's handle list; nullopt when the list cannot be read or
// holds none of it.
std::optional<std::vector<HandleEntry>> HandleEntries(DWORD processId) {
    const auto query = NtFunction<QuerySystem>("NtQuerySystemInformation");
    if (!query) return std::nullopt;
    std::vector<BYTE> buffer(256 * 1024);
    NTSTATUS status;
    ULONG needed = 0;
    while ((status = query(kSystemExtendedHandleInformation, buffer.data(), static_cast<ULONG>(buffer.size()),
                           &needed)) == kInfoLengthMismatch &&
           buffer.size() < (64u << 20))
        buffer.resize(buffer.size() * 2);
    if (status != 0) return std::nullopt;
    const auto* list = reinterpret_cast<const HandleList*>(buffer.data());
    const size_t fits = (buffer.size() - offsetof(HandleList, entries)) / sizeof(HandleEntry);
    std::vector<HandleEntry> entries;
    for (ULONG_PTR i = 0; i < list->count && i < fits; ++i)
        if (list->entries[i].processId == processId) entries.push_back(list->entries[i]);
    if (entries.empty()) return std::nullopt;
    return entries;
}

// The names of the object types by the index the handle list gives them. Windows gives a
// handle its type's TypeIndex, Wine 8 the type's place in the list (measured): an event of this
// process tells which.
std::optional<std::map<USHORT, std::wstring>> TypeNames() {
    const auto queryObject = NtFunction<QueryObject>("NtQueryObject");
    if (!queryObject) return std::nullopt;
    std::vector<BYTE> buffer(64 * 1024);
    ULONG length = 0;
    NTSTATUS status;
    while ((status = queryObject(nullptr, kObjectTypesInformation, buffer.data(), static_cast<ULONG>(buffer.size()),
                                 &length)) == kInfoLengthMismatch &&
           buffer.size() < (4u << 20))
        buffer.resize(buffer.size() * 2);
    if (status != 0) return std::nullopt;
    struct Type {
        USHORT place, typeIndex;
        std::wstring name;
    };
    std::vector<Type> types;
    const ULONG count = *reinterpret_cast<const ULONG*>(buffer.data());
    const BYTE* at = buffer.data() + sizeof(ULONG_PTR);
    const BYTE* const end = buffer.data() + buffer.size();
    for (ULONG i = 0; i < count && at + sizeof(TypeInformation) <= end; ++i) {
        const auto* info = reinterpret_cast<const TypeInformation*>(at);
        types.push_back({static_cast<USHORT>(i), info->typeIndex,
                         info->name.Buffer ? std::wstring(info->name.Buffer, info->name.Length / sizeof(wchar_t)) : L""});
        // The name follows its entry; the next entry starts at the next pointer-aligned address.
        const auto next = reinterpret_cast<ULONG_PTR>(info->name.Buffer ? reinterpret_cast<const BYTE*>(info->name.Buffer)
                                                                       : at + sizeof(TypeInformation)) +
                          info->name.MaximumLength;
        at = reinterpret_cast<const BYTE*>((next + sizeof(ULONG_PTR) - 1) & ~(sizeof(ULONG_PTR) - 1));
    }
    const win::UniqueHandle event(::CreateEventW(nullptr, FALSE, FALSE, nullptr));
    const auto own = HandleEntries(::GetCurrentProcessId());
    if (!event || !own) return std::nullopt;
    std::optional<USHORT> eventIndex;
    for (const HandleEntry& entry : *own)
        if (entry.handle == reinterpret_cast<ULONG_PTR>(event.Get())) eventIndex = entry.objectTypeIndex;
    const auto named = std::find_if(types.begin(), types.end(), [](const Type& t) { return t.name == L"Event"; });
    if (!eventIndex || named == types.end()) return std::nullopt;
    const bool byPlace = named->typeIndex != *eventIndex;
    if (byPlace && named->place != *eventIndex) return std::nullopt;
    std::map<USHORT, std::wstring> names;
    for (const Type& t : types) names[byPlace ? t.place : t.typeIndex] = t.name;
    return names;
}

struct WindowTally {
    DWORD processId;
    DWORD count;
};

BOOL CALLBACK CountChild(HWND window, LPARAM param) {
    auto* tally = reinterpret_cast<WindowTally*>(param);
    DWORD owner = 0;
    ::GetWindowThreadProcessId(window, &owner);
    if (owner == tally->processId) ++tally->count;
    return TRUE;
}

BOOL CALLBACK CountTopLevel(HWND window, LPARAM param) {
    auto* tally = reinterpret_cast<WindowTally*>(param);
    DWORD owner = 0;
    ::GetWindowThreadProcessId(window, &owner);
    if (owner == tally->processId) {
        ++tally->count;
        ::EnumChildWindows(window, CountChild, param);
    }
    return TRUE;
}

}  // namespace

std::optional<DWORD> KernelHandleCount(DWORD processId) {
    const auto entries = HandleEntries(processId);
    if (!entries) return std::nullopt;
    return static_cast<DWORD>(entries->size());
}

std::optional<std::map<std::wstring, DWORD>> KernelHandleTypes(DWORD processId) {
    const auto entries = HandleEntries(processId);
    const auto names = TypeNames();
    if (!entries || !names) return std::nullopt;
    std::map<std::wstring, DWORD> types;
    for (const HandleEntry& entry : *entries) {
        auto name = names->find(entry.objectTypeIndex);
        ++types[name != names->end() ? name->second : L"type " + std::to_wstring(entry.objectTypeIndex)];
    }
    return types;
}

std::optional<DWORD> GdiObjectCount(HANDLE process) {
    const auto query = NtFunction<QueryProcess>("NtQueryInformationProcess");
    if (!query) return std::nullopt;
    PROCESS_BASIC_INFORMATION basic = {};
    ULONG length = 0;
    if (query(process, ProcessBasicInformation, &basic, sizeof(basic), &length) != 0 || !basic.PebBaseAddress)
        return std::nullopt;
    const BYTE* table = nullptr;
    SIZE_T read = 0;
    if (!::ReadProcessMemory(process, reinterpret_cast<const BYTE*>(basic.PebBaseAddress) + kPebGdiTableOffset, &table,
                             sizeof(table), &read) ||
        !table)
        return std::nullopt;
    // The table fills its region; read it whole, one piece per call.
    MEMORY_BASIC_INFORMATION region = {};
    if (::VirtualQueryEx(process, table, &region, sizeof(region)) != sizeof(region) || region.State != MEM_COMMIT)
        return std::nullopt;
    const SIZE_T size = region.RegionSize - static_cast<SIZE_T>(table - static_cast<const BYTE*>(region.BaseAddress));
    std::vector<BYTE> entries(size);
    if (!::ReadProcessMemory(process, table, entries.data(), entries.size(), &read) || read != size) return std::nullopt;
    DWORD used = 0;
    for (size_t at = 0; at + kGdiEntrySize <= entries.size(); at += kGdiEntrySize)
        if (entries[at + kGdiTypeOffset] != 0) ++used;
    // A process with a window has its stock objects at least.
    return used > 0 ? std::optional<DWORD>(used) : std::nullopt;
}

std::optional<SIZE_T> PrivateCommitBytes(HANDLE process) {
    SIZE_T total = 0;
    const BYTE* at = nullptr;
    MEMORY_BASIC_INFORMATION region;
    while (::VirtualQueryEx(process, at, &region, sizeof(region)) == sizeof(region)) {
        if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE) total += region.RegionSize;
        const BYTE* next = static_cast<const BYTE*>(region.BaseAddress) + region.RegionSize;
        if (next <= at) break;
        at = next;
    }
    return total > 0 ? std::optional<SIZE_T>(total) : std::nullopt;
}

DWORD WindowCount(DWORD processId) {
    WindowTally tally = {processId, 0};
    ::EnumWindows(CountTopLevel, reinterpret_cast<LPARAM>(&tally));
    for (HWND window = nullptr; (window = ::FindWindowExW(HWND_MESSAGE, window, nullptr, nullptr)) != nullptr;)
        CountTopLevel(window, reinterpret_cast<LPARAM>(&tally));
    return tally.count;
}

}  // namespace testing_support
